// The main window's frame: the designer values the rest of the program relies on (pages, table
// columns, datum items, the radio group, the map's scroll bars), the stripes of the parsed-file
// table, where the controls sit, the eight commands bound by name, the implicit instance, and the
// datum a window built anew shows.

#include "../TestApp.h"

#include "points/DatumTable.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QImage>
#include <QPointer>
#include <QTableView>
#include <QTest>

#include <string>
#include <vector>

namespace {

QRect windowRect(const platform::Control& control, const platform::Window& window)
{
    const QWidget* widget = control.widget();
    return QRect(widget->mapTo(window.surface(), QPoint()), widget->size());
}

QRect designRect(const platform::Control& control)
{
    return QRect(control.DesignLeft(), control.DesignTop(), control.DesignWidth(), control.DesignHeight());
}

} // namespace

class Window1Test : public QObject {
    Q_OBJECT

private slots:
    void init() { testapp::freshMainWindow(); }

    void pages_data();
    void pages();
    void dataTableColumns();
    void datumItems();
    void radioButtonsFormOneGroup();
    void mapScrollBars_data();
    void mapScrollBars();
    void parsedFileTable();
    void parsedFileStripes();
    void controlsSitAtTheirPlaces();

    void commandsBoundByName_data();
    void commandsBoundByName();
    void commandsNeedAMainWindow();

    void oneWindowWhileOpen();
    void freshWindowAfterClose();
    void newWindowShowsTheDatumInForce_data();
    void newWindowShowsTheDatumInForce();
};

void Window1Test::pages_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("caption");
    QTest::newRow("0") << 0 << "Table";
    QTest::newRow("1") << 1 << "Parsed File";
    QTest::newRow("2") << 2 << "Zone Map";
}

void Window1Test::pages()
{
    QFETCH(int, page);
    QFETCH(QString, caption);
    platform::TabPanel& tabs = Window1::instance().TabPanel1();
    QCOMPARE(tabs.PageCount(), 3);
    QCOMPARE(QString::fromStdString(tabs.Caption(page)), caption);
}

void Window1Test::dataTableColumns()
{
    platform::Listbox& table = Window1::instance().Listbox1();
    QCOMPARE(table.ColumnCount(), std::int64_t(6));
    QVERIFY(table.HasHeading());
    QStringList headings;
    for (int column = 0; column < 6; ++column)
        headings << QString::fromStdString(table.Heading(column));
    QCOMPARE(headings, (QStringList{"No", "Longitude", "Latitude", "Zone", "Easting", "Northing"}));
    QCOMPARE(table.SelectionType(), 1); // "delete row" removes every selected row
}

void Window1Test::datumItems()
{
    platform::PopupMenu& datum = Window1::instance().PopupMenu1();
    QStringList items;
    for (int i = 0; i < datum.ListCount(); ++i)
        items << QString::fromStdString(datum.List(i));
    QCOMPARE(items, (QStringList{"WGS 84", "GRS 80", "CLARKE 1866", "International 1924", "Prov. S. American 1956"}));
    QCOMPARE(datum.ListIndex(), 0);
}

void Window1Test::radioButtonsFormOneGroup()
{
    Window1& w = Window1::instance();
    QVERIFY(QTest::qWaitForWindowExposed(w.widget()));
    QVERIFY(w.RadioButton1().Value());
    QVERIFY(!w.RadioButton2().Value());
    QTest::mouseClick(w.RadioButton2().widget(), Qt::LeftButton);
    QVERIFY(w.RadioButton2().Value());
    QVERIFY(!w.RadioButton1().Value());
    w.RadioButton1().SetValue(true); // as File > Open does
    QVERIFY(!w.RadioButton2().Value());
}

void Window1Test::mapScrollBars_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("vertical");
    QTest::newRow("ScrollBarY") << "ScrollBarY" << true;
    QTest::newRow("ScrollBarx") << "ScrollBarx" << false;
}

void Window1Test::mapScrollBars()
{
    QFETCH(QString, name);
    QFETCH(bool, vertical);
    Window1& w = Window1::instance();
    const platform::ScrollBar& bar = name == "ScrollBarY" ? w.ScrollBarY() : w.ScrollBarx();
    QCOMPARE(bar.Vertical(), vertical);
    // The zone map reads the value as a percentage of the picture's overhang.
    QCOMPARE(bar.Minimum(), 0);
    QCOMPARE(bar.Maximum(), 100);
    QCOMPARE(bar.Value(), 0);
    QCOMPARE(bar.LineStep(), 1);
    QCOMPARE(bar.PageStep(), 20);
}

void Window1Test::parsedFileTable()
{
    platform::Listbox& parsed = Window1::instance().Listbox2();
    QCOMPARE(parsed.ColumnCount(), std::int64_t(6));
    QVERIFY(parsed.HasHeading());
    QCOMPARE(parsed.Heading(0), std::string("Row"));
    for (int column = 1; column < 6; ++column)
        QCOMPARE(parsed.Heading(column), std::string());
    QCOMPARE(parsed.ColumnType(0), platform::Listbox::TypeCheckbox);
    QCOMPARE(parsed.SelectionType(), 0);
}

void Window1Test::parsedFileStripes()
{
    Window1& w = Window1::instance();
    platform::Listbox& parsed = w.Listbox2();
    for (int row = 0; row < 3; ++row) {
        parsed.AddRow({std::to_string(row + 1), "12.5", "-3.25", "", "", ""});
        parsed.SetCellState(row, 0, 1);
    }
    w.TabPanel1().SetValue(1);
    QVERIFY(QTest::qWaitForWindowExposed(w.widget()));
    QCoreApplication::processEvents();

    QTableView* view = parsed.view();
    const QImage image = view->viewport()->grab().toImage();
    const auto colourAt = [&](int row, int column) {
        const QRect cell = view->visualRect(parsed.model()->index(row, column));
        return image.pixelColor(cell.right() - 3, cell.center().y()).rgb() & 0xFFFFFF;
    };
    // Every cell of a row shares its colour, the check-box column too.
    for (int column : {0, 2, 5}) {
        QCOMPARE(colourAt(0, column), QRgb(0xF3F6FA));
        QCOMPARE(colourAt(1, column), QRgb(0xFFFFFF));
        QCOMPARE(colourAt(2, column), QRgb(0xF3F6FA));
    }
}

void Window1Test::controlsSitAtTheirPlaces()
{
    // Designer rectangles are window coordinates, also for controls on a tab page or in the canvas.
    Window1& w = Window1::instance();
    QVERIFY(QTest::qWaitForWindowExposed(w.widget()));
    for (int page = 0; page < 3; ++page) {
        w.TabPanel1().SetValue(page);
        QCoreApplication::processEvents();
        for (const platform::Control* control : w.Controls()) {
            if (!control->widget()->isVisibleTo(w.widget()))
                continue;
            QVERIFY2(windowRect(*control, w) == designRect(*control),
                     qPrintable(QStringLiteral("page %1, %2").arg(page).arg(QString::fromStdString(control->Name()))));
        }
    }
}

void Window1Test::commandsBoundByName_data()
{
    QTest::addColumn<QString>("name");
    for (const char* name : {"FileOpen", "FileNew", "FileSaveTable", "FileSaveUTM", "FileSaveLongLatitude",
                             "UTMZoneFixed", "UTMZoneVariable", "FileImportDataTable"})
        QTest::newRow(name) << name;
}

void Window1Test::commandsBoundByName()
{
    QFETCH(QString, name);
    const std::string item = name.toStdString();
    Window1& w = Window1::instance();
    QVERIFY(w.HasMenuHandler(item));
    QVERIFY(!App::instance().HasMenuHandler(item));
    // Whatever the command asks is answered as "cancel": only the binding is under test here. A
    // cancelled command returns false, so what it asked or said shows that it ran as well.
    std::vector<std::string> asked;
    platform::testing::setFailureHandler([&asked](const std::string& what) { asked.push_back(what); });
    const bool handled = platform::Application::ChooseMenuItem(item);
    platform::testing::setFailureHandler(nullptr);
    QVERIFY(handled || !asked.empty() || !platform::testing::messages().empty());
}

void Window1Test::commandsNeedAMainWindow()
{
    platform::closeAllWindows();
    for (const char* name : {"FileOpen", "FileNew", "UTMZoneFixed", "FileImportDataTable"})
        QVERIFY2(!platform::Application::ChooseMenuItem(name), name);
}

void Window1Test::oneWindowWhileOpen()
{
    Window1& first = Window1::instance();
    QVERIFY(&Window1::instance() == &first);
    QCOMPARE(platform::openWindows().size(), std::size_t(1));
}

void Window1Test::freshWindowAfterClose()
{
    Window1& old = Window1::instance();
    old.locColumns = {0, 3, 4, 5, 6, 2};
    old.hasHeaderLine = true;
    old.shiftX = -120;
    old.shiftY = -45;
    const QPointer<QWidget> oldHost = old.widget();
    old.Close();

    Window1& fresh = Window1::instance();
    QVERIFY(fresh.IsOpen());
    QVERIFY(fresh.widget() != oldHost.data());
    for (std::int64_t column : fresh.locColumns)
        QCOMPARE(column, std::int64_t(0));
    QVERIFY(!fresh.hasHeaderLine);
    QCOMPARE(fresh.shiftX, std::int64_t(0));
    QCOMPARE(fresh.shiftY, std::int64_t(0));
    QCOMPARE(fresh.Title(), std::string("Untitled"));
    QCOMPARE(fresh.DesignWidth(), 816);
    QCOMPARE(fresh.DesignHeight(), 695);
}

void Window1Test::newWindowShowsTheDatumInForce_data()
{
    QTest::addColumn<int>("chosen"); // in the closed window's pop-up
    QTest::addColumn<double>("a");   // then the axes in force, when not those of the choice
    QTest::addColumn<double>("b");
    QTest::addColumn<int>("shown");
    for (int index = 0; index < 5; ++index) {
        const auto& entry = DatumTable::entries[static_cast<std::size_t>(index)];
        // "Prov. S. American 1956" shares its axes with "International 1924" and still shows.
        QTest::newRow(entry.name) << index << entry.a << entry.b << index;
    }
    QTest::newRow("axes of International 1924 set otherwise")
        << 2 << 6378388.0 << 6356911.9 << 3;
    QTest::newRow("axes of no entry: the designer's first") << 2 << 6378000.0 << 6357000.0 << 0;
}

// Chosen in the closed window, the datum is still in force: the new window's pop-up says so.
void Window1Test::newWindowShowsTheDatumInForce()
{
    QFETCH(int, chosen);
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(int, shown);
    Window1& old = Window1::instance();
    old.PopupMenu1().SetListIndex(chosen);
    old.PopupMenu1_Change(old.PopupMenu1());
    old.Close();
    GeoGrid::a = a;
    GeoGrid::b = b;

    Window1& fresh = Window1::instance();
    QCOMPARE(fresh.PopupMenu1().ListIndex(), shown);
    QCOMPARE(GeoGrid::a, a);
    QCOMPARE(GeoGrid::b, b);
}

QTEST_MAIN(Window1Test)
#include "tst_window1.moc"
