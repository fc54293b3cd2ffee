// UTM Zone > Fixed and Variable through the main window: the check marks and the mode, and every
// point of the shown table given its zone, easting and northing again, checked against
// GeographicLib's transverse Mercator on the central meridian the point should have used.

#include "../TestApp.h"
#include "mainwindow/SelectDatumDialog.h"
#include "text/Text.h"
#include "zonemodes/FixedUTMZoneDialog.h"

#include <GeographicLib/TransverseMercator.hpp>

#include <QPointF>
#include <QSignalSpy>
#include <QTest>

#include <array>
#include <cmath>

namespace testing = platform::testing;

namespace {

constexpr int kTable = 0;
constexpr int kParsedFile = 1;
constexpr int kZoneMap = 2;

using Points = QList<QPointF>; // x longitude, y latitude, degrees

// Grid coordinates of a point projected on `meridian` with UTM's scale and false origins; the
// southern false northing when the point is south of the equator.
QPointF utmOn(double meridian, double longitude, double latitude)
{
    static const GeographicLib::TransverseMercator utm(6378137.0, 1 / 298.257223563, 0.9996);
    double x = 0, y = 0;
    utm.Forward(meridian, latitude, longitude, x, y);
    return {x + 500000.0, y + (latitude < 0 ? 10000000.0 : 0.0)};
}

// How far the program's series may stray at this distance from the central meridian (largest
// error measured, from the conversion module's accuracy table).
double seriesTolerance(double degreesFromMeridian)
{
    const double d = std::abs(degreesFromMeridian);
    return d <= 3 ? 0.0010 : d <= 5 ? 0.0033 : d <= 6 ? 0.0115 : d <= 7 ? 0.034 : 0.19;
}

double value(const platform::Listbox& table, std::int64_t row, std::int64_t column)
{
    return platform::Val(table.Cell(row, column));
}

// Checks one recomputed point: its zone text, and its easting and northing against the reference
// on `meridian`, within the series' accuracy there.
void checkPoint(const platform::Listbox& table, std::int64_t row, std::int64_t zoneColumn, std::int64_t eastingColumn,
                std::int64_t northingColumn, QPointF point, const std::string& zone, double meridian)
{
    QCOMPARE(table.Cell(row, zoneColumn), zone);
    const QPointF expected = utmOn(meridian, point.x(), point.y());
    const double error = std::hypot(value(table, row, eastingColumn) - expected.x(),
                                    value(table, row, northingColumn) - expected.y());
    const double tolerance = seriesTolerance(point.x() - meridian);
    QVERIFY2(error <= tolerance, qPrintable(QStringLiteral("row %1: %2 mm off, %3 mm allowed")
                                                .arg(row)
                                                .arg(error * 1e3)
                                                .arg(tolerance * 1e3)));
}

// Data-table rows of these points as typed in geographic entry mode, UTM cells empty.
void pointsInDataTable(const Points& points)
{
    const std::int64_t before = Window1::instance().Listbox1().ListCount();
    std::vector<testapp::Row> rows;
    for (const QPointF& p : points)
        rows.push_back({platform::Str(before + static_cast<std::int64_t>(rows.size()) + 1), platform::Str(p.x()),
                        platform::Str(p.y())});
    testapp::fillDataTable(rows);
}

// Parsed-file layouts the import builds from a grid of row number, name, the two coordinate
// columns, height (block at column 2): geographic input reads Longitude, Latitude, Easting,
// Northing, Zone there; UTM input Easting, Northing, Zone, Longitude, Latitude.
using LocColumns = std::array<std::int64_t, 6>;
const LocColumns kGeographicInput{0, 2, 3, 4, 5, 6};
const LocColumns kUtmInput{0, 5, 6, 2, 3, 4};

void pointsInParsedTable(const Points& points, const LocColumns& layout, bool header)
{
    std::vector<testapp::Row> rows;
    if (header)
        rows.push_back({"1", "Name", "-170", "80", "Eastings", "Northings", "UTM Zone", "Height"});
    const auto& at = layout;
    for (const QPointF& p : points) {
        const std::string row = platform::Str(rows.size());
        testapp::Row cells{row, "station " + row, "", "", "", "", "", "12.5"};
        cells[static_cast<std::size_t>(at[1])] = platform::Str(p.x());
        cells[static_cast<std::size_t>(at[2])] = platform::Str(p.y());
        // What the import computed before: stale values the commands must replace.
        cells[static_cast<std::size_t>(at[3])] = "1";
        cells[static_cast<std::size_t>(at[4])] = "2";
        cells[static_cast<std::size_t>(at[5])] = "5";
        rows.push_back(cells);
    }
    testapp::fillParsedTable(8, layout, header, rows);
}

// Every cell of a table, to see what a command left alone.
std::vector<std::vector<std::string>> cells(const platform::Listbox& table)
{
    std::vector<std::vector<std::string>> all;
    for (std::int64_t row = 0; row < table.ListCount(); ++row) {
        all.emplace_back();
        for (std::int64_t column = 0; column < table.ColumnCount(); ++column)
            all.back().push_back(table.Cell(row, column));
    }
    return all;
}

// Queues the fixed-zone dialog's answer: Okay on `entry`, or Cancel for a null text.
void answerFixed(const QString& entry)
{
    testing::queueModal([entry](platform::Window& window) {
        auto& dialog = static_cast<FixedUTMZoneDialog&>(window);
        if (entry.isNull()) {
            dialog.PushButton2().Push();
            return;
        }
        dialog.TextField1().SetText(entry.toStdString());
        dialog.PushButton1().Push();
    });
}

bool runFixed(const QString& entry)
{
    answerFixed(entry);
    return Window1::instance().RunMenuHandler("UTMZoneFixed");
}

bool runVariable() { return Window1::instance().RunMenuHandler("UTMZoneVariable"); }

// True when the menu shows fixed-zone mode (and only then).
bool menuShowsFixed()
{
    Window1& window = Window1::instance();
    return window.UTMZoneFixed().Checked() && !window.UTMZoneVariable().Checked();
}
bool menuShowsVariable()
{
    Window1& window = Window1::instance();
    return !window.UTMZoneFixed().Checked() && window.UTMZoneVariable().Checked();
}

} // namespace

class ZoneCommandsTest : public QObject {
    Q_OBJECT

private slots:
    void init() { testapp::freshMainWindow(); }
    void cleanup()
    {
        QVERIFY(testing::queuesEmpty());
        QVERIFY(testing::messages().empty() || QTest::currentTestFailed());
    }

    void fixedZone_data();
    void fixedZone();
    void beyondReach_data();
    void beyondReach();
    void variableGivesOwnSignedZones();
    void rowsWithoutAPointKeepTheirCells_data();
    void rowsWithoutAPointKeepTheirCells();
    void everyRowRecomputed();
    void parsedTable_data();
    void parsedTable();
    void eachTableItsOwnRows_data();
    void eachTableItsOwnRows();
    void zoneMapPage();
    void emptyTables_data();
    void emptyTables();
    void notTakenKeepsEarlierFixedZone_data();
    void notTakenKeepsEarlierFixedZone();
    void newFileEndsModeKeepsMarks();
    void oneViewUpdate_data();
    void oneViewUpdate();
};

void ZoneCommandsTest::fixedZone_data()
{
    QTest::addColumn<Points>("points");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QStringList>("zones");
    QTest::addColumn<QList<double>>("meridians");

    QTest::newRow("zone 33 over 10 to 20, both hemispheres")
        << Points{{10, 45}, {20, -10}, {15, 0}, {12.5, 70}, {17, -60}} << "33"
        << QStringList{"33", "-33", "33", "33", "-33"} << QList<double>{15, 15, 15, 15, 15};
    QTest::newRow("into the western zone, 6.9 degrees off")
        << Points{{10, 45}, {15.9, 30}, {20, -45}} << "32" << QStringList{"32", "32", "-32"}
        << QList<double>{9, 9, 9}; // (20 is 11 degrees off: not compared below)
    QTest::newRow("into the eastern zone") << Points{{14.5, 50}, {20, -45}} << "34" << QStringList{"34", "-34"}
                                           << QList<double>{21, 21};
    QTest::newRow("zones 18 and 19 into 18") << Points{{-74, 40.7}, {-71.06, 42.36}, {-69.5, 44}} << "18"
                                             << QStringList{"18", "18", "18"} << QList<double>{-75, -75, -75};
    QTest::newRow("fraction entered") << Points{{10, 45}, {20, -10}} << "33.7" << QStringList{"33", "-33"}
                                      << QList<double>{15, 15};
    // A point of the southern Norway area goes onto the fixed zone's meridian too, not its area's
    // 7.5 degrees: under zone 33's number it would read back 7.5 degrees east.
    QTest::newRow("special area takes the fixed zone's meridian")
        << Points{{10, 60}, {20, 45}} << "33" << QStringList{"33", "33"} << QList<double>{15, 15};
}

void ZoneCommandsTest::fixedZone()
{
    QFETCH(Points, points);
    QFETCH(QString, entry);
    QFETCH(QStringList, zones);
    QFETCH(QList<double>, meridians);
    pointsInDataTable(points);
    const platform::Listbox& table = Window1::instance().Listbox1();

    QVERIFY(runFixed(entry));

    QVERIFY(GeoGrid::FixedUTMZone);
    QVERIFY(menuShowsFixed());
    for (qsizetype row = 0; row < points.size(); ++row) {
        // Beyond 9 degrees the series' accuracy is not stated; the zone must still be the fixed one.
        if (std::abs(points[row].x() - meridians[row]) > 9) {
            QCOMPARE(table.Cell(row, 3), zones[row].toStdString());
            continue;
        }
        checkPoint(table, row, 3, 4, 5, points[row], zones[row].toStdString(), meridians[row]);
        if (QTest::currentTestFailed())
            return;
    }
    QCOMPARE(table.Cell(0, 1), platform::Str(points[0].x())); // the inputs stay as typed
}

void ZoneCommandsTest::beyondReach_data()
{
    QTest::addColumn<QStringList>("longitudes"); // latitudes 45 and -45
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("zone"); // as the message names it

    // 179 E and 179 W span zones 1 to 60; the proposal, 31, lies 176 degrees from both, where the
    // series are off by far more than the Earth is wide.
    QTest::newRow("the far side of the globe") << QStringList{"179", "-179"} << "31" << "31";
    // Longitudes far beyond 180 degrees span zones near the Integer's ends: no zone near them has
    // a meridian within reach, and nothing overflows on the way.
    QTest::newRow("far east") << QStringList{"10", "1e300"} << "1e18" << "1000000000000000000";
    QTest::newRow("far west") << QStringList{"-1e300", "10"} << "-9.2e18" << "-9200000000000000000";
    QTest::newRow("the Integer's ends") << QStringList{"-1.7e308", "1.7e308"} << "61" << "61";
}

// Points beyond the series' reach get no grid coordinates: their zone, easting and northing are
// empty, and one message names them. A point within reach still gets its own.
void ZoneCommandsTest::beyondReach()
{
    QFETCH(QStringList, longitudes);
    QFETCH(QString, entry);
    QFETCH(QString, zone);
    platform::Listbox& table = Window1::instance().Listbox1();
    table.AddRow({"1", longitudes[0].toStdString(), "45"});
    table.AddRow({"2", longitudes[1].toStdString(), "-45"});

    QVERIFY(runFixed(entry));

    QVERIFY(GeoGrid::FixedUTMZone);
    for (std::int64_t row = 0; row < 2; ++row) {
        for (std::int64_t column = 3; column <= 5; ++column)
            QCOMPARE(table.Cell(row, column), std::string());
        QCOMPARE(table.Cell(row, 1), longitudes[row].toStdString()); // the inputs stay as typed
    }
    const std::vector<std::string>& shown = testing::messages();
    QCOMPARE(shown.size(), 1u);
    const QString expected = "2 rows lie more than 30 degrees of longitude from the central meridian of zone " + zone
        + " (rows 1 and 2)";
    QVERIFY2(QString::fromStdString(shown[0]).startsWith(expected), shown[0].c_str());
    testing::clearMessages();
}

void ZoneCommandsTest::rowsWithoutAPointKeepTheirCells_data()
{
    QTest::addColumn<bool>("fixed");
    QTest::newRow("Variable") << false;
    QTest::newRow("Fixed") << true;
}

// A UTM row whose zone was refused shows 0 and 0 for its point, and a row never filled has none:
// neither is converted from 0 and 0, so the easting and northing the user gave stay, and the
// fixed-zone span is that of the real points.
void ZoneCommandsTest::rowsWithoutAPointKeepTheirCells()
{
    QFETCH(bool, fixed);
    platform::Listbox& table = Window1::instance().Listbox1();
    const std::vector<std::string> refused{"1", "0", "0", "0", "512345.5", "6200000"};
    const std::vector<std::string> blank{"2", "", "", "", "", ""};
    table.AddRow(refused);
    table.AddRow(blank);
    table.AddRow({"3", "16", "45"});
    GeoGrid::npts = table.ListCount();

    if (fixed) {
        platform::testing::queueModal([](platform::Window& window) {
            auto& dialog = static_cast<FixedUTMZoneDialog&>(window);
            QCOMPARE(dialog.minZone, 33);
            QCOMPARE(dialog.maxZone, 33);
            dialog.PushButton1().Push();
        });
        QVERIFY(Window1::instance().RunMenuHandler("UTMZoneFixed"));
    } else {
        QVERIFY(runVariable());
    }

    for (std::size_t column = 0; column < refused.size(); ++column) {
        QCOMPARE(table.Cell(0, static_cast<std::int64_t>(column)), refused[column]);
        QCOMPARE(table.Cell(1, static_cast<std::int64_t>(column)), blank[column]);
    }
    QCOMPARE(table.Cell(2, 3), std::string("33"));
}

void ZoneCommandsTest::variableGivesOwnSignedZones()
{
    const Points points{{-74, 40.7}, {151.2, -33.9}, {3, 0}, {10, -10}, {5, 60}, {-180, 10}, {-71.06, -0.5}};
    const QStringList zones{"18", "-56", "31", "-32", "31", "1", "-19"};
    const QList<double> meridians{-75, 153, 3, 9, 7.5, -177, -69};
    pointsInDataTable(points);
    const platform::Listbox& table = Window1::instance().Listbox1();
    // First everything in one zone, so that Variable has something to undo; the points more than
    // 30 degrees from its meridian get none.
    QVERIFY(runFixed("31"));
    QCOMPARE(table.Cell(3, 3), "-31");
    QCOMPARE(table.Cell(1, 3), "");
    QCOMPARE(testing::messages().size(), 1u);
    testing::clearMessages();

    QVERIFY(runVariable());

    QVERIFY(!GeoGrid::FixedUTMZone);
    QVERIFY(menuShowsVariable());
    for (qsizetype row = 0; row < points.size(); ++row) {
        checkPoint(table, row, 3, 4, 5, points[row], zones[row].toStdString(), meridians[row]);
        if (QTest::currentTestFailed())
            return;
    }
}

void ZoneCommandsTest::everyRowRecomputed()
{
    Window1& window = Window1::instance();
    platform::Listbox& table = window.Listbox1();
    // UTM entry mode: the zone, easting and northing cells were typed; one row is unchecked.
    window.RadioButton2().SetValue(true);
    table.AddRow({"1", "-74", "40.7", "5", "1", "2"});
    table.AddRow({"2", "151.2", "-33.9", "-56", "3", "4"});
    table.SetCellState(0, 0, 1);
    table.SetCellState(1, 0, 0);
    GeoGrid::npts = 2;

    QVERIFY(runVariable());

    checkPoint(table, 0, 3, 4, 5, {-74, 40.7}, "18", -75);
    checkPoint(table, 1, 3, 4, 5, {151.2, -33.9}, "-56", 153);
    QCOMPARE(table.Cell(0, 1), "-74");
    QCOMPARE(table.Cell(1, 2), "-33.9");
    QCOMPARE(table.CellState(1, 0), 0);
    QVERIFY(window.RadioButton2().Value());
}

void ZoneCommandsTest::parsedTable_data()
{
    QTest::addColumn<bool>("utmInput");
    QTest::addColumn<bool>("header");
    QTest::newRow("geographic input with header row") << false << true;
    QTest::newRow("geographic input without header row") << false << false;
    QTest::newRow("UTM input with header row") << true << true;
    QTest::newRow("UTM input without header row") << true << false;
}

void ZoneCommandsTest::parsedTable()
{
    QFETCH(bool, utmInput);
    QFETCH(bool, header);
    Window1& window = Window1::instance();
    const Points points{{-74, 40.7}, {-71.06, -42.36}, {151.2, -33.9}};
    const LocColumns& layout = utmInput ? kUtmInput : kGeographicInput;
    pointsInParsedTable(points, layout, header);
    pointsInDataTable({{10, 10}});
    const auto dataTableBefore = cells(window.Listbox1());
    const platform::Listbox& parsed = window.Listbox2();
    const auto before = cells(parsed);
    window.TabPanel1().SetValue(kParsedFile);
    const auto& at = layout;
    const std::int64_t first = header ? 1 : 0;

    // Data from -74 to 151.2: zones 18 to 56 (the header row's -170 would have widened it).
    QVERIFY(runFixed("18"));
    checkPoint(parsed, first, at[5], at[3], at[4], points[0], "18", -75);
    checkPoint(parsed, first + 1, at[5], at[3], at[4], points[1], "-18", -75);
    // 226 degrees from zone 18's meridian: no grid coordinates, and the message names the row by
    // the number the table shows.
    QCOMPARE(parsed.Cell(first + 2, at[5]), "");
    QCOMPARE(parsed.Cell(first + 2, at[3]), "");
    QCOMPARE(testing::messages().size(), 1u);
    QVERIFY2(testing::messages()[0].starts_with("1 row lies more than 30 degrees of longitude from the central "
                                                "meridian of zone 18 (row "
                                                + parsed.Cell(first + 2, 0) + ")"),
             testing::messages()[0].c_str());
    testing::clearMessages();

    QVERIFY(runVariable());
    checkPoint(parsed, first, at[5], at[3], at[4], points[0], "18", -75);
    checkPoint(parsed, first + 1, at[5], at[3], at[4], points[1], "-19", -69);
    checkPoint(parsed, first + 2, at[5], at[3], at[4], points[2], "-56", 153);

    // Nothing but the three computed columns of the data rows changed.
    const auto after = cells(parsed);
    QCOMPARE(after.size(), before.size());
    for (std::size_t row = 0; row < after.size(); ++row) {
        for (std::size_t column = 0; column < after[row].size(); ++column) {
            const bool computed = std::int64_t(row) >= first
                                  && (std::int64_t(column) == at[3] || std::int64_t(column) == at[4]
                                      || std::int64_t(column) == at[5]);
            if (!computed)
                QCOMPARE(after[row][column], before[row][column]);
        }
    }
    QCOMPARE(cells(window.Listbox1()), dataTableBefore);
}

void ZoneCommandsTest::eachTableItsOwnRows_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("dataRows");
    QTest::addColumn<int>("parsedRows");
    QTest::newRow("data table, longer than the parsed one") << kTable << 5 << 2;
    QTest::newRow("data table, shorter than the parsed one") << kTable << 2 << 5;
    QTest::newRow("parsed table, longer than the data table") << kParsedFile << 2 << 5;
    QTest::newRow("parsed table, shorter than the data table") << kParsedFile << 5 << 2;
}

void ZoneCommandsTest::eachTableItsOwnRows()
{
    QFETCH(int, page);
    QFETCH(int, dataRows);
    QFETCH(int, parsedRows);
    struct Expected {
        QPointF point;
        const char* zone;
        double meridian;
    };
    const Expected dataTable[] = {{{10, -5}, "-32", 9},  {{11, -6}, "-32", 9},  {{12, -7}, "-33", 15},
                                  {{13, -8}, "-33", 15}, {{14, -9}, "-33", 15}};
    const Expected parsedTable[] = {{{20, 5}, "34", 21}, {{21, 6}, "34", 21}, {{22, 7}, "34", 21},
                                    {{23, 8}, "34", 21}, {{24, 9}, "35", 27}};
    Window1& window = Window1::instance();
    Points dataPoints, parsedPoints;
    for (int i = 0; i < dataRows; ++i)
        dataPoints.append(dataTable[i].point);
    for (int i = 0; i < parsedRows; ++i)
        parsedPoints.append(parsedTable[i].point);
    pointsInDataTable(dataPoints);
    pointsInParsedTable(parsedPoints, kGeographicInput, false);
    window.TabPanel1().SetValue(page);
    const bool data = page == kTable;
    const platform::Listbox& shown = data ? window.Listbox1() : window.Listbox2();
    const platform::Listbox& other = data ? window.Listbox2() : window.Listbox1();
    const auto otherBefore = cells(other);
    const Expected* expected = data ? dataTable : parsedTable;
    const int rows = data ? dataRows : parsedRows;
    // Zone, easting and northing columns.
    const std::int64_t z = data ? 3 : window.locColumns[5];
    const std::int64_t e = data ? 4 : window.locColumns[3];
    const std::int64_t n = data ? 5 : window.locColumns[4];

    QVERIFY(runVariable());

    QCOMPARE(shown.ListCount(), rows);
    for (int row = 0; row < rows; ++row)
        checkPoint(shown, row, z, e, n, expected[row].point, expected[row].zone, expected[row].meridian);
    QCOMPARE(cells(other), otherBefore);
}

void ZoneCommandsTest::zoneMapPage()
{
    Window1& window = Window1::instance();
    pointsInDataTable({{100, 10}, {120, -10}});
    pointsInParsedTable({{-100, 10}}, kGeographicInput, true);
    window.TabPanel1().SetValue(kZoneMap);
    const auto dataBefore = cells(window.Listbox1());
    const auto parsedBefore = cells(window.Listbox2());

    // No table is shown: the span is 0..0, so only 31 is taken.
    std::string label;
    testing::queueModal([&label](platform::Window& w) {
        auto& dialog = static_cast<FixedUTMZoneDialog&>(w);
        label = dialog.Label1().Text();
        dialog.PushButton1().Push(); // the proposal, 31
    });
    QVERIFY(window.RunMenuHandler("UTMZoneFixed"));
    QCOMPARE(label, "The entered data span UTM zones 31 to 31. Enter a value between those two:");
    QVERIFY(GeoGrid::FixedUTMZone);
    QCOMPARE(GeoGrid::utmZone[1], 31);
    QVERIFY(menuShowsFixed());

    QVERIFY(runVariable());
    QVERIFY(!GeoGrid::FixedUTMZone);
    QVERIFY(menuShowsVariable());

    QCOMPARE(cells(window.Listbox1()), dataBefore);
    QCOMPARE(cells(window.Listbox2()), parsedBefore);
}

void ZoneCommandsTest::emptyTables_data()
{
    QTest::addColumn<int>("page");
    QTest::newRow("data table") << kTable;
    QTest::newRow("parsed table") << kParsedFile;
}

void ZoneCommandsTest::emptyTables()
{
    QFETCH(int, page);
    Window1& window = Window1::instance();
    window.TabPanel1().SetValue(page);

    QVERIFY(runFixed("31"));
    QVERIFY(GeoGrid::FixedUTMZone);
    QVERIFY(menuShowsFixed());
    QVERIFY(runVariable());
    QVERIFY(!GeoGrid::FixedUTMZone);
    QVERIFY(menuShowsVariable());
    QCOMPARE(window.Listbox1().ListCount(), 0);
    QCOMPARE(window.Listbox2().ListCount(), 0);
}

void ZoneCommandsTest::notTakenKeepsEarlierFixedZone_data()
{
    QTest::addColumn<QString>("entry"); // null: Cancel
    QTest::addColumn<bool>("refused");
    QTest::newRow("refused") << "40" << true;
    QTest::newRow("southern sign refused") << "-33" << true;
    QTest::newRow("cancelled") << QString() << false;
}

void ZoneCommandsTest::notTakenKeepsEarlierFixedZone()
{
    QFETCH(QString, entry);
    QFETCH(bool, refused);
    pointsInDataTable({{10, 45}, {20, -10}});
    const platform::Listbox& table = Window1::instance().Listbox1();
    QVERIFY(runFixed("34"));
    const auto fixedCells = cells(table);
    QCOMPARE(table.Cell(0, 3), "34");

    QVERIFY(runFixed(entry));

    QVERIFY(!GeoGrid::FixedUTMZone);
    QVERIFY(menuShowsVariable());
    QCOMPARE(GeoGrid::utmZone[1], 34);
    QCOMPARE(cells(table), fixedCells);
    QCOMPARE(testing::messages().size(), refused ? 1u : 0u);
    testing::clearMessages();
}

void ZoneCommandsTest::newFileEndsModeKeepsMarks()
{
    Window1& window = Window1::instance();
    pointsInDataTable({{10, 45}});
    QVERIFY(runFixed("32"));
    testing::queueModal([](platform::Window& w) { static_cast<SelectDatumDialog&>(w).PushButton1().Push(); });

    QVERIFY(window.RunMenuHandler("FileNew"));

    QVERIFY(!GeoGrid::FixedUTMZone);
    QVERIFY(menuShowsFixed());
}

void ZoneCommandsTest::oneViewUpdate_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("fixed");
    QTest::newRow("Fixed on the data table") << kTable << true;
    QTest::newRow("Variable on the data table") << kTable << false;
    QTest::newRow("Fixed on the parsed table") << kParsedFile << true;
    QTest::newRow("Variable on the parsed table") << kParsedFile << false;
}

void ZoneCommandsTest::oneViewUpdate()
{
    QFETCH(int, page);
    QFETCH(bool, fixed);
    Window1& window = Window1::instance();
    Points points;
    for (int i = 0; i < 200; ++i)
        points.append({10 + i * 0.05, -50 + i * 0.5});
    pointsInDataTable(points);
    pointsInParsedTable(points, kGeographicInput, true);
    window.TabPanel1().SetValue(page);
    const platform::Listbox& table = page == kTable ? window.Listbox1() : window.Listbox2();
    QSignalSpy changed(table.model(), &QAbstractItemModel::dataChanged);
    QSignalSpy reset(table.model(), &QAbstractItemModel::modelReset);

    QVERIFY(fixed ? runFixed("33") : runVariable());

    QCOMPARE(changed.count() + reset.count(), 1);
}

QTEST_MAIN(ZoneCommandsTest)
#include "tst_zonecommands.moc"
