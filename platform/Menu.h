#pragma once
// Menus: a tree of named items. A MenuBar's children are the menus, a menu's children its
// commands and separators. Commands are not attached to items: they are bound by item name to a
// window or to the application (Window::AddMenuHandler, Application::AddMenuHandler), and choosing
// an item runs the handler bound to its name (see Application.h for the order).
//
// One bar may be shown by several windows at once; each shows it as its own QMenuBar, built from
// the tree when the window takes the bar. Check marks, texts, shortcuts and visibility set
// afterwards follow in every bar that shows the item; the tree's shape (appended items) is read
// when a window takes the bar.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QPointer>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace platform {

class MenuItem {
public:
    explicit MenuItem(std::string name = {}, std::string text = {});
    virtual ~MenuItem();
    MenuItem(const MenuItem&) = delete;
    MenuItem& operator=(const MenuItem&) = delete;

    // The key by which the item is looked up and by which a command is bound to it.
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // The shown text: an ampersand marks the mnemonic, "&&" is a literal ampersand; "-" makes the
    // item a separator.
    const std::string& Text() const { return text_; }
    void SetText(std::string text);
    bool IsSeparator() const { return text_ == "-"; }

    // "Cmd+N", "Cmd+Shift+O", "Cmd+Alt+X"...: Cmd is Ctrl here; "" is no shortcut. A text Qt
    // cannot read gives no shortcut.
    const std::string& KeyboardShortcut() const { return shortcut_; }
    void SetKeyboardShortcut(std::string shortcut);

    // Stored for the program; every item stays enabled whether or not a handler is bound.
    bool AutoEnable() const { return autoEnable_; }
    void SetAutoEnable(bool on) { autoEnable_ = on; }

    bool Visible() const { return visible_; }
    void SetVisible(bool on);

    // The check mark, shown in every bar that shows the item.
    bool Checked() const { return checked_; }
    void SetChecked(bool on);

    // Appends `item` as the last child, taking ownership; returns it. A null item is ignored
    // (and *this is returned).
    MenuItem& Append(std::unique_ptr<MenuItem> item);
    MenuItem& Append(MenuItem* item) { return Append(std::unique_ptr<MenuItem>(item)); }

    int Count() const { return static_cast<int>(children_.size()); }
    // Child i (from 0); nullptr when i is out of range.
    MenuItem* Item(int i) const;
    // The direct child of that name; nullptr when there is none.
    MenuItem* Child(const std::string& name) const;
    // The first item of that name anywhere below this one (depth first, in order); nullptr when
    // there is none. The item itself is not a candidate.
    MenuItem* Lookup(const std::string& name) const;
    MenuItem* Parent() const { return parent_; }

    // The Qt actions that show this item in built bars (for the layer itself and for tests).
    std::vector<QAction*> actions() const;

private:
    friend class MenuView;
    void forEachAction(const std::function<void(QAction&)>& apply);

    std::string name_;
    std::string text_;
    std::string shortcut_;
    bool autoEnable_ = true;
    bool visible_ = true;
    bool checked_ = false;
    MenuItem* parent_ = nullptr;
    std::vector<std::unique_ptr<MenuItem>> children_;
    std::vector<QPointer<QAction>> actions_;
    std::vector<QPointer<QMenu>> menus_;
};

// A MenuItem whose children are the menus.
class MenuBar : public MenuItem {
public:
    using MenuItem::MenuItem;
};

// Choosing it quits the program (every window closed, the event loop ended) unless a handler
// bound to its name handles it first.
class QuitMenuItem : public MenuItem {
public:
    using MenuItem::MenuItem;
};

// The About item. Here it stays in the menu it is appended to.
class AppleMenuItem : public MenuItem {
public:
    using MenuItem::MenuItem;
};

// Commands bound by item name, as a window or the application keeps them.
class MenuHandlers {
public:
    // A second binding of a name replaces the first.
    void Add(const std::string& name, std::function<bool()> handler) { handlers_[name] = std::move(handler); }
    bool Has(const std::string& name) const;
    // Runs the handler bound to `name`; false when none is bound or it did not handle it.
    bool Run(const std::string& name) const;

private:
    std::map<std::string, std::function<bool()>> handlers_;
};

// Builds a Qt menu bar that shows `bar`; choosing a command calls `chosen` with its item.
// Separators and menus are never chosen. An item that is destroyed takes its actions with it.
QMenuBar* buildMenuBar(MenuBar& bar, std::function<void(MenuItem&)> chosen, QWidget* parent = nullptr);

// Gives `window` (a top-level widget that shows no bar) the keyboard shortcuts of the commands of
// `bar`: pressed while that window is active, they call `chosen` as the bar's own items would.
// Nothing is shown for them; shortcuts and visibility set later follow the items as in a bar.
void addMenuShortcuts(MenuBar& bar, std::function<void(MenuItem&)> chosen, QWidget& window);

} // namespace platform
