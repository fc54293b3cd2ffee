/*
 * Builds Qt menu bars from a tree of MenuItems and keeps every bar in step with later changes to
 * an item. buildMenuBar hands each top-level item to MenuView::addItem, which makes a separator, a
 * submenu (and recurses into the children) or a command action. It records each QAction or QMenu
 * in the item as a QPointer, so the item's setters can update every bar built from it and its
 * destructor can delete them. A triggered command calls the `chosen` callback, and MenuHandlers
 * maps command names to handlers that Run calls through detail::guarded.
 */
#include "platform/Menu.h"

#include "platform/EventGuard.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QString>
#include <QStringList>

#include <algorithm>

namespace platform {

namespace {

// "Cmd+Shift+O" in Qt's portable notation ("Ctrl+Shift+O"); Cmd is Ctrl here, Option is Alt.
QKeySequence toKeySequence(const std::string& shortcut)
{
    // An empty text gives an empty sequence, which sets no shortcut.
    if (shortcut.empty())
        return {};
    // "Cmd+Shift+O" splits into "Cmd", "Shift" and "O", and each word is trimmed so spaces around
    // '+' do no harm.
    QStringList parts = QString::fromStdString(shortcut).split(QLatin1Char('+'));
    for (QString& part : parts) {
        const QString word = part.trimmed();
        if (word.compare(QLatin1String("Cmd"), Qt::CaseInsensitive) == 0
            || word.compare(QLatin1String("Command"), Qt::CaseInsensitive) == 0
            || word.compare(QLatin1String("Control"), Qt::CaseInsensitive) == 0)
            part = QStringLiteral("Ctrl");
        else if (word.compare(QLatin1String("Option"), Qt::CaseInsensitive) == 0)
            part = QStringLiteral("Alt");
        else
            part = word;
    }
    const QKeySequence sequence = QKeySequence::fromString(parts.join(QLatin1Char('+')), QKeySequence::PortableText);
    // A key name Qt cannot read gives an empty sequence instead of a shortcut on an unknown key.
    return sequence.isEmpty() || sequence[0].key() == Qt::Key_unknown ? QKeySequence() : sequence;
}

template <class T>
void prune(std::vector<QPointer<T>>& list)
{
    // Drops entries whose Qt object has been deleted already, for example together with its bar,
    // which QPointer shows as null.
    list.erase(std::remove_if(list.begin(), list.end(), [](const QPointer<T>& p) { return p.isNull(); }), list.end());
}

} // namespace

// Builds the Qt side of one bar and keeps each item's list of actions up to date.
class MenuView {
public:
    static void addItem(QWidget& container, MenuItem& item, const std::function<void(MenuItem&)>& chosen)
    {
        if (item.IsSeparator()) {
            auto* action = new QAction(&container);
            action->setSeparator(true);
            action->setVisible(item.Visible());
            container.addAction(action);
            item.actions_.emplace_back(action);
        } else if (item.Count() > 0) {
            // Parented to the container, so deleting the bar deletes the submenu and its actions.
            auto* menu = new QMenu(QString::fromStdString(item.Text()), &container);
            menu->menuAction()->setVisible(item.Visible());
            container.addAction(menu->menuAction());
            item.menus_.emplace_back(menu);
            for (const auto& child : item.children_)
                addItem(*menu, *child, chosen);
        } else {
            container.addAction(commandAction(container, item, chosen));
        }
    }

private:
    static QAction* commandAction(QWidget& container, MenuItem& item, const std::function<void(MenuItem&)>& chosen)
    {
        auto* action = new QAction(QString::fromStdString(item.Text()), &container);
        action->setShortcut(toKeySequence(item.KeyboardShortcut()));
        action->setVisible(item.Visible());
        // Checkable only while checked, as SetChecked keeps it.
        action->setCheckable(item.Checked());
        action->setChecked(item.Checked());
        MenuItem* target = &item;
        // The connection's context is the action itself, so it ends when the item's destructor
        // deletes the action.
        QObject::connect(action, &QAction::triggered, action, [action, target, chosen] {
            // Qt toggles a checkable action on its own; the item's mark is the only truth.
            action->setChecked(target->Checked());
            if (chosen)
                chosen(*target);
        });
        item.actions_.emplace_back(action);
        return action;
    }
};

MenuItem::MenuItem(std::string name, std::string text) : name_(std::move(name)), text_(std::move(text)) {}

MenuItem::~MenuItem()
{
    // Bars built from this item must not call back into it once it is gone.
    prune(actions_);
    // Deleting a submenu also deletes its children's actions; their QPointers then read as null,
    // which the children's own destructors, run after this body, prune.
    for (const QPointer<QAction>& action : actions_)
        delete action.data();
    prune(menus_);
    for (const QPointer<QMenu>& menu : menus_)
        delete menu.data();
}

// Applies `apply` to every live action of this item in every bar; a submenu is reached through its
// menuAction.
void MenuItem::forEachAction(const std::function<void(QAction&)>& apply)
{
    prune(actions_);
    prune(menus_);
    for (const QPointer<QAction>& action : actions_)
        apply(*action);
    for (const QPointer<QMenu>& menu : menus_)
        apply(*menu->menuAction());
}

void MenuItem::SetText(std::string text)
{
    text_ = std::move(text);
    const QString shown = QString::fromStdString(text_);
    forEachAction([&](QAction& action) {
        // Separators keep no text.
        if (!action.isSeparator())
            action.setText(shown);
    });
}

void MenuItem::SetKeyboardShortcut(std::string shortcut)
{
    shortcut_ = std::move(shortcut);
    const QKeySequence sequence = toKeySequence(shortcut_);
    forEachAction([&](QAction& action) {
        // Submenu titles and separators take no shortcut.
        if (!action.menu() && !action.isSeparator())
            action.setShortcut(sequence);
    });
}

void MenuItem::SetVisible(bool on)
{
    visible_ = on;
    forEachAction([on](QAction& action) { action.setVisible(on); });
}

void MenuItem::SetChecked(bool on)
{
    checked_ = on;
    forEachAction([on](QAction& action) {
        if (action.menu() || action.isSeparator())
            return;
        // Only a marked item is checkable, so unmarked items show no empty box.
        action.setCheckable(on);
        action.setChecked(on);
    });
}

MenuItem& MenuItem::Append(std::unique_ptr<MenuItem> item)
{
    // A null item is ignored and this item is returned. Append changes no bar already built: only
    // bars built later show the new child.
    if (!item)
        return *this;
    item->parent_ = this;
    children_.push_back(std::move(item));
    return *children_.back();
}

MenuItem* MenuItem::Item(int i) const
{
    if (i < 0 || i >= Count())
        return nullptr;
    return children_[static_cast<std::size_t>(i)].get();
}

MenuItem* MenuItem::Child(const std::string& name) const
{
    for (const auto& child : children_)
        if (child->Name() == name)
            return child.get();
    return nullptr;
}

// Searches depth first: a match deep under an earlier child is found before a direct child that
// comes later.
MenuItem* MenuItem::Lookup(const std::string& name) const
{
    for (const auto& child : children_) {
        if (child->Name() == name)
            return child.get();
        if (MenuItem* found = child->Lookup(name))
            return found;
    }
    return nullptr;
}

std::vector<QAction*> MenuItem::actions() const
{
    std::vector<QAction*> result;
    // Being const, this skips dead pointers instead of pruning them.
    for (const QPointer<QAction>& action : actions_)
        if (action)
            result.push_back(action.data());
    for (const QPointer<QMenu>& menu : menus_)
        if (menu)
            result.push_back(menu->menuAction());
    return result;
}

QMenuBar* buildMenuBar(MenuBar& bar, std::function<void(MenuItem&)> chosen, QWidget* parent)
{
    auto* widget = new QMenuBar(parent);
    for (int i = 0; i < bar.Count(); ++i)
        MenuView::addItem(*widget, *bar.Item(i), chosen);
    return widget;
}

bool MenuHandlers::Has(const std::string& name) const
{
    const auto it = handlers_.find(name);
    // A name bound to an empty function counts as not handled.
    return it != handlers_.end() && it->second;
}

bool MenuHandlers::Run(const std::string& name) const
{
    const auto it = handlers_.find(name);
    if (it == handlers_.end() || !it->second)
        return false;
    // A copy: the handler may bind names anew while it runs.
    const std::function<bool()> handler = it->second;
    // A command that failed has been reported and counts as handled: no other handler runs for it.
    bool handled = true;
    // The first lambda only builds the label naming the command. handled started true, so it stays
    // true whenever the handler's result is not assigned.
    detail::guarded([&name] { return "Menu command " + name; }, [&] { handled = handler(); });
    return handled;
}

} // namespace platform
