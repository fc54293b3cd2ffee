#include "platform/Application.h"

#include "platform/EventGuard.h"
#include "platform/Listbox.h"
#include "platform/Menu.h"
#include "platform/MsgBox.h"
#include "platform/Window.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextEdit>
#include <QThread>

namespace platform {

namespace {

Application* current = nullptr;
bool supportsHiDPI = false;

bool isCommand(const MenuItem* item) { return !item || (!item->IsSeparator() && item->Count() == 0); }

// Where ChooseMenuItem finds the item: in the bars the windows show, else in the application's.
MenuItem* findItem(const std::string& name)
{
    std::vector<platform::MenuBar*> bars;
    if (Window* active = activeWindow())
        bars.push_back(active->MenuBar());
    if (Application* app = Application::Current())
        bars.push_back(app->MenuBar());
    for (Window* window : openWindows())
        bars.push_back(window->MenuBar());
    for (platform::MenuBar* bar : bars)
        if (bar)
            if (MenuItem* item = bar->Lookup(name))
                return item;
    return nullptr;
}

// The window whose handler a command chosen from code reaches first.
Window* commandWindow(const std::string& name)
{
    Window* active = activeWindow();
    if (active && active->HasMenuHandler(name))
        return active;
    const std::vector<Window*> windows = openWindows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if ((*it)->HasMenuHandler(name))
            return *it;
    return nullptr;
}

// A cell being edited keeps its text in the editor until the edit ends; a command must see what
// the user typed (Save would otherwise write the old text), so every open edit ends first.
void commitOpenEdits()
{
    for (Window* open : openWindows())
        for (Control* control : open->Controls())
            if (auto* listbox = dynamic_cast<Listbox*>(control))
                listbox->CommitEdit();
}

// Quitting runs none of the program's code (an edit in progress is dropped, not converted), and
// an Edit command acts on the open editor itself.
bool keepsOpenEdits(const std::string& name, const MenuItem* item)
{
    if (dynamic_cast<const QuitMenuItem*>(item))
        return true;
    const Application* app = Application::Current();
    return app && app->IsEditMenuCommand(name);
}

bool dispatch(const std::string& name, const MenuItem* item, Window* window)
{
    if (!isCommand(item))
        return false;
    if (!keepsOpenEdits(name, item))
        commitOpenEdits();
    if (window && window->IsOpen() && window->RunMenuHandler(name))
        return true;
    if (Application* app = Application::Current(); app && app->RunMenuHandler(name))
        return true;
    if (dynamic_cast<const QuitMenuItem*>(item)) {
        Application::Quit();
        return true;
    }
    return false;
}

// Presses the platform's key for a standard editing action in `widget`.
void pressStandardKey(QWidget& widget, QKeySequence::StandardKey key)
{
    const QKeySequence sequence(key);
    if (sequence.isEmpty())
        return;
    const QKeyCombination combination = sequence[0];
    QKeyEvent press(QEvent::KeyPress, combination.key(), combination.keyboardModifiers());
    QCoreApplication::sendEvent(&widget, &press);
}

// The editing actions of a line editor (a text field, a cell editor): the editor's own keys, so
// that the menu does exactly what the key does (a read-only field copies only; the cell editor's
// preview of a very long text copies, cuts and replaces the whole text).
bool editLine(QLineEdit& line, EditAction action)
{
    switch (action) {
    case EditAction::Undo:
        pressStandardKey(line, QKeySequence::Undo);
        return true;
    case EditAction::Cut:
        pressStandardKey(line, QKeySequence::Cut);
        return true;
    case EditAction::Copy:
        pressStandardKey(line, QKeySequence::Copy);
        return true;
    case EditAction::Paste:
        pressStandardKey(line, QKeySequence::Paste);
        return true;
    case EditAction::Clear:
        // Deletes the selection, never the character after the cursor.
        if (line.hasSelectedText())
            pressStandardKey(line, QKeySequence::Delete);
        return true;
    case EditAction::SelectAll:
        pressStandardKey(line, QKeySequence::SelectAll);
        return true;
    }
    return false;
}

// The same for several lines of text (QPlainTextEdit, QTextEdit).
template <class Edit>
bool editText(Edit& edit, EditAction action)
{
    const bool writable = !edit.isReadOnly();
    switch (action) {
    case EditAction::Undo:
        if (writable)
            edit.undo();
        return true;
    case EditAction::Cut:
        if (writable)
            edit.cut();
        return true;
    case EditAction::Copy:
        edit.copy();
        return true;
    case EditAction::Paste:
        if (writable)
            edit.paste();
        return true;
    case EditAction::Clear:
        if (writable) {
            QTextCursor cursor = edit.textCursor();
            cursor.removeSelectedText();
            edit.setTextCursor(cursor);
        }
        return true;
    case EditAction::SelectAll:
        edit.selectAll();
        return true;
    }
    return false;
}

Listbox* listboxShowing(const QWidget* widget)
{
    for (Window* open : openWindows())
        for (Control* control : open->Controls())
            if (auto* listbox = dynamic_cast<Listbox*>(control); listbox && listbox->widget() == widget)
                return listbox;
    return nullptr;
}

} // namespace

bool EditFocused(EditAction action)
{
    QWidget* focus = QApplication::focusWidget();
    // A message box offers its whole text to copy, and nothing else; the keys reach the box
    // itself when none of its buttons has the focus.
    if (const QWidget* window = focus ? focus->window() : QApplication::activeWindow();
        qobject_cast<const QMessageBox*>(window))
        return action == EditAction::Copy && detail::copyMessage(window);
    if (!focus)
        return false;
    if (auto* line = qobject_cast<QLineEdit*>(focus))
        return editLine(*line, action);
    if (auto* plain = qobject_cast<QPlainTextEdit*>(focus))
        return editText(*plain, action);
    if (auto* rich = qobject_cast<QTextEdit*>(focus))
        return editText(*rich, action);
    if (Listbox* listbox = listboxShowing(focus)) {
        if (action == EditAction::SelectAll) {
            listbox->SelectAll();
            return true;
        }
        if (action == EditAction::Copy) {
            listbox->CopySelectedRows();
            return true;
        }
    }
    return false;
}

Application::Application()
{
    if (!current)
        current = this;
}

Application::~Application()
{
    if (current == this)
        current = nullptr;
}

void Application::RaiseOpen()
{
    detail::guarded([] { return std::string("Application.Open"); }, [this] { Event_Open(); });
}

void Application::SetSupportsHiDPI(bool on) { supportsHiDPI = on; }
bool Application::SupportsHiDPI() { return supportsHiDPI; }

void Application::AddMenuHandler(const std::string& name, std::function<bool()> handler)
{
    menuHandlers_.Add(name, std::move(handler));
}

bool Application::HasMenuHandler(const std::string& name) const { return menuHandlers_.Has(name); }

void Application::AddEditMenuHandler(const std::string& name, EditAction action)
{
    menuHandlers_.Add(name, [action] { return EditFocused(action); });
    editCommands_.insert(name);
}

bool Application::IsEditMenuCommand(const std::string& name) const { return editCommands_.count(name) > 0; }

bool Application::RunMenuHandler(const std::string& name) { return menuHandlers_.Run(name); }

Application* Application::Current() { return current; }

void Application::MakeCurrent() { current = this; }

void Application::Quit()
{
    closeAllWindows();
    // Without a running loop there is nothing to end (and quitting would stop later loops).
    if (QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::quit();
}

bool Application::ChooseMenuItem(const std::string& name)
{
    return dispatch(name, findItem(name), commandWindow(name));
}

bool ChooseMenuItem(const std::string& name) { return Application::ChooseMenuItem(name); }

namespace detail {

bool chooseFromWindow(Window& window, MenuItem& item)
{
    // A window without a bar has only the application's shortcuts, and no commands of its own.
    Window* target = window.MenuBar() ? &window : commandWindow(item.Name());
    return dispatch(item.Name(), &item, target);
}

void addApplicationShortcuts(Window& window)
{
    Application* app = Application::Current();
    if (!app || !app->MenuBar() || !window.widget())
        return;
    addMenuShortcuts(
        *app->MenuBar(),
        [&window](MenuItem& item) {
            // A modal window has the user's attention: nothing else may start a command meanwhile.
            if (!QApplication::activeModalWidget())
                chooseFromWindow(window, item);
        },
        *window.widget());
}

} // namespace detail

} // namespace platform
