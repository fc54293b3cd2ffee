#pragma once
// The application object: the program's one Application (its App derives from it), with its menu
// bar, version data and menu commands, and the way a chosen menu item finds its command.
//
// Choosing an item runs, by the item's name (a command that throws is shown in a message box and
// counts as handled, see platform/EventGuard.h):
//   1. the handler bound by the window whose bar was used (for ChooseMenuItem from code: the
//      active window when it has one bound, else the newest open window that has one bound);
//   2. when that handler is missing or returns false, the application's handler;
//   3. when nothing handled it and the item is a QuitMenuItem, the platform's quit.
// Menus and separators carry no command.
//
// The Application does not create the QApplication; main() (or the test) does that first.

#include "platform/Menu.h"

#include <functional>
#include <string>

namespace platform {

class MenuBar;
class MenuItem;
class Window;

class Application {
public:
    // The first Application made becomes Current().
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The application's Open event; the program's start-up raises it through RaiseOpen.
    virtual void Event_Open() {}
    // Runs Event_Open; should it throw, the failure is shown in a message box and start-up goes on.
    void RaiseOpen();

    // The application's bar (shared, not owned; it must outlive the application object).
    platform::MenuBar* MenuBar() const { return menuBar_; }
    void SetMenuBar(platform::MenuBar* bar) { menuBar_ = bar; }

    // Version data, as the program sets it.
    int MajorVersion = 0;
    int MinorVersion = 0;
    int BugVersion = 0;
    // 0 development, 1 alpha, 2 beta, 3 final.
    int StageCode = 0;
    int NonReleaseVersion = 0;
    std::string ShortVersion;
    std::string LongVersion;
    std::string PackageInfo;

    // Declared before any window exists. Qt 6 always scales for high-resolution displays, so
    // this is only recorded.
    static void SetSupportsHiDPI(bool on);
    static bool SupportsHiDPI();

    // Binds a command to the item of that name for the whole run; a handler returns true when it
    // handled the command. A second binding of a name replaces the first.
    void AddMenuHandler(const std::string& name, std::function<bool()> handler);
    bool HasMenuHandler(const std::string& name) const;
    // Runs the handler bound to `name`; false when none is bound or it did not handle it.
    bool RunMenuHandler(const std::string& name);

    // The program's application object; nullptr before one exists.
    static Application* Current();
    void MakeCurrent();

    // Closes every window and ends the event loop when one runs. Nothing is asked.
    static void Quit();

    // Chooses the item of that name as the user would (see the order above); true when a handler
    // or the quit item handled it.
    static bool ChooseMenuItem(const std::string& name);

private:
    platform::MenuBar* menuBar_ = nullptr;
    MenuHandlers menuHandlers_;
};

// The same as Application::ChooseMenuItem.
bool ChooseMenuItem(const std::string& name);

namespace detail {
// An item chosen in the bar that `window` shows.
bool chooseFromWindow(Window& window, MenuItem& item);
} // namespace detail

} // namespace platform
