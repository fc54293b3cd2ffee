// The program at the keyboard: the menu bar's shortcuts in front of the About window and not in a
// dialog, Ctrl+Q with a cell edit open, and the Edit menu on the data table and its cell editor.

#include "../TestApp.h"

#include "app/About.h"
#include "points/PointRow.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <string>
#include <vector>

namespace {

using namespace PointRow;

// Two converted rows as the data table holds them; the second unchecked.
platform::Listbox& twoRows(Window1& window)
{
    testapp::fillDataTable({{"1", "-74", "40.7", "18", "584482.352", "4505935.870"},
                            {"2", "151.2", "-33.9", "-56", "333568.941", "6247473.337"}},
                           {platform::Listbox::Checked, platform::Listbox::Unchecked});
    return window.Listbox1();
}

const QString kFirstRow = "-74\t40.7\t18\t584482.352\t4505935.870\n";
const QString kSecondRow = "151.2\t-33.9\t-56\t333568.941\t6247473.337\n";

QString clipboard() { return QGuiApplication::clipboard()->text(); }

// The main window in front with the data table focused.
bool focusTable(Window1& window)
{
    window.Show();
    if (!QTest::qWaitForWindowActive(window.widget()))
        return false;
    window.Listbox1().widget()->setFocus(Qt::TabFocusReason);
    return window.Listbox1().widget()->hasFocus();
}

} // namespace

class KeyboardTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        testapp::freshMainWindow();
        QGuiApplication::clipboard()->setText(QStringLiteral("on the clipboard"));
    }
    void cleanup() { platform::testing::setFailureHandler(nullptr); }

    void ctrlOWithAboutInFront();
    void noShortcutsInADialog();
    void tableSelectAllAndCopy_data();
    void tableSelectAllAndCopy();
    void editMenuInACellEditor();
    void keysInACellEditorStayThere();
    void quitDropsAnOpenEdit_data();
    void quitDropsAnOpenEdit();
};

// The About window has no menu bar; the bar's shortcuts reach the main window's commands from it.
void KeyboardTest::ctrlOWithAboutInFront()
{
    QVERIFY(platform::Application::ChooseMenuItem("WindowAbout"));
    About& about = About::instance();
    QVERIFY(QTest::qWaitForWindowActive(about.widget()));
    platform::testing::queueChooser(""); // the user cancels the chooser
    QTest::keyClick(about.widget(), Qt::Key_O, Qt::ControlModifier);
    QVERIFY(platform::testing::queuesEmpty());
}

// While a dialog is up, the bar's shortcuts start nothing: Ctrl+O in the datum dialog that
// File > New shows asks for no file.
void KeyboardTest::noShortcutsInADialog()
{
    Window1& window = Window1::instance();
    QVERIFY(QTest::qWaitForWindowActive(window.widget()));
    std::vector<std::string> asked;
    platform::testing::setFailureHandler([&asked](const std::string& what) { asked.push_back(what); });
    bool shown = false;
    platform::testing::queueModal([&](platform::Window& dialog) {
        shown = QTest::qWaitForWindowActive(dialog.widget());
        QTest::keyClick(dialog.widget(), Qt::Key_O, Qt::ControlModifier);
        QTest::keyClick(dialog.widget(), Qt::Key_N, Qt::ControlModifier);
        dialog.ControlByName<platform::PushButton>("PushButton2").Push();
    });
    QTest::keyClick(window.widget(), Qt::Key_N, Qt::ControlModifier);
    QVERIFY(shown);
    QVERIFY(asked.empty());
    QVERIFY(platform::testing::queuesEmpty());
}

void KeyboardTest::tableSelectAllAndCopy_data()
{
    QTest::addColumn<bool>("keys"); // the keys, or the Edit menu's items
    QTest::addColumn<bool>("selectAll");
    QTest::addColumn<QString>("copied");
    // Selected rows are copied whether checked or not, as Save Table's columns, without a header.
    QTest::newRow("Ctrl+A, Ctrl+C") << true << true << kFirstRow + kSecondRow;
    QTest::newRow("Select All, Copy") << false << true << kFirstRow + kSecondRow;
    QTest::newRow("one row clicked, Ctrl+C") << true << false << kSecondRow;
    QTest::newRow("one row clicked, Copy") << false << false << kSecondRow;
}

void KeyboardTest::tableSelectAllAndCopy()
{
    QFETCH(bool, keys);
    QFETCH(bool, selectAll);
    QFETCH(QString, copied);
    Window1& window = Window1::instance();
    platform::Listbox& table = twoRows(window);
    QVERIFY(focusTable(window));
    auto* view = static_cast<QTableView*>(table.widget());
    if (selectAll) {
        if (keys)
            QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
        else
            QVERIFY(platform::Application::ChooseMenuItem("EditSelectAll"));
        QVERIFY(table.Selected(0) && table.Selected(1));
    } else {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(1, 1)).center());
        QVERIFY(!table.Selected(0) && table.Selected(1));
    }
    if (keys)
        QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    else
        QVERIFY(platform::Application::ChooseMenuItem("EditCopy"));
    QCOMPARE(clipboard(), copied);
    // Nothing was edited or converted on the way.
    QVERIFY(!table.editorWidget());
    QCOMPARE(table.Cell(1, Zone), std::string("-56"));
    QVERIFY(platform::testing::messages().empty());
}

// The Edit menu works on the open cell editor, which stays open: the row is converted only when
// the user leaves the cell.
void KeyboardTest::editMenuInACellEditor()
{
    Window1& window = Window1::instance();
    platform::Listbox& table = twoRows(window);
    QVERIFY(focusTable(window));
    table.EditCell(0, Longitude);
    auto* editor = qobject_cast<QLineEdit*>(table.editorWidget());
    QVERIFY(editor);
    QTest::keyClicks(editor, QStringLiteral("-75"));

    QVERIFY(platform::Application::ChooseMenuItem("EditSelectAll"));
    QCOMPARE(editor->selectedText(), QString("-75"));
    QVERIFY(!table.Selected(1)); // the editor's text, not the table's rows
    QVERIFY(platform::Application::ChooseMenuItem("EditCut"));
    QCOMPARE(editor->text(), QString());
    QCOMPARE(clipboard(), QString("-75"));
    QVERIFY(platform::Application::ChooseMenuItem("EditPaste"));
    QVERIFY(platform::Application::ChooseMenuItem("EditPaste"));
    QCOMPARE(editor->text(), QString("-75-75"));
    QVERIFY(platform::Application::ChooseMenuItem("EditUndo"));
    QCOMPARE(editor->text(), QString("-75"));
    editor->setSelection(0, 1);
    QVERIFY(platform::Application::ChooseMenuItem("EditClear"));
    QCOMPARE(editor->text(), QString("75"));
    QVERIFY(platform::Application::ChooseMenuItem("EditCopy"));

    QVERIFY(table.editorWidget() == editor);
    QCOMPARE(table.Cell(0, Zone), std::string("18"));
    QTest::keyClick(editor, Qt::Key_Tab);
    QCOMPARE(table.Cell(0, Longitude), std::string("75"));
    QCOMPARE(table.Cell(0, Zone), std::string("43"));
    QVERIFY(platform::testing::messages().empty());
}

// In the editor, Ctrl+A and Ctrl+C are the editor's own: they select and copy its text.
void KeyboardTest::keysInACellEditorStayThere()
{
    Window1& window = Window1::instance();
    platform::Listbox& table = twoRows(window);
    QVERIFY(focusTable(window));
    table.EditCell(1, Latitude);
    auto* editor = qobject_cast<QLineEdit*>(table.editorWidget());
    QVERIFY(editor);
    editor->deselect();
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(clipboard(), QString("-33.9"));
    QVERIFY(!table.Selected(0));
    QVERIFY(table.editorWidget() == editor);
}

void KeyboardTest::quitDropsAnOpenEdit_data()
{
    QTest::addColumn<qint64>("column");
    QTest::addColumn<QString>("typed");
    // Committed, the first would convert the row and the second bring two messages.
    QTest::newRow("a longitude") << qint64(Longitude) << "-75";
    QTest::newRow("a zone the conversion rejects") << qint64(Zone) << "0";
}

// Ctrl+Q ends the program without converting what is being typed and without a message.
void KeyboardTest::quitDropsAnOpenEdit()
{
    QFETCH(qint64, column);
    QFETCH(QString, typed);
    Window1& window = Window1::instance();
    platform::Listbox& table = twoRows(window);
    QVERIFY(focusTable(window));
    table.EditCell(0, column);
    auto* editor = qobject_cast<QLineEdit*>(table.editorWidget());
    QVERIFY(editor);
    QTest::keyClicks(editor, typed);

    QTest::keyClick(editor, Qt::Key_Q, Qt::ControlModifier);
    QVERIFY(platform::openWindows().empty());
    QVERIFY(platform::testing::messages().empty());
    // The closed window is not destroyed yet: its row was not converted again.
    QCOMPARE(table.Cell(0, Easting), std::string("584482.352"));
    QCOMPARE(table.Cell(0, Latitude), std::string("40.7"));
}

QTEST_MAIN(KeyboardTest)
#include "tst_keyboard.moc"
