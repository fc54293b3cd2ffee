#pragma once
// Stands in for the person at the screen. The program itself never installs one: with none
// installed, message boxes, file choosers and modal windows are shown as usual. The test seam
// (platform/Testing.h, a library only tests and benchmarks link) installs one that answers them.

#include <string>

namespace platform {

class Window;

class Answerer {
public:
    virtual ~Answerer() = default;

    // A message box with `text` would be shown.
    virtual void Message(const std::string& text) = 0;
    // A file chooser would be shown; `asked` names the call (e.g. GetOpenFolderItem("text/plain")).
    // Returns the chosen path, "" when the user cancels.
    virtual std::string ChooseFile(const std::string& asked) = 0;
    // `window` would be shown modally. Returns once it is closed; the window may be destroyed by then.
    virtual void ShowModal(Window& window) = 0;

    // The installed answerer, nullptr when none is.
    static Answerer* Installed();
    // Installs `answerer` (not owned; it must outlive its use); nullptr removes it.
    static void Install(Answerer* answerer);
};

} // namespace platform
