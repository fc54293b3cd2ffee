#pragma once
// What the program's small modal dialogs (the datum and zone questions) share: their frame and
// their "Okay" and "Cancel" buttons. It lives below the windows, so that the datum dialog of
// mainwindow/ and the zone dialogs of the command folders share it without including each other.

#include "platform/Controls.h"
#include "platform/Window.h"

#include <functional>
#include <string>

namespace SmallDialog {

// 321 x 159, of the modal kind, with a fixed size and no minimise or maximise button. Its close box
// (and Alt+F4) presses Cancel, as Esc does, so every way out of it is Okay or Cancel.
void Layout(platform::Window& dialog, const std::string& title);

// The question of the two zone dialogs: its text (Label1, wrapped) at the top and the entry field
// (TextField1) under it.
void AddQuestion(platform::Window& dialog, const std::string& question);

// "Okay" (PushButton1, the default button, pressed by Return) at the bottom right and "Cancel"
// (PushButton2, the cancel button, pressed by Esc) at the bottom left, bound to the handlers.
void AddOkayCancel(platform::Window& dialog, std::function<void(platform::PushButton&)> okay,
                   std::function<void(platform::PushButton&)> cancel);

} // namespace SmallDialog
