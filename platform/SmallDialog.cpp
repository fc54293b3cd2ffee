#include "platform/SmallDialog.h"

namespace SmallDialog {

void Layout(platform::Window& dialog, const std::string& title)
{
    dialog.SetTitle(title);
    dialog.SetSize(321, 159);
    dialog.SetMinSize(64, 64);
    dialog.SetMaxSize(32000, 32000);
    dialog.SetFrame(8);
    dialog.SetHasCloseButton(false);
    dialog.SetHasMinimizeButton(false);
    dialog.SetHasMaximizeButton(false);
    dialog.SetResizable(false);
    dialog.SetVisible(true);
}

void AddOkayCancel(platform::Window& dialog, std::function<void(platform::PushButton&)> okay,
                   std::function<void(platform::PushButton&)> cancel)
{
    auto& okayButton = dialog.AddControl<platform::PushButton>("PushButton1");
    okayButton.SetBounds(221, 119, 80, 20);
    okayButton.SetLocks(false, false, true, true);
    okayButton.SetTabIndex(2);
    okayButton.SetCaption("Okay");
    okayButton.SetDefault(true);
    okayButton.Action = std::move(okay);

    auto& cancelButton = dialog.AddControl<platform::PushButton>("PushButton2");
    cancelButton.SetBounds(20, 119, 80, 20);
    cancelButton.SetLocks(true, false, false, true);
    cancelButton.SetTabIndex(3);
    cancelButton.SetCaption("Cancel");
    cancelButton.SetCancel(true);
    cancelButton.Action = std::move(cancel);
}

} // namespace SmallDialog
