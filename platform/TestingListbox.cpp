// The list-box half of the test seam: typing into cells and pressing keys in the cell editor,
// through the same events a user's keyboard produces.

#include "platform/Keyboard.h"
#include "platform/Listbox.h"
#include "platform/Testing.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <string>

namespace platform::testing {

namespace {

void sendKey(QWidget* target, int key, const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(target, &press);
}

// Holds Shift as far as the Keyboard functions can tell, for one scope.
class ShiftHeld {
public:
    explicit ShiftHeld(bool shift) : saved_(Keyboard::detail::shiftOverride())
    {
        Keyboard::detail::setShiftOverride(shift ? 1 : 0);
    }
    ~ShiftHeld() { Keyboard::detail::setShiftOverride(saved_); }
    ShiftHeld(const ShiftHeld&) = delete;
    ShiftHeld& operator=(const ShiftHeld&) = delete;

private:
    int saved_;
};

} // namespace

void typeIntoCell(platform::Listbox& listbox, std::int64_t row, std::int64_t column, const std::string& text)
{
    listbox.EditCell(row, column);
    QWidget* editor = listbox.editorWidget();
    if (!editor) {
        fail("typeIntoCell: no cell editor opens at row " + std::to_string(row) + ", column " + std::to_string(column));
        return;
    }
    // The editor opens with its text selected; Backspace clears it, as a user would.
    sendKey(editor, Qt::Key_Backspace, QString());
    const QString typed = QString::fromStdString(text);
    for (qsizetype i = 0; i < typed.size(); ++i) {
        // A CellKeyDown handler may have closed the editor.
        if (listbox.editorWidget() != editor)
            return;
        const qsizetype length = typed.at(i).isHighSurrogate() && i + 1 < typed.size() ? 2 : 1;
        const QString character = typed.mid(i, length);
        i += length - 1;
        // Keys the keyboard cannot type into a line (tabs, line ends) arrive as pasted text.
        if (character.at(0).isPrint() || length == 2)
            sendKey(editor, Qt::Key_unknown, character);
        else if (auto* line = qobject_cast<QLineEdit*>(editor))
            line->insert(character);
    }
    if (listbox.editorWidget() == editor)
        listbox.CommitEdit();
}

void pressKeyInCell(platform::Listbox& listbox, std::int64_t row, std::int64_t column, const std::string& key,
                    bool shift)
{
    std::int64_t editedRow = 0, editedColumn = 0;
    if (!listbox.EditedCell(editedRow, editedColumn) || editedRow != row || editedColumn != column)
        listbox.EditCell(row, column);
    QWidget* editor = listbox.editorWidget();
    if (!editor) {
        fail("pressKeyInCell: no cell editor opens at row " + std::to_string(row) + ", column " +
             std::to_string(column));
        return;
    }
    const ShiftHeld held(shift);
    const Qt::KeyboardModifiers modifiers = shift ? Qt::ShiftModifier : Qt::NoModifier;
    if (key == "\t")
        sendKey(editor, shift ? Qt::Key_Backtab : Qt::Key_Tab, QStringLiteral("\t"), modifiers);
    else if (key == "\r")
        sendKey(editor, Qt::Key_Return, QStringLiteral("\r"), modifiers);
    else
        sendKey(editor, Qt::Key_unknown, QString::fromStdString(key), modifiers);
}

} // namespace platform::testing
