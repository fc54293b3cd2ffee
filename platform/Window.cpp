#include "platform/Window.h"

#include "platform/Answerer.h"
#include "platform/Application.h"
#include "platform/Controls.h"
#include "platform/EventGuard.h"
#include "platform/Menu.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace platform {

namespace {

// The open windows, oldest first. Never destroyed: windows left open when the program ends must
// not be deleted after the QApplication they belong to.
std::vector<std::pair<std::string, std::unique_ptr<Window>>>& registry()
{
    static auto* open = new std::vector<std::pair<std::string, std::unique_ptr<Window>>>;
    return *open;
}

// Holds a closed window until the event loop deletes it, so that a window can close itself from
// one of its own handlers.
class Reaper : public QObject {
public:
    explicit Reaper(std::unique_ptr<Window> window) : window_(std::move(window)) {}

private:
    std::unique_ptr<Window> window_;
};

// A key as KeyDown names it: "" for keys without text.
std::string keyText(const QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return "\r";
    case Qt::Key_Escape: return "\x1b";
    default: return event.text().toStdString();
    }
}

bool isLayoutEvent(QEvent::Type type)
{
    return type == QEvent::Resize || type == QEvent::Move || type == QEvent::Show;
}

} // namespace

// The top-level widget: the menu bar above the surface, the window's keys and its close box.
class WindowHost : public QWidget {
public:
    explicit WindowHost(Window& window) : window_(window) {}

protected:
    void closeEvent(QCloseEvent* event) override
    {
        if (!window_.IsOpen()) {
            event->accept(); // closing from Window::Close
            return;
        }
        if (!window_.HasCloseButton()) {
            event->ignore(); // no close box: only the program closes this window (Alt+F4 too)
            return;
        }
        // Cancel closes its window itself, after doing whatever else it does; should it leave the
        // window open, the window stays.
        if (window_.pushButton(false)) {
            event->setAccepted(!window_.IsOpen());
            return;
        }
        event->accept();
        window_.userClosed();
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        const int key = event->key();
        if (plain && (key == Qt::Key_Return || key == Qt::Key_Enter) && window_.pushButton(true))
            return;
        if (plain && key == Qt::Key_Escape && window_.pushButton(false))
            return;
        if (plain && window_.raiseKeyDown(keyText(*event)))
            return;
        QWidget::keyPressEvent(event);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (isLayoutEvent(event->type()) && watched->isWidgetType()) {
            auto* container = static_cast<QWidget*>(watched);
            window_.layoutControls(container == window_.surface() && event->type() == QEvent::Resize ? nullptr
                                                                                                   : container);
        }
        return QWidget::eventFilter(watched, event);
    }

private:
    Window& window_;
};

// The area below the menu bar on which the controls lie; window coordinates are its own.
class WindowSurface : public QWidget {
public:
    WindowSurface(Window& window, QWidget* parent) : QWidget(parent), window_(window) {}

protected:
    // Clicks on the surface, and those that labels and empty container areas let through.
    void mousePressEvent(QMouseEvent* event) override
    {
        event->accept();
        const QPoint at = event->position().toPoint();
        window_.raiseMouseDown(at.x(), at.y());
    }

private:
    Window& window_;
};

// ---- the registry

namespace detail {

Window* openWindow(const std::string& fullName)
{
    for (const auto& [name, window] : registry())
        if (name == fullName)
            return window.get();
    return nullptr;
}

void adoptWindow(const std::string& fullName, std::unique_ptr<Window> window)
{
    window->fullName_ = fullName;
    window->open_ = true;
    registry().emplace_back(fullName, std::move(window));
}

void badControl(const Window& window, const std::string& name, bool exists)
{
    qFatal("Window \"%s\" %s control \"%s\"", window.FullName().c_str(),
           exists ? "has another class of" : "has no", name.c_str());
}

void badWindowClass(const std::string& fullName)
{
    qFatal("The open window \"%s\" is not of the class asked for", fullName.c_str());
}

} // namespace detail

std::vector<Window*> openWindows()
{
    std::vector<Window*> result;
    for (const auto& entry : registry())
        result.push_back(entry.second.get());
    return result;
}

Window* activeWindow()
{
    const QWidget* active = QApplication::activeWindow();
    for (const auto& entry : registry())
        if (active && entry.second->widget() == active)
            return entry.second.get();
    return nullptr;
}

void closeAllWindows()
{
    std::vector<Window*> windows = openWindows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        (*it)->Close();
}

void processDeferredDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// ---- construction

Window::Window()
{
    auto* host = new WindowHost(*this);
    host_ = host;
    surface_ = new WindowSurface(*this, host);
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setSizeConstraint(QLayout::SetMinAndMaxSize);
    layout->addWidget(surface_);
    surface_->installEventFilter(host);
    applySizeLimits();
}

Window::~Window()
{
    for (const QPointer<QWidget>& container : watched_)
        if (container)
            container->removeEventFilter(host_);
    // Contents before their containers: the reverse of creation order.
    while (!controls_.empty())
        controls_.pop_back();
    delete host_.data();
}

void Window::Construct()
{
    if (constructed_)
        return;
    Layout();
    CreateControls();
    applySizeLimits(); // now that the controls are there to say what they need
    AddMenuHandlers();
    // The menu bar's shortcuts work in every window but the modal ones.
    if (!menuBar_ && !IsModalKind())
        detail::addApplicationShortcuts(*this);
    orderFocus();
    resizeToDesign();
    layoutControls(nullptr);
    for (std::size_t i = 0; i < controls_.size(); ++i)
        controls_[i].control->RaiseOpen();
    if (Open)
        detail::guarded([this] { return detail::eventName(*this, "Open"); }, [this] { Open(*this); });
    constructed_ = true;
    if (open_ && designVisible_ && !IsModalKind())
        Show();
}

// ---- designer values

std::string Window::Title() const { return host_->windowTitle().toStdString(); }

void Window::SetTitle(const std::string& title) { host_->setWindowTitle(QString::fromStdString(title)); }

void Window::SetSize(int width, int height)
{
    designWidth_ = std::clamp(width, 0, QWIDGETSIZE_MAX);
    designHeight_ = std::clamp(height, 0, QWIDGETSIZE_MAX);
    applySizeLimits();
    resizeToDesign();
}

int Window::Width() const { return surface_->width(); }
int Window::Height() const { return surface_->height(); }

void Window::SetMinSize(int width, int height)
{
    // Within what Qt can take, so that the limits always form a range.
    minWidth_ = std::clamp(width, 0, QWIDGETSIZE_MAX);
    minHeight_ = std::clamp(height, 0, QWIDGETSIZE_MAX);
    applySizeLimits();
}

void Window::SetMaxSize(int width, int height)
{
    maxWidth_ = std::clamp(width, 0, QWIDGETSIZE_MAX);
    maxHeight_ = std::clamp(height, 0, QWIDGETSIZE_MAX);
    applySizeLimits();
}

void Window::SetResizable(bool on)
{
    resizable_ = on;
    applySizeLimits();
}

void Window::SetFrame(int frame)
{
    frame_ = frame;
    applyWindowFlags();
}

void Window::SetHasCloseButton(bool on)
{
    closeButton_ = on;
    applyWindowFlags();
}

void Window::SetHasMinimizeButton(bool on)
{
    minimizeButton_ = on;
    applyWindowFlags();
}

void Window::SetHasMaximizeButton(bool on)
{
    maximizeButton_ = on;
    applyWindowFlags();
}

void Window::applyWindowFlags()
{
    Qt::WindowFlags flags = IsModalKind() ? Qt::Dialog : Qt::Window;
    if (!closeButton_ || !minimizeButton_ || !maximizeButton_) {
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (closeButton_)
            flags |= Qt::WindowCloseButtonHint;
        if (minimizeButton_)
            flags |= Qt::WindowMinimizeButtonHint;
        if (maximizeButton_)
            flags |= Qt::WindowMaximizeButtonHint;
    }
    const bool shown = host_->isVisible();
    host_->setWindowFlags(flags);
    if (shown)
        host_->show(); // changing the flags hides a window
}

void Window::applySizeLimits()
{
    if (!resizable_) {
        surface_->setMinimumSize(designWidth_, designHeight_);
        surface_->setMaximumSize(designWidth_, designHeight_);
        return;
    }
    // The designer's limits, narrowed to the sizes at which every control can still be used.
    const auto [leastWidth, mostWidth] = growthLimits(true);
    const auto [leastHeight, mostHeight] = growthLimits(false);
    const int minWidth = std::clamp(std::max(minWidth_, designWidth_ + leastWidth), 0, QWIDGETSIZE_MAX);
    const int minHeight = std::clamp(std::max(minHeight_, designHeight_ + leastHeight), 0, QWIDGETSIZE_MAX);
    const int maxWidth = std::clamp(std::min(maxWidth_, designWidth_ + mostWidth), minWidth, QWIDGETSIZE_MAX);
    const int maxHeight = std::clamp(std::min(maxHeight_, designHeight_ + mostHeight), minHeight, QWIDGETSIZE_MAX);
    surface_->setMinimumSize(minWidth, minHeight);
    surface_->setMaximumSize(maxWidth, maxHeight);
}

void Window::resizeToDesign()
{
    // The surface gets its size now, so that controls are laid out at their designer sizes before
    // the window is first shown.
    const int menuHeight = menuWidget_ ? menuWidget_->sizeHint().height() : 0;
    surface_->resize(designWidth_, designHeight_);
    host_->resize(designWidth_, designHeight_ + menuHeight);
}

void Window::SetVisible(bool on)
{
    if (!constructed_) {
        designVisible_ = on;
        return;
    }
    if (on)
        Show();
    else if (host_)
        host_->hide();
}

bool Window::Visible() const { return host_ && host_->isVisible(); }

// ---- showing and closing

void Window::Show()
{
    if (!open_)
        return;
    if (host_->isVisible())
        host_->raise();
    else
        host_->show();
    host_->activateWindow();
}

void Window::ShowModal()
{
    if (!open_)
        return;
    if (Answerer* answerer = Answerer::Installed()) {
        answerer->ShowModal(*this);
        return;
    }
    const QPointer<QWidget> host = host_;
    if (host_->isVisible())
        host_->hide(); // modality takes effect only when the window is shown again
    host_->setWindowModality(Qt::ApplicationModal);
    Show();
    QEventLoop loop;
    modalLoop_ = &loop;
    loop.exec(QEventLoop::DialogExec);
    // The window owns its host widget, so a live host means a live window.
    if (!host)
        return;
    modalLoop_ = nullptr;
    // The loop can also end because the program is quitting: the window goes all the same.
    if (open_)
        Close();
}

void Window::Close()
{
    if (!open_)
        return;
    open_ = false;
    auto& open = registry();
    auto it = std::find_if(open.begin(), open.end(), [this](const auto& entry) { return entry.second.get() == this; });
    std::unique_ptr<Window> self;
    if (it != open.end()) {
        self = std::move(it->second);
        open.erase(it);
    }
    if (modalLoop_) {
        modalLoop_->quit();
        modalLoop_ = nullptr;
    }
    if (host_)
        host_->close(); // open_ is false, so the host accepts at once
    if (self)
        (new Reaper(std::move(self)))->deleteLater();
}

void Window::userClosed()
{
    // The host is already closing; Close() only forgets the window and defers its deletion.
    Close();
}

// ---- menus

void Window::SetMenuBar(platform::MenuBar* bar)
{
    delete menuWidget_.data();
    menuBar_ = bar;
    if (!bar)
        return;
    menuWidget_ = buildMenuBar(
        *bar, [this](MenuItem& item) { detail::chooseFromWindow(*this, item); }, host_);
    host_->layout()->setMenuBar(menuWidget_.data());
    resizeToDesign();
}

QMenuBar* Window::menuBarWidget() const { return static_cast<QMenuBar*>(menuWidget_.data()); }

void Window::AddMenuHandler(const std::string& name, std::function<bool()> handler)
{
    menuHandlers_.Add(name, std::move(handler));
}

bool Window::HasMenuHandler(const std::string& name) const { return menuHandlers_.Has(name); }

bool Window::RunMenuHandler(const std::string& name) { return menuHandlers_.Run(name); }

// ---- controls

void Window::adoptControl(std::unique_ptr<Control> control, const std::string& name, Control* container, int page)
{
    if (FindControl(name))
        qFatal("Window \"%s\" already has a control \"%s\"", fullName_.c_str(), name.c_str());
    QWidget* parent = containerWidget(container, page, name);
    control->name_ = name;
    control->window_ = this;
    QWidget* widget = control->widget();
    widget->setParent(parent);
    widget->setVisible(true); // shown with its container unless the designer hides it
    if (std::find(watched_.begin(), watched_.end(), parent) == watched_.end()) {
        parent->installEventFilter(host_);
        watched_.emplace_back(parent);
    }
    controls_.push_back({std::move(control), parent, container});
}

QWidget* Window::containerWidget(Control* container, int page, const std::string& name) const
{
    if (!container)
        return surface_;
    if (container->ParentWindow() != this)
        qFatal("Control \"%s\" of window \"%s\": its container is not in this window", name.c_str(),
               fullName_.c_str());
    if (auto* tabs = dynamic_cast<TabPanel*>(container)) {
        QWidget* pageWidget = tabs->pageWidget(page);
        if (!pageWidget)
            qFatal("Control \"%s\" of window \"%s\": tab panel \"%s\" has no page %d", name.c_str(),
                   fullName_.c_str(), container->Name().c_str(), page);
        return pageWidget;
    }
    return container->widget();
}

Control* Window::FindControl(const std::string& name) const
{
    for (const Placed& placed : controls_)
        if (placed.control->Name() == name)
            return placed.control.get();
    return nullptr;
}

std::vector<Control*> Window::Controls() const
{
    std::vector<Control*> result;
    for (const Placed& placed : controls_)
        result.push_back(placed.control.get());
    return result;
}

void Window::orderFocus()
{
    // Within each container, Tab visits the controls by TabIndex (creation order among equals).
    for (const QPointer<QWidget>& container : watched_) {
        std::vector<const Control*> chain;
        for (const Placed& placed : controls_)
            if (placed.container == container)
                chain.push_back(placed.control.get());
        std::stable_sort(chain.begin(), chain.end(),
                         [](const Control* a, const Control* b) { return a->TabIndex() < b->TabIndex(); });
        for (std::size_t i = 1; i < chain.size(); ++i)
            QWidget::setTabOrder(chain[i - 1]->widget(), chain[i]->widget());
    }
}

void Window::layoutControls(const QWidget* container)
{
    for (const Placed& placed : controls_)
        if (!container || placed.container == container)
            place(placed);
}

void Window::place(const Placed& placed)
{
    const Control& control = *placed.control;
    if (!control.widget() || !placed.container)
        return;
    // How much the container has grown since it was designed, and where its (0, 0) lies in the
    // designer's window coordinates (a tab page lies below its panel's tabs).
    int dw = surface_->width() - designWidth_;
    int dh = surface_->height() - designHeight_;
    QPoint origin;
    if (const Control* holder = placed.holder) {
        const QWidget* held = holder->widget();
        if (!held)
            return;
        dw = held->width() - holder->DesignWidth();
        dh = held->height() - holder->DesignHeight();
        origin = QPoint(holder->DesignLeft(), holder->DesignTop()) + placed.container->mapTo(held, QPoint());
    }
    int left = control.DesignLeft(), width = control.DesignWidth();
    int top = control.DesignTop(), height = control.DesignHeight();
    if (control.LockRight()) {
        if (control.LockLeft())
            width += dw;
        else
            left += dw;
    }
    if (control.LockBottom()) {
        if (control.LockTop())
            height += dh;
        else
            top += dh;
    }
    control.widget()->setGeometry(left - origin.x(), top - origin.y(), std::max(0, width), std::max(0, height));
}

const Window::Placed* Window::placedOf(const Control* control) const
{
    for (const Placed& placed : controls_)
        if (placed.control.get() == control)
            return &placed;
    return nullptr;
}

bool Window::growsWithWindow(const Placed& placed, bool horizontal) const
{
    for (const Control* holder = placed.holder; holder;) {
        if (!(horizontal ? holder->LockLeft() && holder->LockRight() : holder->LockTop() && holder->LockBottom()))
            return false;
        const Placed* outer = placedOf(holder);
        holder = outer ? outer->holder : nullptr;
    }
    return true;
}

// The least and the most the surface may grow along one axis (its size less the designer's) while
// every control stays whole and usable. Only containers that grow with the window have a say; the
// designer size itself always stays allowed.
std::pair<int, int> Window::growthLimits(bool horizontal) const
{
    int least = -QWIDGETSIZE_MAX;
    int most = QWIDGETSIZE_MAX;
    const auto atLeast = [&least](int growth) { least = std::max(least, std::min(growth, 0)); };
    const auto atMost = [&most](int growth) { most = std::min(most, std::max(growth, 0)); };

    // One control along the axis (and across it), in designer window coordinates.
    struct Extent {
        const QWidget* container;
        int near, far, acrossNear, acrossFar;
        bool nearMoves, farMoves;
    };
    std::vector<Extent> extents;
    for (const Placed& placed : controls_) {
        const Control& control = *placed.control;
        if (!control.widget() || !placed.container || !growsWithWindow(placed, horizontal))
            continue;
        const int near = horizontal ? control.DesignLeft() : control.DesignTop();
        const int size = horizontal ? control.DesignWidth() : control.DesignHeight();
        const int across = horizontal ? control.DesignTop() : control.DesignLeft();
        const bool lockNear = horizontal ? control.LockLeft() : control.LockTop();
        const bool lockFar = horizontal ? control.LockRight() : control.LockBottom();
        extents.push_back({placed.container.data(), near, near + size, across,
                           across + (horizontal ? control.DesignHeight() : control.DesignWidth()), lockFar && !lockNear,
                           lockFar});
        if (lockNear && lockFar) {
            // A stretching control keeps the least size it can be used at (or its designer size).
            const QSize hint = control.widget()->minimumSizeHint();
            atLeast(std::min(size, horizontal ? hint.width() : hint.height()) - size);
        }
        // It stays within the surface, its group box or its canvas. (A tab page's edges are its
        // panel's: the panel's own least size keeps them.)
        int origin = 0;
        int room = horizontal ? designWidth_ : designHeight_;
        if (const Control* holder = placed.holder) {
            if (placed.container != holder->widget())
                continue;
            origin = horizontal ? holder->DesignLeft() : holder->DesignTop();
            room = horizontal ? holder->DesignWidth() : holder->DesignHeight();
        }
        if (lockFar && !lockNear)
            atLeast(origin - near);
        if (!lockFar)
            atLeast(near + size - origin - room);
    }
    // Controls side by side in one container never run into each other.
    for (const Extent& first : extents)
        for (const Extent& second : extents) {
            if (&first == &second || first.container != second.container || first.far > second.near
                || first.acrossFar <= second.acrossNear || second.acrossFar <= first.acrossNear)
                continue;
            const int gap = second.near - first.far;
            if (second.nearMoves && !first.farMoves)
                atLeast(-gap);
            else if (first.farMoves && !second.nearMoves)
                atMost(gap);
        }
    return {least, most};
}

bool Window::pushButton(bool defaultButton)
{
    for (const Placed& placed : controls_) {
        auto* button = dynamic_cast<PushButton*>(placed.control.get());
        if (!button || !(defaultButton ? button->Default() : button->Cancel()))
            continue;
        if (!button->widget()->isEnabled() || !button->widget()->isVisibleTo(host_))
            continue;
        button->Push();
        return true;
    }
    return false;
}

bool Window::raiseKeyDown(const std::string& key)
{
    if (!KeyDown || key.empty())
        return false;
    return detail::guarded([this] { return detail::eventName(*this, "KeyDown"); },
                           [&] { return KeyDown(*this, key); });
}

void Window::raiseMouseDown(int x, int y)
{
    if (MouseDown)
        detail::guarded([this] { return detail::eventName(*this, "MouseDown"); },
                        [&] { return MouseDown(*this, x, y); });
}

} // namespace platform
