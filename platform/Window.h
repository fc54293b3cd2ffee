#pragma once
// A window of the program and its implicit instance.
//
// Every window is built through ImplicitInstance<T>(fullName), which returns the open window of
// that full class name ("Window1.Window1") or builds a new one: `new T()`, then Construct(). So at
// most one window of a class is open, and a window that has been closed — by Close() or by the
// user's close box — is never found again: the next call builds a fresh one from its designer
// values. The layer owns every window; a closed window is hidden and forgotten at once and
// destroyed when control returns to the event loop, so a window may close itself from its own
// handlers.
//
// Coordinates: a control's designer rectangle is in window coordinates, (0, 0) at the top-left
// corner of the window's surface (below its menu bar). When the window is resized, each control
// follows its edge locks relative to the designer size of its container (the surface, or the group
// box, canvas or tab panel that holds it): locked left and right it stretches as the container
// does, right only it moves with the container's right edge, neither it keeps its place in the
// container; the same vertically. So a control inside a group box stays where it is in the box
// however the box moves or grows.
// A resizable window gets no smaller (nor larger) than its controls allow, whatever its own limits
// say: a stretching control keeps the least size it needs, no control leaves its group box, canvas
// or the surface, and controls side by side never run into each other.

#include "platform/Control.h"
#include "platform/Menu.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QPointer>

class QEventLoop;
class QMenuBar;
class QWidget;

namespace platform {

class MenuBar;
class MenuItem;
class Window;

namespace detail {
Window* openWindow(const std::string& fullName);
void adoptWindow(const std::string& fullName, std::unique_ptr<Window> window);
[[noreturn]] void badControl(const Window& window, const std::string& name, bool exists);
[[noreturn]] void badWindowClass(const std::string& fullName);
} // namespace detail

class Window {
public:
    Window();
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Construction steps, in the order Construct runs them. Layout applies the window's designer
    // values, CreateControls adds its controls, AddMenuHandlers binds its menu commands.
    virtual void Layout() {}
    virtual void CreateControls() {}
    virtual void AddMenuHandlers() {}

    // Runs Layout, CreateControls and AddMenuHandlers, raises each control's Open in creation
    // order and then the window's Open, and finally shows the window when its designer Visible is
    // on and it is not of a modal kind. ImplicitInstance calls it; it runs once.
    void Construct();

    // The full class name the window was built under ("" until ImplicitInstance has adopted it).
    const std::string& FullName() const { return fullName_; }

    std::string Title() const;
    void SetTitle(const std::string& title);

    // Designer size of the surface in pixels, without the menu bar; the window opens at it.
    void SetSize(int width, int height);
    int DesignWidth() const { return designWidth_; }
    int DesignHeight() const { return designHeight_; }
    // The surface's present size.
    int Width() const;
    int Height() const;
    // Limits of the surface while the user resizes the window.
    void SetMinSize(int width, int height);
    void SetMaxSize(int width, int height);
    // A window that is not resizable keeps its designer size.
    void SetResizable(bool on);
    bool Resizable() const { return resizable_; }

    // Window kinds, numbered as a window's designer numbers them.
    enum FrameKind : int {
        FrameDocument = 0,     // an ordinary window
        FrameMovableModal = 1, // modal
        FrameModalDialog = 2,  // modal
        FrameFloating = 3,     // looks like a document window here
        FrameSheet = 8,        // modal: the kind of the program's small dialogs
    };
    // Window kind: a FrameKind, or any other number, which looks like FrameDocument. The modal kinds
    // are shown only by ShowModal, never by Construct.
    void SetFrame(int frame);
    int Frame() const { return frame_; }
    bool IsModalKind() const
    {
        return frame_ == FrameMovableModal || frame_ == FrameModalDialog || frame_ == FrameSheet;
    }
    // Without a close box, only the program closes the window: close requests from the window
    // system (Alt+F4) and QWidget::close() are refused. With one, a window that has a cancel button
    // takes the close box (and Alt+F4) as a press of that button, so the user's close does all
    // that Cancel does; other windows just close.
    void SetHasCloseButton(bool on);
    bool HasCloseButton() const { return closeButton_; }
    // The title bar's minimise and maximise buttons (both shown unless switched off).
    void SetHasMinimizeButton(bool on);
    bool HasMinimizeButton() const { return minimizeButton_; }
    void SetHasMaximizeButton(bool on);
    bool HasMaximizeButton() const { return maximizeButton_; }

    // Before Construct has finished: whether construction shows the window (default on).
    // Afterwards: shows or hides it.
    void SetVisible(bool on);
    bool Visible() const;

    // Shows the window without modality and brings it to the front.
    void Show();
    // Shows the window modally and returns once it has closed. With an Answerer installed
    // (platform/Answerer.h) the answerer works the window instead.
    // The window may be destroyed by the time ShowModal returns: do not use it afterwards.
    void ShowModal();
    // Hides the window and forgets it at once; it is destroyed when control returns to the event
    // loop (or at processDeferredDeletes). Closing a closed window does nothing.
    void Close();
    bool IsOpen() const { return open_; }

    // The bar the window shows (shared, not owned; it must outlive the window), nullptr for none.
    void SetMenuBar(platform::MenuBar* bar);
    platform::MenuBar* MenuBar() const { return menuBar_; }
    // Binds a command to the item of that name while this window is open; a handler returns true
    // when it handled the command. A second binding of a name replaces the first.
    void AddMenuHandler(const std::string& name, std::function<bool()> handler);
    bool HasMenuHandler(const std::string& name) const;
    // Runs the handler bound to `name`; false when none is bound or it did not handle it.
    bool RunMenuHandler(const std::string& name);

    // Events. One that throws is shown in a message box naming it (platform/EventGuard.h).
    // Raised once by Construct after the controls' Open events.
    std::function<void(Window&)> Open;
    // A mouse button went down on the window's surface or on a label, at (x, y) in window
    // coordinates. Clicks on other controls are theirs.
    std::function<bool(Window&, int x, int y)> MouseDown;
    // A key pressed without modifiers that neither the focused control nor the default or cancel
    // button took: Return and Enter as "\r", Esc as "\x1b", other keys as their text (keys without
    // text are not raised). True when handled.
    std::function<bool(Window&, const std::string& key)> KeyDown;

    // Creates a control of class C under `name` in `container`: nullptr for the window surface,
    // a TabPanel with the page index (from 0; the page must exist), or another control that holds
    // controls (a Canvas for its scroll bars, a GroupBox). The control is shown with its container
    // unless its designer values hide it; its bounds are applied when the window is laid out. Names are unique in a window; a repeated name, or a page that the
    // tab panel does not have, is a programming error and aborts with a message.
    template <class C>
    C& AddControl(const std::string& name, Control* container = nullptr, int page = -1)
    {
        auto control = std::make_unique<C>();
        C& result = *control;
        adoptControl(std::move(control), name, container, page);
        return result;
    }

    // The control of that name as class C. A missing name or another class is a programming
    // error and aborts with a message naming the window and the control.
    template <class C>
    C& ControlByName(const std::string& name) const
    {
        Control* control = FindControl(name);
        C* typed = dynamic_cast<C*>(control);
        if (!typed)
            detail::badControl(*this, name, control != nullptr);
        return *typed;
    }
    // nullptr when there is none.
    Control* FindControl(const std::string& name) const;
    // In creation order.
    std::vector<Control*> Controls() const;

    // The top-level widget and the surface the controls lie on (for the layer and for tests).
    QWidget* widget() const { return host_; }
    QWidget* surface() const { return surface_; }
    // The Qt menu bar shown for MenuBar(), nullptr when none.
    QMenuBar* menuBarWidget() const;

private:
    friend class WindowHost;
    friend class WindowSurface;
    friend void detail::adoptWindow(const std::string& fullName, std::unique_ptr<Window> window);

    struct Placed {
        std::unique_ptr<Control> control;
        QPointer<QWidget> container;
        // The control that holds it (a group box, a canvas, a tab panel), nullptr on the surface.
        const Control* holder = nullptr;
    };

    void adoptControl(std::unique_ptr<Control> control, const std::string& name, Control* container, int page);
    QWidget* containerWidget(Control* container, int page, const std::string& name) const;
    void applyWindowFlags();
    void applySizeLimits();
    void resizeToDesign();
    void orderFocus();
    void layoutControls(const QWidget* container);
    void place(const Placed& placed);
    const Placed* placedOf(const Control* control) const;
    bool growsWithWindow(const Placed& placed, bool horizontal) const;
    std::pair<int, int> growthLimits(bool horizontal) const;
    bool pushButton(bool defaultButton);
    void raiseMouseDown(int x, int y);
    bool raiseKeyDown(const std::string& key);
    void userClosed();

    std::string fullName_;
    QPointer<QWidget> host_;
    QWidget* surface_ = nullptr;
    QPointer<QWidget> menuWidget_;
    platform::MenuBar* menuBar_ = nullptr;
    std::vector<Placed> controls_;
    std::vector<QPointer<QWidget>> watched_;
    MenuHandlers menuHandlers_;
    QEventLoop* modalLoop_ = nullptr;
    int designWidth_ = 300, designHeight_ = 300;
    int minWidth_ = 64, minHeight_ = 64, maxWidth_ = 32000, maxHeight_ = 32000;
    int frame_ = 0;
    bool resizable_ = true;
    bool closeButton_ = true;
    bool minimizeButton_ = true;
    bool maximizeButton_ = true;
    bool designVisible_ = true;
    bool constructed_ = false;
    bool open_ = false;
};

// The open window of that full class name, or a new T built with Construct().
template <class T>
T& ImplicitInstance(const std::string& fullName)
{
    if (Window* open = detail::openWindow(fullName)) {
        T* typed = dynamic_cast<T*>(open);
        if (typed)
            return *typed;
        // Another class under the same name is a programming error.
        detail::badWindowClass(fullName);
    }
    T* window = new T();
    detail::adoptWindow(fullName, std::unique_ptr<Window>(window));
    window->Construct();
    return *window;
}

// The open windows, oldest first.
std::vector<Window*> openWindows();
// The open window that is active (has the keyboard focus), nullptr when none is.
Window* activeWindow();

// For tests and the end of the program: closes every open window, and destroys the closed ones.
void closeAllWindows();
void processDeferredDeletes();

} // namespace platform
