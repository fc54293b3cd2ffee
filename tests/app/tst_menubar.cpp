// The menu bar: every item with its text, shortcut, place and kind, and what choosing it reaches;
// the Window menu's commands (page, check marks, a main window built anew after the old one was
// closed); the About window (one at a time, closed by a click outside its text, Return or Esc); File >
// Quit.

#include "../TestApp.h"

#include "app/About.h"
#include "app/MenuBar1.h"

#include <QAction>
#include <QKeySequence>
#include <QMenuBar>
#include <QPointer>
#include <QTabBar>
#include <QTest>

#include <functional>
#include <string>

using platform::MenuItem;

namespace {

// Counts every descendant of item by recursion: each child adds one for itself plus everything
// below it. For the bar in menuTable_data that is 4 menus plus 9 + 8 + 2 + 3 items, so 26.
int countBelow(const MenuItem& item)
{
    int count = 0;
    for (int i = 0; i < item.Count(); ++i)
        count += 1 + countBelow(*item.Item(i));
    return count;
}

// Returns true as soon as any open window has the full name "About.About". The click and key tests
// use it to tell whether the About window closed.
bool aboutIsOpen()
{
    for (const platform::Window* window : platform::openWindows())
        if (window->FullName() == "About.About")
            return true;
    return false;
}

// Counts the open windows whose full name matches exactly, so a second copy of a window shows up
// as 2 rather than passing as "open". Each comparison adds 1 or 0.
int openCount(const std::string& fullName)
{
    int count = 0;
    for (const platform::Window* window : platform::openWindows())
        count += window->FullName() == fullName;
    return count;
}

// A left click at `at` (surface coordinates) as the window system delivers it, to whatever lies there.
void clickAt(platform::Window& window, QPoint at)
{
    // The point is mapped from surface to widget coordinates and sent to the top-level window
    // handle. Qt then routes the click to whatever child lies there, not to a widget the test
    // picks.
    QTest::mouseClick(window.widget()->windowHandle(), Qt::LeftButton, {},
                      window.surface()->mapTo(window.widget(), at));
}

} // namespace

// Qt Test runs the private slots in declaration order and calls init before each one.
class MenuBarTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test function, so marks, pages and rows set by one test do not reach the
    // next.
    void init() { testapp::freshMainWindow(); }

    void oneSharedBar();
    void barHoldsTwentySixItems();
    void menuTable_data();
    void menuTable();

    void windowCommands_data();
    void windowCommands();
    void tabClickLeavesMarks();
    void newMainWindowAfterClose_data();
    void newMainWindowAfterClose();

    void aboutShowsTheOpenWindow();
    void aboutClick_data();
    void aboutClick();
    void aboutKeys_data();
    void aboutKeys();
    void aboutAfterClickIsFresh();
    void aboutTextIsReadOnly();

    // Last: it closes everything.
    void quitClosesEverythingUnasked();
};

// The bar is a single object: MenuBar1, the application and the main window must all hand out the
// same address.
void MenuBarTest::oneSharedBar()
{
    MenuBar1& bar = MenuBar1::instance();
    QVERIFY(&MenuBar1::instance() == &bar);
    QVERIFY(App::instance().MenuBar() == &bar);
    QVERIFY(Window1::instance().MenuBar() == &bar);
    // The application's accessors and the window's reach the same items.
    QVERIFY(&UTMZoneVariable() == &Window1::instance().UTMZoneVariable());
    QVERIFY(&WindowDataTable() == &Window1::instance().WindowDataTable());
    QVERIFY(&WindowUTMZones() == &Window1::instance().WindowUTMZones());

    // The main window shows the bar, menus in order, ampersands as mnemonics.
    QStringList shown;
    // The menu bar widget's actions are the top-level menus. Their text keeps the ampersand that
    // Qt turns into an underlined mnemonic.
    for (const QAction* action : Window1::instance().menuBarWidget()->actions())
        shown << action->text();
    QCOMPARE(shown, (QStringList{"&File", "&Edit", "&UTM Zone", "&Window"}));
}

void MenuBarTest::barHoldsTwentySixItems()
{
    // Only the four top-level menus sit directly on the bar. countBelow then counts the whole
    // tree.
    QCOMPARE(MenuBar1::instance().Count(), 4);
    QCOMPARE(countBelow(MenuBar1::instance()), 26); // built once: a second build would double it
}

void MenuBarTest::menuTable_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shortcut");
    QTest::addColumn<QString>("parent"); // "" for the bar
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("kind");   // menu, item, separator, quit, about
    QTest::addColumn<QString>("handler"); // none, window, app

    // Each row's data tag is the item's own name, e.g. "FileQuit". menuTable reads it back through
    // currentDataTag to look the item up, so the tag must match the name exactly.
    const auto row = [](const char* name, const char* text, const char* shortcut, const char* parent, int index,
                        const char* kind, const char* handler) {
        QTest::newRow(name) << text << shortcut << parent << index << kind << handler;
    };
    // Indices run without gaps inside each menu, and separators take an index like any item. The
    // File menu therefore spans 0 to 8, with separators at 3 and 7.
    row("FileMenu", "&File", "", "", 0, "menu", "none");
    row("FileNew", "New", "Cmd+N", "FileMenu", 0, "item", "window");
    row("FileOpen", "Open", "Cmd+O", "FileMenu", 1, "item", "window");
    row("FileImportDataTable", "Import Data Table", "Cmd+Shift+O", "FileMenu", 2, "item", "window");
    row("UntitledSeparator0", "-", "", "FileMenu", 3, "separator", "none");
    row("FileSaveTable", "Save Table", "Cmd+S", "FileMenu", 4, "item", "window");
    row("FileSaveUTM", "Save UTM", "Cmd+Shift+S", "FileMenu", 5, "item", "window");
    row("FileSaveLongLatitude", "Save Long-Latitude", "", "FileMenu", 6, "item", "window");
    row("UntitledSeparator", "-", "", "FileMenu", 7, "separator", "none");
    row("FileQuit", "&Quit", "Cmd+Q", "FileMenu", 8, "quit", "none");
    row("EditMenu", "&Edit", "", "", 1, "menu", "none");
    row("EditUndo", "&Undo", "Cmd+Z", "EditMenu", 0, "item", "app");
    row("UntitledMenu1", "-", "", "EditMenu", 1, "separator", "none");
    row("EditCut", "Cu&t", "Cmd+X", "EditMenu", 2, "item", "app");
    row("EditCopy", "&Copy", "Cmd+C", "EditMenu", 3, "item", "app");
    row("EditPaste", "&Paste", "Cmd+V", "EditMenu", 4, "item", "app");
    row("EditClear", "&Delete", "", "EditMenu", 5, "item", "app");
    row("UntitledMenu0", "-", "", "EditMenu", 6, "separator", "none");
    row("EditSelectAll", "Select &All", "Cmd+A", "EditMenu", 7, "item", "app");
    row("UTMZoneMenu", "&UTM Zone", "", "", 2, "menu", "none");
    row("UTMZoneFixed", "Fixed", "", "UTMZoneMenu", 0, "item", "window");
    row("UTMZoneVariable", "Variable", "", "UTMZoneMenu", 1, "item", "window");
    row("WindowMenu", "&Window", "", "", 3, "menu", "none");
    row("WindowDataTable", "Data Table", "", "WindowMenu", 0, "item", "app");
    row("WindowUTMZones", "UTM Zones Map", "", "WindowMenu", 1, "item", "app");
    row("WindowAbout", "About", "", "WindowMenu", 2, "about", "app");
}

void MenuBarTest::menuTable()
{
    QFETCH(QString, text);
    QFETCH(QString, shortcut);
    QFETCH(QString, parent);
    QFETCH(int, index);
    QFETCH(QString, kind);
    QFETCH(QString, handler);
    // The data tag of the current row, which is the item's name.
    const std::string name = QTest::currentDataTag();
    MenuBar1& bar = MenuBar1::instance();

    // Found by name anywhere below the bar, separators too.
    MenuItem* item = bar.Lookup(name);
    QVERIFY(item != nullptr);
    QCOMPARE(item->Name(), name);
    QCOMPARE(QString::fromStdString(item->Text()), text);
    QCOMPARE(QString::fromStdString(item->KeyboardShortcut()), shortcut);
    QVERIFY(item->AutoEnable());
    QVERIFY(item->Visible());

    // An empty parent column means the item sits on the bar itself. Otherwise the parent is looked
    // up by name as a child of the bar.
    MenuItem* expectedParent = parent.isEmpty() ? static_cast<MenuItem*>(&bar) : bar.Child(parent.toStdString());
    QVERIFY(item->Parent() == expectedParent);
    // Checked both ways: the item points to its parent, and the parent holds that item at exactly
    // the listed index.
    QVERIFY(expectedParent->Item(index) == item);

    // Each kind is checked in both directions. A row marked "quit" must be a QuitMenuItem, and
    // every other row must not be one; the same holds for "about".
    QCOMPARE(dynamic_cast<platform::QuitMenuItem*>(item) != nullptr, kind == "quit");
    QCOMPARE(dynamic_cast<platform::AppleMenuItem*>(item) != nullptr, kind == "about");
    QCOMPARE(item->IsSeparator(), kind == "separator");
    // A "menu" row must have children and no other row may, so an empty menu or an item with a
    // submenu would fail.
    QCOMPARE(item->Count() > 0, kind == "menu");

    // What Qt shows for it: the shortcut with Cmd as Ctrl.
    if (!shortcut.isEmpty()) {
        QVERIFY(!item->actions().empty());
        // The copy keeps the fetched shortcut intact while replace rewrites it in place. For
        // example, "Cmd+Shift+O" becomes the key sequence Ctrl+Shift+O.
        const QKeySequence expected(QString(shortcut).replace(QStringLiteral("Cmd"), QStringLiteral("Ctrl")));
        // Every QAction the item holds must carry the same sequence, not just the first.
        for (const QAction* action : item->actions())
            QCOMPARE(action->shortcut(), expected);
    }

    // Exactly one of the application and the main window handles each item, or neither does, as
    // the handler column says.
    QCOMPARE(App::instance().HasMenuHandler(name), handler == "app");
    QCOMPARE(Window1::instance().HasMenuHandler(name), handler == "window");
    // The quit item is skipped here because choosing it quits. quitClosesEverythingUnasked does
    // that at the very end. For the other handlerless items, ChooseMenuItem must report that
    // nothing took the command.
    if (handler == "none" && kind != "quit")
        QVERIFY(!platform::Application::ChooseMenuItem(name)); // nothing of the program runs
}

void MenuBarTest::windowCommands_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("dataTableMarked");
    // The Zone Map command shows the zone map, not the parsed file.
    QTest::newRow("UTM Zones Map") << "WindowUTMZones" << int(Window1::PageZoneMap) << false;
    QTest::newRow("Data Table") << "WindowDataTable" << int(Window1::PageTable) << true;
}

void MenuBarTest::windowCommands()
{
    QFETCH(QString, command);
    QFETCH(int, page);
    QFETCH(bool, dataTableMarked);
    Window1& w = Window1::instance();
    // Starting on the parsed-file page, which neither command selects, makes any page change
    // visible.
    w.TabPanel1().SetValue(Window1::PageParsedFile);
    // Start from the opposite marks, so that both must move.
    WindowDataTable().SetChecked(!dataTableMarked);
    WindowUTMZones().SetChecked(dataTableMarked);

    // True means some handler took the command.
    QVERIFY(platform::Application::ChooseMenuItem(command.toStdString()));
    // The command reuses the open main window rather than building another.
    QVERIFY(&Window1::instance() == &w);
    QCOMPARE(w.TabPanel1().Value(), page);
    // The two marks exclude each other: one is set and the other is cleared.
    QCOMPARE(WindowDataTable().Checked(), dataTableMarked);
    QCOMPARE(WindowUTMZones().Checked(), !dataTableMarked);
}

// The marks follow the Window menu commands only. Switching tabs by mouse moves the page but
// leaves the Data Table mark as the menu set it.
void MenuBarTest::tabClickLeavesMarks()
{
    Window1& w = Window1::instance();
    QVERIFY(platform::Application::ChooseMenuItem("WindowDataTable"));
    // The window must be exposed so that the tab bar has real geometry to receive the click.
    QVERIFY(QTest::qWaitForWindowExposed(w.widget()));
    // Finds the first QTabBar below the tab panel's widget; the click is aimed at the centre of
    // the zone-map tab.
    auto* tabs = w.TabPanel1().widget()->findChild<QTabBar*>();
    QVERIFY(tabs != nullptr);
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(Window1::PageZoneMap).center());
    QCOMPARE(w.TabPanel1().Value(), int(Window1::PageZoneMap));
    QVERIFY(WindowDataTable().Checked());
    QVERIFY(!WindowUTMZones().Checked());
}

// Reuses the two Window commands so that each one is checked on a rebuilt main window.
void MenuBarTest::newMainWindowAfterClose_data() { windowCommands_data(); }

// Dirties the old main window (rows, npts, fixed zone, title, column count, radio choice), then
// closes it as a user would. A Window command must then build a new window in its designer state.
void MenuBarTest::newMainWindowAfterClose()
{
    QFETCH(QString, command);
    QFETCH(int, page);
    QFETCH(bool, dataTableMarked);
    Window1& old = Window1::instance();
    // Three rows, matching the npts of 3 set just below.
    for (int i = 0; i < 3; ++i)
        old.Listbox1().AddRow({"1", "-74", "40.7", "18", "584482.352", "4505935.870"});
    GeoGrid::npts = 3;
    GeoGrid::FixedUTMZone = true;
    old.SetTitle("points.txt");
    old.Listbox2().SetColumnCount(9);
    old.RadioButton2().SetValue(true);
    // A QPointer turns null if the old widget is deleted, so the later comparison still works
    // whether or not closing destroyed it.
    const QPointer<QWidget> oldHost = old.widget();
    oldHost->close(); // the user's close box
    // Once closed, the main window no longer counts as open.
    QCOMPARE(openCount("Window1.Window1"), 0);

    // With no main window open, the command must build one and show it.
    QVERIFY(platform::Application::ChooseMenuItem(command.toStdString()));
    QCOMPARE(openCount("Window1.Window1"), 1);
    Window1& w = Window1::instance();
    QVERIFY(w.widget() != oldHost.data());
    QVERIFY(w.widget()->isVisible());
    QCOMPARE(w.TabPanel1().Value(), page);
    QCOMPARE(WindowDataTable().Checked(), dataTableMarked);
    // Designer state again: nothing of the closed window carries over.
    QCOMPARE(w.Title(), std::string("Untitled"));
    QCOMPARE(w.Listbox1().ListCount(), std::int64_t(0));
    // Six columns is the designer state, against the nine set on the old window.
    QCOMPARE(w.Listbox2().ColumnCount(), std::int64_t(6));
    // RadioButton1 is back on after RadioButton2 was set on the old window.
    QVERIFY(w.RadioButton1().Value());
    QCOMPARE(w.PopupMenu1().ListIndex(), 0);
    // The new window has its own menu handlers again.
    QVERIFY(w.HasMenuHandler("FileOpen"));
    // The row count follows the new, empty table, so no pass over the table reads rows that are gone;
    // the program-wide mode stays as it was.
    QCOMPARE(GeoGrid::npts, std::int64_t(0));
    // FixedUTMZone was set to true above and must survive the rebuild.
    QVERIFY(GeoGrid::FixedUTMZone);
}

void MenuBarTest::aboutShowsTheOpenWindow()
{
    // Precondition: no earlier test left an About window open, so the first choice must open it.
    QVERIFY(!aboutIsOpen());
    QVERIFY(platform::Application::ChooseMenuItem("WindowAbout"));
    QCOMPARE(openCount("About.About"), 1);
    About& first = About::instance();
    QVERIFY(first.widget()->isVisible());

    // Choosing About while it is open brings up the same window: the count stays at one and the
    // instance is unchanged.
    QVERIFY(platform::Application::ChooseMenuItem("WindowAbout"));
    QCOMPARE(openCount("About.About"), 1);
    QVERIFY(&About::instance() == &first);
}

void MenuBarTest::aboutClick_data()
{
    // Points in the About window's surface coordinates.
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<bool>("closes");
    // Only the help text keeps the window open. The bare surface and both labels close it alike.
    QTest::newRow("surface, left margin") << QPoint(8, 300) << true;
    QTest::newRow("surface, below the text") << QPoint(421, 470) << true;
    QTest::newRow("name label") << QPoint(421, 20) << true;
    QTest::newRow("version label") << QPoint(421, 60) << true;
    QTest::newRow("help text") << QPoint(421, 280) << false; // kept for scrolling and selecting
}

// Opens About for each row and clicks at the row's point; closes true means the window must be
// gone afterwards.
void MenuBarTest::aboutClick()
{
    QFETCH(QPoint, at);
    QFETCH(bool, closes);
    QVERIFY(platform::Application::ChooseMenuItem("WindowAbout"));
    About& about = About::instance();
    // The click needs mapped geometry, so the test waits until the window is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(about.widget()));
    clickAt(about, at);
    QCOMPARE(aboutIsOpen(), !closes);
}

void MenuBarTest::aboutKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("closes");
    // Return and Enter are separate Qt keys, the second being the keypad one, and both must close
    // the window.
    QTest::newRow("Esc") << int(Qt::Key_Escape) << true;
    QTest::newRow("Return") << int(Qt::Key_Return) << true;
    QTest::newRow("Enter") << int(Qt::Key_Enter) << true;
    QTest::newRow("a letter") << int(Qt::Key_X) << false;
}

// The keys go where a user's go: to the focused help text, which lets them pass.
void MenuBarTest::aboutKeys()
{
    QFETCH(int, key);
    QFETCH(bool, closes);
    QVERIFY(platform::Application::ChooseMenuItem("WindowAbout"));
    About& about = About::instance();
    // The window must be active before focusWidget can be expected inside it.
    QVERIFY(QTest::qWaitForWindowActive(about.widget()));
    QWidget* focused = QApplication::focusWidget();
    // Focus must lie within About, not in the main window behind it.
    QVERIFY(focused && about.widget()->isAncestorOf(focused));
    QTest::keyClick(focused, Qt::Key(key));
    QCOMPARE(aboutIsOpen(), !closes);
}

void MenuBarTest::aboutAfterClickIsFresh()
{
    QVERIFY(platform::Application::ChooseMenuItem("WindowAbout"));
    About& first = About::instance();
    QVERIFY(QTest::qWaitForWindowExposed(first.widget()));
    const QPointer<QWidget> firstHost = first.widget();
    // The texts are copied out before the click, since `first` may not survive it.
    const std::string label = first.Label2().Text();
    const std::string help = first.TextArea1().Text();
    clickAt(first, QPoint(8, 300)); // `first` may be gone from here on
    QVERIFY(!aboutIsOpen());

    QVERIFY(platform::Application::ChooseMenuItem("WindowAbout"));
    About& fresh = About::instance();
    // The pointer may have gone null by now; either way the new About must use a different widget.
    QVERIFY(fresh.widget() != firstHost.data());
    QVERIFY(fresh.widget()->isVisible());
    QCOMPARE(fresh.Label1().Text(), std::string("Gridwell"));
    QCOMPARE(fresh.Label2().Text(), label);
    QCOMPARE(fresh.TextArea1().Text(), help);
}

void MenuBarTest::aboutTextIsReadOnly()
{
    QVERIFY(platform::Application::ChooseMenuItem("WindowAbout"));
    platform::TextArea& help = About::instance().TextArea1();
    const std::string before = help.Text();
    // A non-empty text means Backspace would have had something to delete.
    QVERIFY(!before.empty());
    help.widget()->setFocus();
    // Typing then Backspace tries both inserting and deleting; neither may change the text.
    QTest::keyClicks(help.widget(), QStringLiteral("typed"));
    QTest::keyClick(help.widget(), Qt::Key_Backspace);
    QCOMPARE(help.Text(), before);
}

void MenuBarTest::quitClosesEverythingUnasked()
{
    Window1& w = Window1::instance();
    // The added row is left unsaved, and About is opened too, so Quit meets both an unsaved table
    // and a second window.
    w.Listbox1().AddRow({"1", "-74", "40.7", "18", "584482.352", "4505935.870"}); // unsaved
    QVERIFY(platform::Application::ChooseMenuItem("WindowAbout"));
    QVERIFY(platform::Application::ChooseMenuItem("FileQuit"));
    QVERIFY(platform::openWindows().empty());
    // No message was shown, so the quit asked nothing despite the unsaved row.
    QVERIFY(platform::testing::messages().empty());
    QVERIFY(platform::testing::queuesEmpty());
}

// QTEST_MAIN supplies main(). The moc include is needed because the Q_OBJECT class is declared in
// this .cpp.
QTEST_MAIN(MenuBarTest)
#include "tst_menubar.moc"
