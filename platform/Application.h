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
// Menus and separators carry no command. A window that shows no bar of its own still takes the
// application bar's shortcuts (not while a modal window is up); a command chosen with them goes
// where ChooseMenuItem sends it.
//
// Before the handler runs, an open cell edit ends as leaving the cell does, so that the command
// sees what was typed; not for the quit item (quitting runs none of the program's code) nor for
// Edit commands (they act on the open editor).
//
// The Application does not create the QApplication; main() (or the test) does that first.

#include "platform/Menu.h"

#include <functional>
#include <set>
#include <string>

namespace platform {

class MenuBar;
class MenuItem;
class Window;

// What an Edit-menu command does to the control that has the keyboard focus.
enum class EditAction { Undo, Cut, Copy, Paste, Clear, SelectAll };

// Does `action` on the focused control: a text field, a text area or a cell editor does its own
// undo, cut, copy, paste, delete (of the selection) and select all, within what its read-only
// state allows; a list box without an open editor selects all its rows or copies its selected
// rows (Listbox::SelectAll, Listbox::CopySelectedRows) and takes no other action; in a message box
// Copy puts the message's text on the clipboard. True when the focused control is one of these and
// the action is one it takes; elsewhere nothing happens.
bool EditFocused(EditAction action);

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
    // Binds an Edit-menu command: choosing it does EditFocused(action), with an open cell edit
    // left open for it.
    void AddEditMenuHandler(const std::string& name, EditAction action);
    bool IsEditMenuCommand(const std::string& name) const;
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
    std::set<std::string> editCommands_;
};

// The same as Application::ChooseMenuItem.
bool ChooseMenuItem(const std::string& name);

namespace detail {
// An item chosen in the bar that `window` shows, or with a shortcut in a window without a bar.
bool chooseFromWindow(Window& window, MenuItem& item);
// Gives a window that shows no bar the application bar's shortcuts (nothing when the application
// has no bar yet).
void addApplicationShortcuts(Window& window);
} // namespace detail

} // namespace platform
