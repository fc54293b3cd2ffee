// The Edit commands on the focused control: a text field's or text area's own undo, cut, copy,
// paste, delete and select all, within their read-only state; a list box's select all and copy of
// whole rows (also by Ctrl+A and Ctrl+C on the list box); nothing elsewhere.

#include "platform/Application.h"
#include "platform/Controls.h"
#include "platform/Listbox.h"
#include "platform/Testing.h"
#include "platform/Window.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

using platform::EditAction;

// Lets EditAction serve as a QTest data column type in addColumn and QFETCH.
Q_DECLARE_METATYPE(platform::EditAction)

namespace {

class EditWindow : public platform::Window {
public:
    void CreateControls() override
    {
        auto& field = AddControl<platform::TextField>("field");
        field.SetBounds(10, 10, 200, 22);
        auto& area = AddControl<platform::TextArea>("area");
        area.SetBounds(10, 40, 200, 80);
        auto& list = AddControl<platform::Listbox>("list");
        list.SetBounds(10, 130, 400, 200);
        list.SetColumnCount(4);
        // 1 lets select all pick every row (listboxSelectAll). listboxSelectAllInSingleSelection
        // switches to 0 to test single selection.
        list.SetSelectionType(1);
        for (const char* row : {"a", "b", "c", "d"})
            list.AddRow({row, std::string(row) + "1", std::string(row) + "2", std::string(row) + "3"});
        auto& button = AddControl<platform::PushButton>("button");
        button.SetBounds(10, 340, 80, 22);
    }

    platform::TextField& field() const { return ControlByName<platform::TextField>("field"); }
    platform::TextArea& area() const { return ControlByName<platform::TextArea>("area"); }
    platform::Listbox& list() const { return ControlByName<platform::Listbox>("list"); }
    platform::PushButton& button() const { return ControlByName<platform::PushButton>("button"); }
};

EditWindow& editWindow() { return platform::ImplicitInstance<EditWindow>("EditWindow.EditWindow"); }

QString clipboard() { return QGuiApplication::clipboard()->text(); }

// One bool per row, in row order, for comparison with a vector literal.
std::vector<bool> selectedRows(const platform::Listbox& list)
{
    std::vector<bool> rows;
    for (std::int64_t row = 0; row < list.ListCount(); ++row)
        rows.push_back(list.Selected(row));
    return rows;
}

} // namespace

class EditTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void textField_data();
    void textField();
    void textFieldUndo();
    void textArea_data();
    void textArea();
    void listboxSelectAll();
    void listboxSelectAllInSingleSelection();
    void listboxCopy_data();
    void listboxCopy();
    void listboxTakesNoOtherAction_data();
    void listboxTakesNoOtherAction();
    void listboxKeys();
    void longCellEditor_data();
    void longCellEditor();
    void cellHoldsOneLine_data();
    void cellHoldsOneLine();
    void elsewhereNothing();

private:
    EditWindow* window_ = nullptr;
};

void EditTest::init()
{
    window_ = &editWindow();
    // Focus only takes in an active window, and EditFocused acts on whichever control has the
    // focus.
    QVERIFY(QTest::qWaitForWindowActive(window_->widget()));
    // A known baseline, so each test can tell whether an action wrote to the clipboard.
    QGuiApplication::clipboard()->setText(QStringLiteral("on the clipboard"));
}

void EditTest::cleanup()
{
    platform::closeAllWindows();
    platform::processDeferredDeletes();
}

void EditTest::textField_data()
{
    // The field holds "hello world" with "world" selected, then the action.
    QTest::addColumn<EditAction>("action");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("copied");
    // setSelection(6, 5) selects "world". Cut leaves "hello " and puts "world" on the clipboard,
    // while delete leaves the clipboard alone. When read-only, only copy has an effect.
    QTest::newRow("cut") << EditAction::Cut << false << "hello " << "" << "world";
    QTest::newRow("copy") << EditAction::Copy << false << "hello world" << "world" << "world";
    QTest::newRow("paste over the selection") << EditAction::Paste << false << "hello on the clipboard" << ""
                                              << "on the clipboard";
    QTest::newRow("delete the selection") << EditAction::Clear << false << "hello " << "" << "on the clipboard";
    QTest::newRow("select all") << EditAction::SelectAll << false << "hello world" << "hello world"
                                << "on the clipboard";
    QTest::newRow("read-only: cut copies nothing, removes nothing")
        << EditAction::Cut << true << "hello world" << "world" << "on the clipboard";
    QTest::newRow("read-only: copy") << EditAction::Copy << true << "hello world" << "world" << "world";
    QTest::newRow("read-only: paste") << EditAction::Paste << true << "hello world" << "world" << "on the clipboard";
    QTest::newRow("read-only: delete") << EditAction::Clear << true << "hello world" << "world" << "on the clipboard";
}

void EditTest::textField()
{
    QFETCH(EditAction, action);
    QFETCH(bool, readOnly);
    QFETCH(QString, text);
    QFETCH(QString, selected);
    QFETCH(QString, copied);
    auto* line = static_cast<QLineEdit*>(window_->field().widget());
    window_->field().SetText("hello world");
    window_->field().SetReadOnly(readOnly);
    window_->field().SetFocus();
    line->setSelection(6, 5);

    // True in every row, read-only ones included: the command went to the focused field even when
    // the read-only state made it do nothing.
    QVERIFY(platform::EditFocused(action));
    QCOMPARE(line->text(), text);
    QCOMPARE(line->selectedText(), selected);
    QCOMPARE(clipboard(), copied);
}

void EditTest::textArea_data()
{
    QTest::addColumn<EditAction>("action");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("copied");
    QTest::newRow("cut") << EditAction::Cut << false << "first\n" << "second";
    QTest::newRow("delete the selection") << EditAction::Clear << false << "first\n" << "on the clipboard";
    QTest::newRow("paste") << EditAction::Paste << false << "first\non the clipboard" << "on the clipboard";
    QTest::newRow("read-only: cut") << EditAction::Cut << true << "first\nsecond" << "on the clipboard";
    QTest::newRow("read-only: delete") << EditAction::Clear << true << "first\nsecond" << "on the clipboard";
    QTest::newRow("read-only: copy") << EditAction::Copy << true << "first\nsecond" << "second";
}

void EditTest::textArea()
{
    QFETCH(EditAction, action);
    QFETCH(bool, readOnly);
    QFETCH(QString, text);
    QFETCH(QString, copied);
    auto* edit = static_cast<QPlainTextEdit*>(window_->area().widget());
    window_->area().SetText("first\nsecond");
    window_->area().SetReadOnly(readOnly);
    edit->setFocus();
    QTextCursor cursor = edit->textCursor();
    // "first\n" is 6 characters, so positions 6 to 12 select "second".
    cursor.setPosition(6);
    cursor.setPosition(12, QTextCursor::KeepAnchor);
    edit->setTextCursor(cursor);

    QVERIFY(platform::EditFocused(action));
    QCOMPARE(edit->toPlainText(), text);
    QCOMPARE(clipboard(), copied);
}

// Undo in a field undoes what the user typed there.
void EditTest::textFieldUndo()
{
    auto* line = static_cast<QLineEdit*>(window_->field().widget());
    window_->field().SetText("kept");
    window_->field().SetFocus();
    // Moves the cursor to the end without selecting, so the typed text is appended after "kept".
    line->end(false);
    QTest::keyClicks(line, QStringLiteral(" typed"));
    QCOMPARE(line->text(), QString("kept typed"));
    // A single Undo removes all of " typed" at once.
    QVERIFY(platform::EditFocused(EditAction::Undo));
    QCOMPARE(line->text(), QString("kept"));
}

void EditTest::listboxSelectAll()
{
    platform::Listbox& list = window_->list();
    // One row is selected first, so select all visibly goes from one row to all four.
    list.SetSelected(2, true);
    list.widget()->setFocus();
    QVERIFY(platform::EditFocused(EditAction::SelectAll));
    QCOMPARE(selectedRows(list), (std::vector<bool>{true, true, true, true}));
}

void EditTest::listboxSelectAllInSingleSelection()
{
    platform::Listbox& list = window_->list();
    list.SetSelectionType(0);
    list.SetSelected(2, true);
    list.widget()->setFocus();
    // The result is not checked. Under single selection, row 2 must stay the only row selected.
    platform::EditFocused(EditAction::SelectAll);
    QCOMPARE(selectedRows(list), (std::vector<bool>{false, false, true, false}));
}

void EditTest::listboxCopy_data()
{
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<QList<int>>("columns");
    QTest::addColumn<QString>("copied");
    // Each selected row gives its copy columns joined by tabs and ends with a line feed. With rows
    // {3, 0} and columns {1, 3}, row 0 comes first: "a1\ta3\nd1\td3\n".
    QTest::newRow("one row") << QList<int>{1} << QList<int>{1, 2, 3} << "b1\tb2\tb3\n";
    QTest::newRow("rows top to bottom, whatever the order chosen")
        << QList<int>{3, 0} << QList<int>{1, 3} << "a1\ta3\nd1\td3\n";
    QTest::newRow("columns in the order given") << QList<int>{0} << QList<int>{3, 0} << "a3\ta\n";
    // Column 9 lies past the last column (3), so it gives an empty field after the tab.
    QTest::newRow("a column past the last gives an empty field") << QList<int>{2} << QList<int>{1, 9} << "c1\t\n";
    // No copy columns, or no selected row, leaves the clipboard unchanged, yet EditFocused still
    // returns true.
    QTest::newRow("no copy columns: the clipboard stays") << QList<int>{1} << QList<int>{} << "on the clipboard";
    QTest::newRow("no row selected: the clipboard stays") << QList<int>{} << QList<int>{1, 2} << "on the clipboard";
}

void EditTest::listboxCopy()
{
    QFETCH(QList<int>, selected);
    QFETCH(QList<int>, columns);
    QFETCH(QString, copied);
    platform::Listbox& list = window_->list();
    list.SetCopyColumns(std::vector<std::int64_t>(columns.begin(), columns.end()));
    for (int row : selected)
        list.SetSelected(row, true);
    list.widget()->setFocus();
    QVERIFY(platform::EditFocused(EditAction::Copy));
    QCOMPARE(clipboard(), copied);
}

void EditTest::listboxTakesNoOtherAction_data()
{
    QTest::addColumn<EditAction>("action");
    QTest::newRow("undo") << EditAction::Undo;
    QTest::newRow("cut") << EditAction::Cut;
    QTest::newRow("paste") << EditAction::Paste;
    QTest::newRow("delete") << EditAction::Clear;
}

void EditTest::listboxTakesNoOtherAction()
{
    QFETCH(EditAction, action);
    platform::Listbox& list = window_->list();
    list.SetCopyColumns({1, 2});
    list.SetSelected(1, true);
    list.widget()->setFocus();
    // Undo, cut, paste and delete are refused. The rows, the cells and the clipboard all stay as
    // they were.
    QVERIFY(!platform::EditFocused(action));
    QCOMPARE(list.ListCount(), std::int64_t(4));
    QCOMPARE(list.Cell(1, 1), std::string("b1"));
    QCOMPARE(clipboard(), QString("on the clipboard"));
}

// The keys do on the list box what the menu items do, also in a window without a menu bar.
void EditTest::listboxKeys()
{
    platform::Listbox& list = window_->list();
    list.SetCopyColumns({0, 2});
    list.widget()->setFocus();
    QTest::keyClick(list.widget(), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(selectedRows(list), (std::vector<bool>{true, true, true, true}));
    QTest::keyClick(list.widget(), Qt::Key_C, Qt::ControlModifier);
    // Ctrl+A selected all four rows, and the copy columns {0, 2} give each row's first and third
    // cells.
    QCOMPARE(clipboard(), QString("a\ta2\nb\tb2\nc\tc2\nd\td2\n"));
    // Neither key opened a cell editor.
    QVERIFY(!list.editorWidget());
}

void EditTest::longCellEditor_data()
{
    // A cell too long to edit as it is opens as a preview of its start, all selected; the menu
    // and the keys act on the whole text all the same.
    QTest::addColumn<EditAction>("action");
    QTest::addColumn<bool>("byKey");
    QTest::addColumn<bool>("copiedWhole");
    QTest::addColumn<QString>("cell"); // after the edit ends; "whole" for the text unchanged
    QTest::newRow("Copy") << EditAction::Copy << false << true << "whole";
    QTest::newRow("Ctrl+C") << EditAction::Copy << true << true << "whole";
    QTest::newRow("Cut") << EditAction::Cut << false << true << "";
    QTest::newRow("Paste") << EditAction::Paste << false << false << "on the clipboard";
    QTest::newRow("Delete") << EditAction::Clear << false << false << "";
}

void EditTest::longCellEditor()
{
    QFETCH(EditAction, action);
    QFETCH(bool, byKey);
    QFETCH(bool, copiedWhole);
    QFETCH(QString, cell);
    platform::Listbox& list = window_->list();
    // 150,000 sevens, a tab and 50,000 eights: 200,001 characters. Copy and Cut must put all of it
    // on the clipboard, tab included.
    const std::string whole = std::string(150'000, '7') + "\t" + std::string(50'000, '8');
    list.SetCell(1, 2, whole);
    list.EditCell(1, 2);
    QWidget* editor = list.editorWidget();
    QVERIFY(editor);
    editor->setFocus();

    if (byKey)
        QTest::keyClick(editor, Qt::Key_C, Qt::ControlModifier);
    else
        QVERIFY(platform::EditFocused(action));
    // Ends the edit and writes the editor's result into the cell. After Copy the cell must keep
    // the whole text, not the preview.
    list.CommitEdit();

    QCOMPARE(clipboard().toStdString() == whole, copiedWhole);
    if (!copiedWhole)
        QCOMPARE(clipboard(), QStringLiteral("on the clipboard"));
    QCOMPARE(list.Cell(1, 2), cell == "whole" ? whole : cell.toStdString());
}

// How the text reaches the cell editor. It is stored as an int in the data columns, so it needs no
// metatype.
enum class Entry { EditPaste, CtrlV, Typed };

void EditTest::cellHoldsOneLine_data()
{
    // Text that reaches a cell editor, opened with the cell's text all selected, and what the cell
    // holds once the edit ends: every tab, CR and LF a space.
    QTest::addColumn<int>("entry");
    QTest::addColumn<bool>("longCell"); // the cell opens as a preview of its start
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("cell");
    QTest::newRow("two spreadsheet cells, Edit > Paste") << int(Entry::EditPaste) << false << "12\t34" << "12 34";
    QTest::newRow("two spreadsheet cells, Ctrl+V") << int(Entry::CtrlV) << false << "12\t34" << "12 34";
    // Each tab, CR and LF becomes one space. So each CR LF pair gives two spaces: "12 34  56 78
    // ".
    QTest::newRow("two spreadsheet rows") << int(Entry::EditPaste) << false << "12\t34\r\n56\t78\r\n"
                                          << "12 34  56 78  ";
    QTest::newRow("CR and LF line ends") << int(Entry::CtrlV) << false << "a\rb\nc" << "a b c";
    QTest::newRow("pasted over a long cell") << int(Entry::EditPaste) << true << "12\t34" << "12 34";
    QTest::newRow("typed") << int(Entry::Typed) << false << "1\t2\n" << "1 2 ";
}

// Kept, a tab or line break would split the cell wherever its row is written as tab-separated
// text, and the file would read back as other points.
void EditTest::cellHoldsOneLine()
{
    QFETCH(int, entry);
    QFETCH(bool, longCell);
    QFETCH(QString, text);
    QFETCH(QString, cell);
    platform::Listbox& list = window_->list();
    // 150,000 sevens open as a preview. Since the editor opens with everything selected, the paste
    // replaces the whole long text.
    list.SetCell(1, 2, longCell ? std::string(150'000, '7') : std::string("b2"));

    if (Entry(entry) == Entry::Typed) {
        platform::testing::typeIntoCell(list, 1, 2, text.toStdString());
    } else {
        // Replaces init's baseline, so the paste brings in this row's text.
        QGuiApplication::clipboard()->setText(text);
        list.EditCell(1, 2);
        QWidget* editor = list.editorWidget();
        QVERIFY(editor);
        editor->setFocus();
        if (Entry(entry) == Entry::CtrlV)
            QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        else
            QVERIFY(platform::EditFocused(EditAction::Paste));
        list.CommitEdit();
    }

    QCOMPARE(QString::fromStdString(list.Cell(1, 2)), cell);
}

void EditTest::elsewhereNothing()
{
    // Focus is on the button, so no edit command has a target. Each returns false and the
    // clipboard keeps the baseline.
    window_->button().widget()->setFocus();
    QVERIFY(window_->button().widget()->hasFocus());
    for (EditAction action : {EditAction::Undo, EditAction::Cut, EditAction::Copy, EditAction::Paste,
                              EditAction::Clear, EditAction::SelectAll})
        QVERIFY(!platform::EditFocused(action));
    QCOMPARE(clipboard(), QString("on the clipboard"));
}

QTEST_MAIN(EditTest)
#include "tst_edit.moc"
