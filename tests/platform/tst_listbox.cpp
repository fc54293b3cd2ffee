// The list box: what reaches the program's handlers (and what must not), the compact cell store
// against a plain reference, selection, the model contract, and the painted stripes.

#include "platform/Graphics.h"
#include "platform/Keyboard.h"
#include "platform/Listbox.h"
#include "platform/Testing.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QImage>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>

#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

using platform::Listbox;

namespace {

// The key strings that CellKeyDown receives for Tab and Return; handlers compare their key against
// these.
constexpr const char* Tab = "\t";
constexpr const char* Return = "\r";

// A list box shaped like the program's data table: check-box column 0, editable columns 1 to 5.
void makeDataTable(Listbox& listbox, int rows)
{
    listbox.SetColumnCount(6);
    listbox.ColumnType(0, Listbox::TypeCheckbox);
    for (int column = 1; column < 6; ++column)
        listbox.ColumnType(column, Listbox::TypeEditable);
    // Only column 0 gets text, its label: row 0 holds "1", row 1 holds "2", and every other cell
    // starts empty.
    for (int row = 0; row < rows; ++row)
        listbox.AddRow({std::to_string(row + 1)});
}

// Returns null when EditCell opened no editor, or when the editor is not a QLineEdit; callers
// check with QVERIFY.
QLineEdit* openEditor(Listbox& listbox, std::int64_t row, std::int64_t column)
{
    listbox.EditCell(row, column);
    return qobject_cast<QLineEdit*>(listbox.editorWidget());
}

// The row and column of one CellTextChange call; the defaulted == lets vectors of them be
// compared.
struct Change {
    std::int64_t row, column;
    bool operator==(const Change&) const = default;
};

} // namespace

class TestListbox : public QObject {
    Q_OBJECT

private slots:
    void userEditRaisesCellTextChangeOnce_data();
    void userEditRaisesCellTextChangeOnce();
    void writesFromCodeNeverRaiseCellTextChange();
    void userTogglesCheckBox();
    void userTypesIntoTheTable();
    void cellKeyDownGetsWalkKeysAfterTheCommit_data();
    void cellKeyDownGetsWalkKeysAfterTheCommit();
    void cellKeyDownResultDecidesWhatMoves_data();
    void cellKeyDownResultDecidesWhatMoves();
    void rowsAndMultipleSelection();
    void singleSelectionKeepsOneRow();
    void columnCountKeepsTypesAndForgetsDroppedCells();
    void outOfRangeAccessIsSafe_data();
    void outOfRangeAccessIsSafe();
    void cellStoreMatchesReference();
    void modelKeepsItsContract();
    void columnWidths_data();
    void columnWidths();
    void backgroundPaintIsUnderTextAndHighlight();
    void outlivesItsWidget();

    void longCellShowsItsStart_data();
    void longCellShowsItsStart();
    void editorTakesTheWholeText_data();
    void editorTakesTheWholeText();
    void cutCellShowsToolTip_data();
    void cutCellShowsToolTip();
};

// --- What reaches CellTextChange ----------------------------------------------------------------

enum class Leave { TypeIntoCell, CommitEdit, ClickOtherCell, Escape };

void TestListbox::userEditRaisesCellTextChangeOnce_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("leave");
    QTest::addColumn<int>("changes");
    QTest::addColumn<QString>("after");

    QTest::newRow("typed, new text") << "1" << "-74" << int(Leave::TypeIntoCell) << 1 << "-74";
    // Committing the same text that was already there raises nothing.
    QTest::newRow("typed, same text") << "40.7" << "40.7" << int(Leave::TypeIntoCell) << 0 << "40.7";
    QTest::newRow("typed, cleared") << "40.7" << "" << int(Leave::TypeIntoCell) << 1 << "";
    // Includes a character outside 16 bits, so the text must survive the round trip through
    // std::string and QString intact.
    QTest::newRow("typed, non-ASCII") << "" << QString::fromUtf8("Zürich ✓ 𝄞") << int(Leave::TypeIntoCell) << 1
                                      << QString::fromUtf8("Zürich ✓ 𝄞");
    QTest::newRow("editor left") << "a" << "b" << int(Leave::CommitEdit) << 1 << "b";
    QTest::newRow("other cell clicked") << "a" << "b" << int(Leave::ClickOtherCell) << 1 << "b";
    // Escape closes the editor without writing: the cell keeps "a" and nothing is raised.
    QTest::newRow("Escape reverts") << "a" << "b" << int(Leave::Escape) << 0 << "a";
}

void TestListbox::userEditRaisesCellTextChangeOnce()
{
    QFETCH(QString, before);
    QFETCH(QString, typed);
    QFETCH(int, leave);
    QFETCH(int, changes);
    QFETCH(QString, after);

    Listbox listbox;
    makeDataTable(listbox, 2);
    // The starting text is written from code before any handler is bound.
    listbox.SetCell(1, 2, before.toStdString());
    std::vector<Change> seen;
    listbox.CellTextChange = [&](Listbox&, std::int64_t row, std::int64_t column) { seen.push_back({row, column}); };

    switch (Leave(leave)) {
    case Leave::TypeIntoCell:
        platform::testing::typeIntoCell(listbox, 1, 2, typed.toStdString());
        break;
    case Leave::CommitEdit:
    case Leave::ClickOtherCell:
    case Leave::Escape: {
        QLineEdit* editor = openEditor(listbox, 1, 2);
        QVERIFY(editor);
        editor->setText(typed);
        if (Leave(leave) == Leave::CommitEdit)
            listbox.CommitEdit();
        else if (Leave(leave) == Leave::ClickOtherCell)
            listbox.view()->setCurrentIndex(listbox.model()->index(0, 4));
        else
            QTest::keyClick(editor, Qt::Key_Escape);
        break;
    }
    }

    QCOMPARE(seen.size(), std::size_t(changes));
    if (changes)
        QVERIFY(seen.front() == (Change{1, 2}));
    QCOMPARE(QString::fromStdString(listbox.Cell(1, 2)), after);
    std::int64_t row = -1, column = -1;
    // However the editor was left, no editor is open afterwards.
    QVERIFY(!listbox.EditedCell(row, column));
}

void TestListbox::writesFromCodeNeverRaiseCellTextChange()
{
    Listbox listbox;
    makeDataTable(listbox, 3);
    int changes = 0;
    listbox.CellTextChange = [&](Listbox&, std::int64_t, std::int64_t) { ++changes; };

    // SetCell, AddRow and writes inside a Batch all come from code, so none of them is counted.
    listbox.SetCell(0, 1, "1.5");
    listbox.AddRow({"4", "-74", "40.7"});
    {
        Listbox::Batch batch(listbox);
        listbox.SetCell(1, 3, "18");
        listbox.AddRow();
    }
    // A handler converting the row writes the other cells while the user's edit is being raised.
    listbox.CellTextChange = [&](Listbox& l, std::int64_t row, std::int64_t) {
        ++changes;
        l.SetCell(row, 4, "583959.37");
        l.SetCell(row, 5, "4507350.99");
    };
    platform::testing::typeIntoCell(listbox, 2, 1, "151.2");
    // A write to the cell being edited is not the user's either.
    openEditor(listbox, 2, 2);
    listbox.SetCell(2, 2, "-33.9");
    listbox.CommitEdit();

    // Only the typed "151.2" was counted.
    QCOMPARE(changes, 1);
    QCOMPARE(listbox.Cell(2, 4), std::string("583959.37"));
    QCOMPARE(listbox.Cell(2, 2), std::string("-33.9"));
    // Row 3 is the row added with {"4", "-74", "40.7"}, whose column 2 is untouched.
    QCOMPARE(listbox.Cell(3, 2), std::string("40.7"));
}

void TestListbox::userTogglesCheckBox()
{
    Listbox listbox;
    makeDataTable(listbox, 2);
    listbox.SetCellState(1, 0, 1);
    int changes = 0;
    listbox.CellTextChange = [&](Listbox&, std::int64_t, std::int64_t) { ++changes; };
    listbox.widget()->show();
    QVERIFY(QTest::qWaitForWindowExposed(listbox.widget()));
    QTableView* view = listbox.view();
    view->setFocus();

    // Space on the current cell toggles its check box, as a click on it does.
    view->setCurrentIndex(listbox.model()->index(1, 0));
    // The first Space clears row 1's box (1 to 0), and the second sets it again.
    QTest::keyClick(view, Qt::Key_Space);
    QCOMPARE(listbox.CellState(1, 0), 0);
    QTest::keyClick(view, Qt::Key_Space);
    QCOMPARE(listbox.CellState(1, 0), 1);
    QCOMPARE(listbox.CellState(0, 0), 0);
    QCOMPARE(listbox.Cell(1, 0), std::string("2")); // the label beside the box stays
    QCOMPARE(changes, 0);

    // State 1 appears in the model's CheckStateRole as Qt::Checked.
    QCOMPARE(listbox.model()->index(1, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QVERIFY(!listbox.model()->index(1, 1).data(Qt::CheckStateRole).isValid()); // no box in a text column
}

// The real keyboard path: a key on an editable cell opens the editor and is its first character.
void TestListbox::userTypesIntoTheTable()
{
    Listbox listbox;
    makeDataTable(listbox, 2);
    listbox.SetCell(0, 1, "old");
    std::vector<std::string> keys;
    std::vector<Change> changes;
    listbox.CellKeyDown = [&](Listbox&, std::int64_t, std::int64_t, const std::string& key) {
        keys.push_back(key);
        return false;
    };
    listbox.CellTextChange = [&](Listbox&, std::int64_t row, std::int64_t column) { changes.push_back({row, column}); };
    listbox.widget()->show();
    listbox.widget()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(listbox.widget()));
    QTableView* view = listbox.view();
    view->setFocus();
    view->setCurrentIndex(listbox.model()->index(0, 1));

    // The key typed on a cell that is not being edited opens the editor, and CellKeyDown sees it
    // as well.
    QTest::keyClick(view, Qt::Key_4, Qt::NoModifier);
    QWidget* editor = listbox.editorWidget();
    QVERIFY(editor);
    QCOMPARE(QApplication::focusWidget(), editor);
    QTest::keyClick(editor, Qt::Key_2);
    QTest::keyClick(editor, Qt::Key_Tab);

    // The handler returned false for every key, so each went on: "4" and "2" were typed, and Tab
    // committed "42" and raised exactly one change.
    QCOMPARE(keys, (std::vector<std::string>{"4", "2", Tab}));
    QVERIFY((changes == std::vector<Change>{{0, 1}}));
    QCOMPARE(listbox.Cell(0, 1), std::string("42"));
}

// --- What reaches CellKeyDown -------------------------------------------------------------------

void TestListbox::cellKeyDownGetsWalkKeysAfterTheCommit_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("shift");

    QTest::newRow("Tab") << Tab << false;
    QTest::newRow("Shift-Tab") << Tab << true;
    QTest::newRow("Return") << Return << false;
}

void TestListbox::cellKeyDownGetsWalkKeysAfterTheCommit()
{
    QFETCH(QString, key);
    QFETCH(bool, shift);

    Listbox listbox;
    makeDataTable(listbox, 2);
    int changes = 0;
    listbox.CellTextChange = [&](Listbox&, std::int64_t, std::int64_t) { ++changes; };
    // A snapshot taken by the handler. Its defaults are the opposite of the expected values (-1
    // and true), so a handler that never ran fails the checks.
    struct Seen {
        std::int64_t row = -1, column = -1;
        std::string key;
        bool shift = false;
        int changesBefore = -1;
        std::string cellText;
        bool editorOpen = true;
    } seen;
    int calls = 0;
    listbox.CellKeyDown = [&](Listbox& l, std::int64_t row, std::int64_t column, const std::string& k) {
        ++calls;
        std::int64_t r = 0, c = 0;
        // Each call overwrites `seen`, so after both presses it holds the walk key's call;
        // AsyncShiftKey reports the Shift passed to pressKeyInCell.
        seen = {row, column, k, platform::Keyboard::AsyncShiftKey(), changes, l.Cell(row, column), l.EditedCell(r, c)};
        return false;
    };

    // "7" is typed into 1,2 and leaves the editor open; the walk key follows.
    platform::testing::pressKeyInCell(listbox, 1, 2, "7");
    platform::testing::pressKeyInCell(listbox, 1, 2, key.toStdString(), shift);

    QCOMPARE(calls, 2); // "7", then the walk key
    QCOMPARE(seen.row, 1);
    QCOMPARE(seen.column, 2);
    QCOMPARE(QString::fromStdString(seen.key), key);
    QCOMPARE(seen.shift, shift);
    // By the time CellKeyDown gets the walk key, the edit was already committed ("7") and raised,
    // and the editor was closed.
    QCOMPARE(seen.changesBefore, 1);
    QCOMPARE(seen.cellText, std::string("7"));
    QVERIFY(!seen.editorOpen);
    // The Shift override reads -1 again once the press is over.
    QCOMPARE(platform::Keyboard::detail::shiftOverride(), -1); // Shift released again
}

void TestListbox::cellKeyDownResultDecidesWhatMoves_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("handled");
    QTest::addColumn<int>("editedColumn"); // -1: no editor open afterwards
    QTest::addColumn<QString>("cellText");

    // The handler opens the next cell when it takes the key.
    QTest::newRow("Tab handled") << Tab << true << 3 << "5";
    QTest::newRow("Tab not handled") << Tab << false << -1 << "5";
    QTest::newRow("Return handled") << Return << true << 3 << "5";
    QTest::newRow("Return not handled") << Return << false << -1 << "5";
    // A handled letter is swallowed and the editor stays on column 2 holding "5"; an unhandled
    // letter is typed, giving "5x".
    QTest::newRow("letter handled") << "x" << true << 2 << "5";
    QTest::newRow("letter not handled") << "x" << false << 2 << "5x";
}

void TestListbox::cellKeyDownResultDecidesWhatMoves()
{
    QFETCH(QString, key);
    QFETCH(bool, handled);
    QFETCH(int, editedColumn);
    QFETCH(QString, cellText);

    Listbox listbox;
    makeDataTable(listbox, 2);
    listbox.CellKeyDown = [&](Listbox& l, std::int64_t row, std::int64_t column, const std::string& k) {
        if (k == "5")
            return false;
        if (handled && (k == Tab || k == Return))
            l.EditCell(row, column + 1);
        return handled;
    };

    platform::testing::pressKeyInCell(listbox, 0, 2, "5");
    platform::testing::pressKeyInCell(listbox, 0, 2, key.toStdString());
    listbox.CellKeyDown = nullptr;

    std::int64_t row = -1, column = -1;
    const bool open = listbox.EditedCell(row, column);
    QCOMPARE(open ? int(column) : -1, editedColumn);
    if (open) {
        QCOMPARE(row, 0);
        // Committing the editor that is still open makes Cell(0,2) read the typed text.
        listbox.CommitEdit();
    }
    QCOMPARE(QString::fromStdString(listbox.Cell(0, 2)), cellText);
    // Nothing but the handler moves the current cell.
    QCOMPARE(listbox.view()->currentIndex().column(), editedColumn == 3 ? 3 : 2);
}

// --- Rows, selection, columns -------------------------------------------------------------------

void TestListbox::rowsAndMultipleSelection()
{
    Listbox listbox;
    makeDataTable(listbox, 4);
    // Type 1 lets several rows be selected at once, as rows 0 and 2 are here.
    listbox.SetSelectionType(1);
    listbox.SetSelected(0, true);
    listbox.SetSelected(2, true);
    QVERIFY(listbox.Selected(0) && !listbox.Selected(1) && listbox.Selected(2) && !listbox.Selected(3));

    // The "delete row" pattern: bottom up, every selected row.
    for (std::int64_t row = listbox.ListCount() - 1; row >= 0; --row)
        if (listbox.Selected(row))
            listbox.RemoveRow(row);
    // Rows 1 and 3 are left, with labels "2" and "4", and the selection went with the removed
    // rows.
    QCOMPARE(listbox.ListCount(), 2);
    QCOMPARE(listbox.Cell(0, 0), std::string("2"));
    QCOMPARE(listbox.Cell(1, 0), std::string("4"));
    QVERIFY(!listbox.Selected(0) && !listbox.Selected(1));

    listbox.AddRow();
    QCOMPARE(listbox.ListCount(), 3);
    QCOMPARE(listbox.Cell(2, 0), std::string());
    QCOMPARE(listbox.CellState(2, 0), 0);
    // Seven texts for six columns: the seventh is dropped and column 5 gets "f".
    listbox.AddRow(std::vector<std::string>{"a", "b", "c", "d", "e", "f", "past the last column"});
    QCOMPARE(listbox.Cell(3, 5), std::string("f"));
    listbox.SetSelected(3, true);
    listbox.SetSelected(3, false);
    QVERIFY(!listbox.Selected(3));

    // DeleteAllRows removes only the rows; the column count and column types stay.
    listbox.DeleteAllRows();
    QCOMPARE(listbox.ListCount(), 0);
    QCOMPARE(listbox.ColumnCount(), 6);
    QCOMPARE(listbox.ColumnType(0), Listbox::TypeCheckbox);
}

void TestListbox::singleSelectionKeepsOneRow()
{
    Listbox listbox;
    makeDataTable(listbox, 3);
    // With the default selection type, selecting row 2 drops row 0.
    listbox.SetSelected(0, true);
    listbox.SetSelected(2, true);
    QVERIFY(!listbox.Selected(0) && listbox.Selected(2));
}

void TestListbox::columnCountKeepsTypesAndForgetsDroppedCells()
{
    Listbox listbox;
    makeDataTable(listbox, 1);
    listbox.SetCell(0, 5, "dropped");
    listbox.SetCellState(0, 4, 1);
    listbox.Heading(0, "Row");

    // Shrinking to 3 columns drops the cells and types of columns 3 to 5; growing again brings
    // them back empty and of TypeDefault, while the types of columns 0 and 1 and the heading
    // remain.
    listbox.SetColumnCount(3);
    QCOMPARE(listbox.Cell(0, 5), std::string());
    listbox.SetColumnCount(66);
    QCOMPARE(listbox.ColumnCount(), 66);
    QCOMPARE(listbox.ColumnType(0), Listbox::TypeCheckbox);
    QCOMPARE(listbox.ColumnType(1), Listbox::TypeEditable);
    QCOMPARE(listbox.ColumnType(5), Listbox::TypeDefault);
    QCOMPARE(listbox.Heading(0), std::string("Row"));
    QCOMPARE(listbox.Cell(0, 0), std::string("1"));
    QCOMPARE(listbox.Cell(0, 5), std::string()); // not revived by growing again
    QCOMPARE(listbox.CellState(0, 4), 0);
    // The view's header follows the new count.
    QCOMPARE(listbox.view()->horizontalHeader()->count(), 66);
}

void TestListbox::outOfRangeAccessIsSafe_data()
{
    QTest::addColumn<qint64>("badRow");    // of 2 rows
    QTest::addColumn<qint64>("badColumn"); // of 6 columns

    QTest::newRow("-1") << qint64(-1) << qint64(-1);
    QTest::newRow("one past the last") << qint64(2) << qint64(6);
    // 2^32 + 1 would become 1, a valid index, if narrowed to 32 bits, so this row shows that
    // indexes are not narrowed.
    QTest::newRow("1 once cut to an int") << (qint64(1) << 32) + 1 << (qint64(1) << 32) + 1;
    QTest::newRow("64-bit extremes") << std::numeric_limits<qint64>::min() << std::numeric_limits<qint64>::max();
}

void TestListbox::outOfRangeAccessIsSafe()
{
    QFETCH(qint64, badRow);
    QFETCH(qint64, badColumn);

    Listbox listbox;
    makeDataTable(listbox, 2);
    int events = 0;
    listbox.CellTextChange = [&](Listbox&, std::int64_t, std::int64_t) { ++events; };
    // A bad row alone, a bad column alone, and both together.
    const std::pair<qint64, qint64> cells[] = {{badRow, 1}, {0, badColumn}, {badRow, badColumn}};
    // Typing where no editor can open is a mistake of the test, reported once per call.
    int seamFailures = 0;
    // Counts the reports from typeIntoCell and pressKeyInCell when no editor can open: 3 cells
    // times 2 calls gives the 6 checked below.
    platform::testing::setFailureHandler([&](const std::string&) { ++seamFailures; });

    for (const auto& [row, column] : cells) {
        listbox.SetCell(row, column, "x");
        listbox.SetCellState(row, column, 1);
        listbox.CellType(row, column, Listbox::TypeCheckbox);
        listbox.EditCell(row, column);
        platform::testing::typeIntoCell(listbox, row, column, "x");
        platform::testing::pressKeyInCell(listbox, row, column, Tab);
        // Reading a bad cell gives an empty text, state 0 and TypeDefault.
        QCOMPARE(listbox.Cell(row, column), std::string());
        QCOMPARE(listbox.CellState(row, column), 0);
        QCOMPARE(listbox.CellType(row, column), Listbox::TypeDefault);
    }
    platform::testing::setFailureHandler(nullptr);
    QCOMPARE(seamFailures, 6);
    listbox.ColumnType(badColumn, Listbox::TypeNormal);
    listbox.Heading(badColumn, "x");
    listbox.HeaderType(badColumn, 1);
    listbox.SetSelected(badRow, true);
    listbox.RemoveRow(badRow);
    // A column count of -1 or MaxColumns + 1 is ignored, so the count stays at 6.
    listbox.SetColumnCount(-1);
    listbox.SetColumnCount(Listbox::MaxColumns + 1);

    QCOMPARE(listbox.ColumnType(badColumn), Listbox::TypeDefault);
    QCOMPARE(listbox.Heading(badColumn), std::string());
    QCOMPARE(listbox.HeaderType(badColumn), 0);
    QVERIFY(!listbox.Selected(badRow));
    QCOMPARE(listbox.ListCount(), 2);
    QCOMPARE(listbox.ColumnCount(), 6);
    std::int64_t r = 0, c = 0;
    QVERIFY(!listbox.EditedCell(r, c));
    QCOMPARE(events, 0);
    // Nothing landed in a cell that is in range either.
    for (int row = 0; row < 2; ++row) {
        QVERIFY(!listbox.Selected(row));
        for (int column = 1; column < 6; ++column) {
            QCOMPARE(listbox.Cell(row, column), std::string());
            QCOMPARE(listbox.CellState(row, column), 0);
            QCOMPARE(listbox.CellType(row, column), Listbox::TypeDefault);
            QCOMPARE(listbox.ColumnType(column), Listbox::TypeEditable);
            QCOMPARE(listbox.Heading(column), std::string());
        }
    }
}

// The compact per-row store against a plain table, through random writes that cross the
// store's boundaries: empty and trailing cells, lengths around 127/128 and 16383/16384 bytes,
// attributes beyond the last text, shrinking and growing the column count.
void TestListbox::cellStoreMatchesReference()
{
    // The plain reference for one cell, kept alongside the list box.
    struct Cell {
        std::string text;
        int state = 0, type = 0;
    };
    std::vector<std::vector<Cell>> reference;
    int columns = 8;
    Listbox listbox;
    listbox.SetColumnCount(columns);

    // A fixed seed makes the whole sequence, and any failing step, repeat on every run.
    std::mt19937 random(20240611);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    // New rows draw from the first five lengths and SetCell draws from all ten; 0 appears twice so
    // empty cells come up more often.
    const std::size_t lengths[] = {0, 0, 1, 5, 127, 128, 129, 300, 16383, 16384};
    const auto textOf = [&](std::size_t length) {
        std::string text(length, 'a');
        for (char& ch : text)
            ch = static_cast<char>('a' + pick(26));
        return text;
    };

    // The first cell that differs, or "" when the list box holds the reference.
    const auto difference = [&]() -> std::string {
        if (listbox.ListCount() != std::int64_t(reference.size()))
            return "row count";
        for (std::size_t row = 0; row < reference.size(); ++row)
            for (int column = 0; column < columns; ++column) {
                const Cell& cell = reference[row][std::size_t(column)];
                const auto r = std::int64_t(row);
                if (listbox.Cell(r, column) != cell.text || listbox.CellState(r, column) != cell.state ||
                    listbox.CellType(r, column) != cell.type)
                    return "cell " + std::to_string(row) + "," + std::to_string(column);
            }
        return {};
    };

    for (int step = 0; step < 3000; ++step) {
        const int op = pick(100);
        // A row is also added whenever the reference is empty, because the later picks take a
        // value modulo the row count and need at least one row.
        if ((op < 8 && reference.size() < 30) || reference.empty()) {
            std::vector<std::string> cells;
            // Up to columns + 2 texts are added, more than the columns, so surplus texts get
            // dropped; the reference keeps only the first `columns`.
            for (int k = pick(columns + 3); k > 0; --k)
                cells.push_back(textOf(lengths[pick(5)]));
            listbox.AddRow(cells);
            reference.emplace_back(static_cast<std::size_t>(columns));
            for (std::size_t k = 0; k < cells.size() && k < std::size_t(columns); ++k)
                reference.back()[k].text = cells[k];
        } else if (op < 11) {
            const int row = pick(int(reference.size()));
            listbox.RemoveRow(row);
            reference.erase(reference.begin() + row);
        } else if (op < 13) {
            // Between 1 and 10 columns. The resize keeps the reference in step: dropped cells are
            // lost and new ones start default.
            columns = 1 + pick(10);
            listbox.SetColumnCount(columns);
            for (auto& row : reference)
                row.resize(static_cast<std::size_t>(columns));
        } else {
            const int row = pick(int(reference.size())), column = pick(columns);
            Cell& cell = reference[std::size_t(row)][std::size_t(column)];
            if (op < 75) {
                cell.text = textOf(lengths[pick(10)]);
                listbox.SetCell(row, column, cell.text);
            } else if (op < 90) {
                cell.state = pick(2);
                listbox.SetCellState(row, column, cell.state);
            } else {
                cell.type = pick(4);
                listbox.CellType(row, column, cell.type);
            }
        }
        // The store is compared every 25 steps and once at the end; a failure names the step and
        // the first differing cell.
        if (step % 25 == 0) {
            const std::string where = difference();
            QVERIFY2(where.empty(), ("step " + std::to_string(step) + ": " + where).c_str());
        }
    }
    QCOMPARE(difference(), std::string());
}

void TestListbox::modelKeepsItsContract()
{
    Listbox listbox;
    // The tester is attached before any change, so it checks every signal the model sends during
    // the calls that follow.
    QAbstractItemModelTester tester(listbox.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    makeDataTable(listbox, 3);
    listbox.Heading(1, "Longitude");
    listbox.SetCell(1, 1, "-74");
    listbox.SetCellState(1, 0, 1);
    listbox.CellType(2, 1, Listbox::TypeNormal);
    listbox.RemoveRow(0);
    {
        Listbox::Batch batch(listbox);
        for (int row = 0; row < 100; ++row)
            listbox.AddRow({"n", "1", "2"});
        listbox.SetCell(50, 2, "x");
        listbox.RemoveRow(3);
        listbox.SetColumnCount(8);
    }
    {
        Listbox::Batch batch(listbox);
        listbox.SetCell(10, 1, "y");
        listbox.SetCell(90, 4, "z");
    }
    // The column count is shrunk and then grown outside a batch.
    listbox.SetColumnCount(2);
    listbox.SetColumnCount(5);
    listbox.ColumnType(1, Listbox::TypeCheckbox);
    platform::testing::typeIntoCell(listbox, 4, 2, "typed");
    listbox.DeleteAllRows();
    listbox.AddRow();
    QCOMPARE(listbox.ListCount(), 1);
}

void TestListbox::columnWidths_data()
{
    QTest::addColumn<QString>("widths");
    QTest::addColumn<QList<int>>("fixed"); // per column: its width, or -1 when it shares the rest

    QTest::newRow("one per column") << "60,80,90" << QList<int>{60, 80, 90};
    QTest::newRow("more widths than columns") << "60,80,80,80,80,80,80" << QList<int>{60, 80, 80};
    QTest::newRow("fewer widths than columns") << "60" << QList<int>{60, -1, -1};
    QTest::newRow("none") << "" << QList<int>{-1, -1, -1};
    // Blanks around a number are ignored; empty and non-numeric entries leave their column without
    // a width.
    QTest::newRow("blanks and junk") << " 70 ,, x" << QList<int>{70, -1, -1};
    // The negative and the overflowing widths are dropped like junk, while 40 is kept for column
    // 2.
    QTest::newRow("negative, overflowing") << "-5,99999999999,40" << QList<int>{-1, -1, 40};
}

void TestListbox::columnWidths()
{
    QFETCH(QString, widths);
    QFETCH(QList<int>, fixed);

    Listbox listbox;
    listbox.SetColumnCount(3);
    listbox.SetBounds(0, 0, 600, 200);
    listbox.ColumnWidths(widths.toStdString());
    listbox.widget()->show();
    QVERIFY(QTest::qWaitForWindowExposed(listbox.widget()));

    QHeaderView* heading = listbox.view()->horizontalHeader();
    int taken = 0, sharing = 0;
    for (int column = 0; column < 3; ++column) {
        if (fixed[column] >= 0) {
            QCOMPARE(heading->sectionSize(column), fixed[column]);
            taken += fixed[column];
        } else {
            ++sharing;
        }
    }
    // For example, with "60" and a viewport W pixels wide, columns 1 and 2 each get (W - 60) / 2,
    // allowing 1 pixel of rounding.
    for (int column = 0; column < 3; ++column)
        if (fixed[column] < 0) // the columns without a width share the viewport's rest
            QVERIFY(qAbs(heading->sectionSize(column) - (listbox.view()->viewport()->width() - taken) / sharing) <= 1);
}

// --- Painting -----------------------------------------------------------------------------------

void TestListbox::backgroundPaintIsUnderTextAndHighlight()
{
    constexpr platform::Color even = 0xF3F6FA, odd = 0xD0E0C0;
    Listbox listbox;
    makeDataTable(listbox, 4);
    listbox.SetCell(0, 1, "text over the stripe");
    listbox.SetBounds(0, 0, 600, 200);
    int calls = 0;
    // Fills each cell with its row's stripe and returns false; the checks below show the text is
    // still drawn over the fill.
    listbox.CellBackgroundPaint = [&](Listbox&, platform::Graphics& g, std::int64_t row, std::int64_t) {
        ++calls;
        g.SetForeColor(row % 2 == 0 ? even : odd);
        g.FillRect(0, 0, g.Width(), g.Height());
        return false;
    };
    listbox.SetSelected(3, true);
    listbox.widget()->show();
    QVERIFY(QTest::qWaitForWindowExposed(listbox.widget()));

    QTableView* view = listbox.view();
    const QImage image = view->viewport()->grab().toImage();
    const auto colourAt = [&](int row, int column) {
        const QRect cell = view->visualRect(listbox.model()->index(row, column));
        // Samples 4 pixels in from the cell's right edge at its vertical centre, masked to RGB.
        return image.pixelColor(cell.right() - 4, cell.center().y()).rgb() & 0xFFFFFF;
    };
    QVERIFY(calls > 0);
    // Row 1 gets the odd stripe and row 2 the even one.
    QCOMPARE(colourAt(1, 2), QRgb(odd));
    QCOMPARE(colourAt(2, 5), QRgb(even));
    // The text is drawn over the stripe: some pixel of the cell differs from it.
    const QRect textCell = view->visualRect(listbox.model()->index(0, 1));
    bool textSeen = false;
    // Any pixel across row 0, column 1 that differs from the even stripe is text.
    for (int x = textCell.left(); x < textCell.right() && !textSeen; ++x)
        textSeen = (image.pixelColor(x, textCell.center().y()).rgb() & 0xFFFFFF) != even;
    QVERIFY(textSeen);
    // The selected row shows the highlight, not the stripe.
    const QPalette palette = view->palette();
    const QRgb selected = colourAt(3, 2);
    // Either palette's highlight is accepted, because the view may be active or inactive.
    QVERIFY(selected == (palette.color(QPalette::Active, QPalette::Highlight).rgb() & 0xFFFFFF) ||
            selected == (palette.color(QPalette::Inactive, QPalette::Highlight).rgb() & 0xFFFFFF));
}

// A window may destroy its widgets before its controls: the rows and the selection stay usable.
void TestListbox::outlivesItsWidget()
{
    Listbox listbox;
    makeDataTable(listbox, 2);
    listbox.SetSelectionType(1);
    listbox.SetSelected(1, true);
    auto* window = new QWidget;
    // Deleting this parent deletes the list box's widget along with it.
    listbox.widget()->setParent(window);
    // Leaves an editor open on 0,1 holding "9" when the widget goes away.
    platform::testing::pressKeyInCell(listbox, 0, 1, "9");
    delete window;

    // With the widget gone, the list box reports null for both its widget and its view.
    QVERIFY(!listbox.widget());
    QVERIFY(!listbox.view());
    QVERIFY(listbox.Selected(1));
    listbox.AddRow({"3", "x"});
    listbox.SetCell(0, 2, "y");
    // Without a widget, editing opens nothing, as the EditedCell check below confirms.
    listbox.EditCell(0, 1);
    listbox.CommitEdit();
    listbox.SetHasHeading(true);
    listbox.ColumnWidths("60,80");
    listbox.SetSelectionType(0);
    std::int64_t row = 0, column = 0;
    QVERIFY(!listbox.EditedCell(row, column));
    // The two starting rows plus the one added after the widget went.
    QCOMPARE(listbox.ListCount(), 3);
    QCOMPARE(listbox.Cell(2, 1), std::string("x"));
    QCOMPARE(listbox.Cell(0, 2), std::string("y"));
}

// --- Long cells ---------------------------------------------------------------------------------

namespace {

// `count` characters made of `unit` repeated, with the character's position every so often so
// that a cut in the wrong place shows.
QString longText(qsizetype count, const QString& unit = "7")
{
    QString text;
    text.reserve(count * unit.size());
    QString mark;
    for (qsizetype i = 0; i < count; ++i) {
        // Every 100 characters, if 6 still fit, the position is written right-justified to 6
        // places with '-' before the units resume; longText(8) is "-----077".
        if (i % 100 == 0 && i + 6 <= count)
            mark = QString::number(i).rightJustified(6, '-');
        if (!mark.isEmpty()) {
            text += mark.front();
            mark.remove(0, 1);
        } else {
            text += unit;
        }
    }
    return text;
}

// The first `count` characters (code points) of `text`.
QString firstCharacters(const QString& text, qsizetype count)
{
    qsizetype units = 0;
    for (qsizetype seen = 0; seen < count && units < text.size(); ++seen)
        units += text.at(units).isHighSurrogate() ? 2 : 1;
    return text.left(units);
}

} // namespace

void TestListbox::longCellShowsItsStart_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("cut");

    QTest::newRow("1,000 characters: whole") << longText(1000) << false;
    // 1,000 characters are shown whole; one more is cut.
    QTest::newRow("1,001 characters: cut") << longText(1001) << true;
    QTest::newRow("two-byte characters") << longText(1500, QString::fromUtf8("ü")) << true;
    QTest::newRow("characters beyond 16 bits") << longText(1200, QString::fromUtf8("𝄞")) << true;
    QTest::newRow("a field of 5 MB") << longText(5'000'000) << true;
}

// What the view draws is the start of the cell; the cell itself keeps every character.
void TestListbox::longCellShowsItsStart()
{
    QFETCH(QString, text);
    QFETCH(bool, cut);

    Listbox listbox;
    makeDataTable(listbox, 1);
    listbox.SetCell(0, 1, text.toStdString());
    const QModelIndex index = listbox.model()->index(0, 1);

    QCOMPARE(QString::fromStdString(listbox.Cell(0, 1)), text);
    QCOMPARE(index.data(Qt::EditRole).toString(), text);
    const QString shown = index.data(Qt::DisplayRole).toString();
    // A cut cell shows its first 1,000 characters followed by an ellipsis, U+2026.
    if (cut)
        QCOMPARE(shown, firstCharacters(text, 1000) + QChar(0x2026));
    else
        QCOMPARE(shown, text);
}

void TestListbox::editorTakesTheWholeText_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("keys"); // typed after the editor opens, with all selected; "" none
    QTest::addColumn<bool>("endFirst"); // End pressed before typing: the text is kept
    QTest::addColumn<int>("changes");

    // Past QLineEdit's own limit of 32,767 characters, and past the length that opens as a preview.
    for (const int length : {40'000, 300'000}) {
        const QByteArray size = QByteArray::number(length);
        QTest::newRow(size + " characters, left unchanged") << length << "" << false << 0;
        QTest::newRow(size + " characters, replaced") << length << "5" << false << 1;
        QTest::newRow(size + " characters, cleared") << length << "\b" << false << 1;
        QTest::newRow(size + " characters, added to") << length << "5" << true << 1;
    }
}

// Leaving an editor without changing its text writes nothing and raises nothing, however long
// the text; typing replaces the selected text or adds to it, and nothing is cut.
void TestListbox::editorTakesTheWholeText()
{
    QFETCH(int, length);
    QFETCH(QString, keys);
    QFETCH(bool, endFirst);
    QFETCH(int, changes);

    Listbox listbox;
    makeDataTable(listbox, 2);
    const QString text = longText(length);
    listbox.SetCell(0, 1, text.toStdString());
    std::vector<Change> seen;
    listbox.CellTextChange = [&](Listbox&, std::int64_t row, std::int64_t column) { seen.push_back({row, column}); };
    int writes = 0;
    connect(listbox.model(), &QAbstractItemModel::dataChanged, this, [&] { ++writes; });

    QLineEdit* editor = openEditor(listbox, 0, 1);
    QVERIFY(editor);
    QVERIFY(editor->hasSelectedText());
    // Only texts under 100,000 characters are compared with what the editor holds.
    if (length < 100'000)
        QCOMPARE(editor->text(), text);
    if (endFirst)
        QTest::keyClick(editor, Qt::Key_End);
    QString expected = text;
    for (const QChar key : keys) {
        // With everything selected, Backspace clears the text; after End, it removes only the last
        // character.
        if (key == '\b') {
            QTest::keyClick(editor, Qt::Key_Backspace);
            expected = endFirst ? expected.chopped(1) : QString();
        } else {
            QTest::keyClick(editor, key.toLatin1());
            // A typed key replaces the whole selection, or is appended after End.
            expected = endFirst ? expected + key : QString(key);
        }
    }
    // Tab commits and closes the editor, as walking through the cells does.
    platform::testing::pressKeyInCell(listbox, 0, 1, Tab);

    std::int64_t row = 0, column = 0;
    QVERIFY(!listbox.EditedCell(row, column));
    QCOMPARE(int(seen.size()), changes);
    // dataChanged fires once per change, so leaving the text unchanged writes nothing to the
    // model.
    QCOMPARE(writes, changes);
    QCOMPARE(QString::fromStdString(listbox.Cell(0, 1)), expected);
}

void TestListbox::cutCellShowsToolTip_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tip"); // "" none

    const QString wide = "-74.0059731 " + longText(60);
    const QString long1500 = longText(1500);
    QString firstThousand;
    // The first 1,000 characters broken into lines of 80 gives 13 lines, the last of them 40
    // characters long (1000 - 960).
    for (qsizetype i = 0; i < 1000; i += 80)
        firstThousand += (i ? "\n" : "") + long1500.left(1000).mid(i, 80);
    QTest::newRow("fits its column") << "-74.0059731" << "";
    QTest::newRow("wider than its column") << wide << wide;
    QTest::newRow("longer than is shown") << long1500 << firstThousand + QChar(0x2026);
    // Markup in a cell is text like any other: nothing laid out, no image named in it loaded.
    const QString markup = "<img src=\"/nonexistent/x.png\"><b>-74</b> " + longText(30);
    // The tip is compared through a QTextDocument's plain text, which equals the markup only if
    // the tip shows it as text and does not lay it out.
    QTest::newRow("markup shows as typed") << markup << markup;
    QTest::newRow("empty") << "" << "";
}

void TestListbox::cutCellShowsToolTip()
{
    QFETCH(QString, text);
    QFETCH(QString, tip);

    Listbox listbox;
    makeDataTable(listbox, 2);
    listbox.SetCell(1, 2, text.toStdString());
    listbox.SetBounds(0, 0, 600, 200);
    listbox.widget()->show();
    QVERIFY(QTest::qWaitForWindowExposed(listbox.widget()));
    // Hides any earlier tip and waits until it is gone, so the visibility checks reflect only this
    // event.
    QToolTip::hideText();
    QTRY_VERIFY(!QToolTip::isVisible());

    QTableView* view = listbox.view();
    const QPoint at = view->visualRect(listbox.model()->index(1, 2)).center();
    // Sends a tool-tip help event at the cell's centre, as hovering there would.
    QHelpEvent event(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
    QApplication::sendEvent(view->viewport(), &event);

    if (tip.isEmpty()) {
        QVERIFY(!QToolTip::isVisible());
    } else {
        QTRY_VERIFY(QToolTip::isVisible());
        QTextDocument shown;
        shown.setHtml(QToolTip::text());
        QCOMPARE(shown.toPlainText(), tip);
    }
    QToolTip::hideText();
}

QTEST_MAIN(TestListbox)
#include "tst_listbox.moc"
