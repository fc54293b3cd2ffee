/*
 * Sets up a small dialog window in three steps. Layout gives it its title, its fixed 321 x 159
 * size and a sheet frame, and makes it visible. AddQuestion adds the wrapped label and the entry
 * field. AddOkayCancel adds the two buttons and gives each one its handler.
 */
#include "platform/SmallDialog.h"

namespace SmallDialog {

void Layout(platform::Window& dialog, const std::string& title)
{
    dialog.SetTitle(title);
    // The minimum and maximum sizes still hold the window, but SetResizable(false) below keeps it
    // at this size.
    dialog.SetSize(321, 159);
    dialog.SetMinSize(64, 64);
    dialog.SetMaxSize(32000, 32000);
    dialog.SetFrame(platform::Window::FrameSheet);
    dialog.SetHasCloseButton(true);
    dialog.SetHasMinimizeButton(false);
    dialog.SetHasMaximizeButton(false);
    dialog.SetResizable(false);
    dialog.SetVisible(true);
}

void AddQuestion(platform::Window& dialog, const std::string& question)
{
    auto& label = dialog.AddControl<platform::Label>("Label1");
    platform::DesignPlace(label, 20, 14, 281, 49, true, true, false, false, 0);
    label.SetText(question);
    label.SetMultiLine(true);

    auto& field = dialog.AddControl<platform::TextField>("TextField1");
    platform::DesignPlace(field, 120, 75, 80, 22, true, true, false, false, 1);
}

void AddOkayCancel(platform::Window& dialog, std::function<void(platform::PushButton&)> okay,
                   std::function<void(platform::PushButton&)> cancel)
{
    auto& okayButton = dialog.AddControl<platform::PushButton>("PushButton1");
    platform::DesignPlace(okayButton, 221, 119, 80, 20, false, false, true, true, 2);
    okayButton.SetCaption("Okay");
    okayButton.SetDefault(true);
    // The handler is moved out of the by-value parameter, so the caller's own function is left
    // untouched.
    okayButton.Action = std::move(okay);

    auto& cancelButton = dialog.AddControl<platform::PushButton>("PushButton2");
    platform::DesignPlace(cancelButton, 20, 119, 80, 20, true, false, false, true, 3);
    cancelButton.SetCaption("Cancel");
    cancelButton.SetCancel(true);
    cancelButton.Action = std::move(cancel);
}

} // namespace SmallDialog
