// File > Open through the main window: the header kinds, each kind's data lines, the datum and
// zone prompts, and files that are empty, cut short or cannot be read.

#include "../TestApp.h"
#include "FileSteps.h"
#include "pointfiles/UTMZoneDialog.h"
#include "points/DatumTable.h"
#include "text/Text.h"

#include <QApplication>
#include <QDir>
#include <QPointF>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>

#include <sys/resource.h>
#include <sys/stat.h>

namespace testing = platform::testing;

namespace {

const QString fixtures = QStringLiteral(GRIDWELL_TEST_DATA "/pointfiles/data/");

QByteArray fixture(const char* name) { return reference::readFile(fixtures + name); }

QByteArray number(double x) { return QByteArray::number(x, 'f', 4); }

// A UTM data line of the point's own grid coordinates in `zone` (negative: south), fields in
// the order `layout` gives with Z, E and N ("ZEN", "ENZ", "EN").
QByteArray utmLine(double longitude, double latitude, int zone, const char* layout)
{
    const reference::Grid grid = reference::forward(longitude, latitude, zone);
    QByteArrayList fields;
    for (const char* c = layout; *c; ++c)
        fields << (*c == 'Z' ? QByteArray::number(zone) : *c == 'E' ? number(grid.easting) : number(grid.northing));
    return fields.join('\t') + '\n';
}

// Answers the zone dialog with each of `answers` in turn, separated by "|" ("" presses Cancel): an
// answer that is no zone leaves the dialog asking again, with that answer selected.
void answerZone(const QString& answers)
{
    testing::queueModal([answers](platform::Window& window) {
        auto& dialog = static_cast<UTMZoneDialog&>(window);
        QCOMPARE(dialog.TextField1().Text(), "0");
        for (const QString& typed : answers.split('|')) {
            QVERIFY2(dialog.IsOpen(), qPrintable("closed before " + typed));
            if (typed.isEmpty()) {
                dialog.PushButton2().Push();
                return;
            }
            dialog.TextField1().SetText(typed.toStdString());
            dialog.PushButton1().Push();
            if (dialog.IsOpen())
                QCOMPARE(dialog.TextField1().SelectedText(), typed.toStdString());
        }
    });
}

// Distance between two nearby points, good to a few per cent: enough for a tolerance in metres.
double groundMetres(double lon1, double lat1, double lon2, double lat2)
{
    constexpr double metresPerDegree = 111320.0;
    return std::hypot((lat1 - lat2) * metresPerDegree, (lon1 - lon2) * metresPerDegree * std::cos(lat2 * M_PI / 180));
}

std::string cell(std::int64_t row, std::int64_t column) { return Window1::instance().Listbox1().Cell(row, column); }
double value(std::int64_t row, std::int64_t column) { return platform::Val(cell(row, column)); }

} // namespace

class OpenTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void readsPoints_data();
    void readsPoints();
    void readsExportedFiles_data();
    void readsExportedFiles();
    void classifiesFile_data();
    void classifiesFile();
    void labelsRows();
    void asksZone();
    void asksAgainAfterNoZone();
    void askedZoneLeavesRecordWithoutSign_data();
    void askedZoneLeavesRecordWithoutSign();
    void threeFieldLineSetsZoneForLaterLines();
    void rejectedZoneHoldsNoPoint();
    void abandonedOpenChangesNothing_data();
    void abandonedOpenChangesNothing();
    void rowsWithoutPointRoundTrip();
    void outOfMemoryLeavesProgramRunning();

private:
    // Writes `contents` to a file in the test's folder and opens it, answering the datum dialog
    // and, when `zone` is given, the zone dialog after it ("" presses Cancel).
    bool open(const QByteArray& contents, int datum = 0, const QString& name = "points.txt",
              const std::optional<QString>& zone = std::nullopt);

    QTemporaryDir dir_;
};

void OpenTest::init()
{
    testapp::freshMainWindow();
    QVERIFY(dir_.isValid());
}

void OpenTest::cleanup()
{
    QVERIFY(testing::queuesEmpty());
}

bool OpenTest::open(const QByteArray& contents, int datum, const QString& name, const std::optional<QString>& zone)
{
    const QString path = dir_.filePath(name);
    if (!reference::writeFile(path, contents))
        qFatal("cannot write %s", qPrintable(path));
    testing::queueChooser(path.toStdString());
    reference::answerDatum(datum);
    if (zone)
        answerZone(*zone);
    return Window1::instance().RunMenuHandler("FileOpen");
}

void OpenTest::readsPoints_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<int>("datum");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("zoneCell");
    QTest::addColumn<double>("longitude");
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("easting");
    QTest::addColumn<double>("northing");
    QTest::addColumn<QString>("longitudeCell"); // the exact text when not empty
    QTest::addColumn<double>("tolerance");      // metres on the ground

    const auto geographicRow = [](const char* name, const QByteArray& contents, int datum, int row, int zone,
                                  double longitude, double latitude, const char* longitudeCell) {
        const auto& ellipsoid = DatumTable::entries[static_cast<std::size_t>(datum)];
        const reference::Grid grid = reference::forward(longitude, latitude, zone, ellipsoid.a, ellipsoid.b);
        QTest::newRow(name) << contents << datum << row << QString::number(zone) << longitude << latitude
                            << grid.easting << grid.northing << longitudeCell << 0.002;
    };
    const QByteArray geographic = fixture("geographic.txt");
    geographicRow("geographic, cells keep the file's text", geographic, 0, 0, 10, -122.5, 37.8, "-122.50");
    geographicRow("southern point, zone with its sign", geographic, 0, 2, -56, 151.2, -33.9, "151.2");
    geographicRow("datum from the dialog", geographic, 3, 1, 18, -74, 40.7, "-74");
    // A spreadsheet's "Unicode text".
    geographicRow("UTF-16 file", fixture("geographic_utf16.txt"), 0, 2, -56, 151.2, -33.9, "151.2");
    geographicRow("latitude first", fixture("latitude_first.txt"), 0, 0, 10, -122.5, 37.8, "-122.5");
    geographicRow("after a blank line", fixture("blank_line.txt"), 0, 2, 10, -122.5, 37.8, "-122.5");
    // Save Table's own file reopens as its longitudes and latitudes, not as UTM without a zone.
    geographicRow("Save Table file", fixture("save_table.txt"), 0, 1, 10, -122.5, 37.8, "-122.5");
    // The published example of the forward conversion.
    QTest::newRow("published example") << geographic << 0 << 1 << "18" << -74.0 << 40.7 << 584482.352
                                       << 4505935.870 << "-74" << 0.002;

    const auto utmRow = [](const char* name, const QByteArray& contents, int row, int zone, double longitude,
                           double latitude) {
        const reference::Grid grid = reference::forward(longitude, latitude, zone);
        QTest::newRow(name) << contents << 0 << row << QString::number(zone) << longitude << latitude
                            << grid.easting << grid.northing << "" << 0.002;
    };
    utmRow("zone first", "Zone\tEastings\tNorthings\n" + utmLine(-74, 40.7, 18, "ZEN"), 0, 18, -74, 40.7);
    utmRow("Save UTM header, southern zone keeps its sign",
           "UTM Zone\tEastings\tNorthings\n" + utmLine(151.2, -33.9, -56, "ZEN"), 0, -56, 151.2, -33.9);
    utmRow("zone last", "Eastings\tNorthings\tZone\n" + utmLine(-74, 40.7, 18, "ENZ"), 0, 18, -74, 40.7);
    utmRow("two-field line in a zone-first file",
           "Zone\tEastings\tNorthings\n" + utmLine(-74, 40.7, 18, "ZEN") + utmLine(-75.5, 41, 18, "EN"), 1, 18,
           -75.5, 41);
}

void OpenTest::readsPoints()
{
    QFETCH(QByteArray, contents);
    QFETCH(int, datum);
    QFETCH(int, row);
    QFETCH(QString, zoneCell);
    QFETCH(double, longitude);
    QFETCH(double, latitude);
    QFETCH(double, easting);
    QFETCH(double, northing);
    QFETCH(QString, longitudeCell);
    QFETCH(double, tolerance);

    QVERIFY(open(contents, datum));

    // The blank line of a file is a row without a point, which the one message names.
    const std::vector<std::string>& shown = testing::messages();
    if (contents.contains("\n\n")) {
        QCOMPARE(shown.size(), 1u);
        QVERIFY2(shown[0].starts_with("1 row holds no point (row 2)"), shown[0].c_str());
    } else {
        QVERIFY(shown.empty());
    }
    QCOMPARE(GeoGrid::a, DatumTable::entries[static_cast<std::size_t>(datum)].a);
    if (!longitudeCell.isEmpty())
        QCOMPARE(cell(row, 1), longitudeCell.toStdString());
    QCOMPARE(cell(row, 3), zoneCell.toStdString());
    QVERIFY2(groundMetres(value(row, 1), value(row, 2), longitude, latitude) < tolerance,
             (cell(row, 1) + " " + cell(row, 2)).c_str());
    QVERIFY2(std::abs(value(row, 4) - easting) < tolerance, cell(row, 4).c_str());
    QVERIFY2(std::abs(value(row, 5) - northing) < tolerance, cell(row, 5).c_str());
}

void OpenTest::readsExportedFiles_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("zone"); // the zone dialog's answer; null: none asked
    QTest::addColumn<QStringList>("zones"); // each row's zone cell; "" for a row without a point
    QTest::addColumn<QList<QPointF>>("points"); // longitude and latitude of the rows with a point
    QTest::addColumn<QString>("noPoint");       // the start of File > Open's last message; "" none

    // Spreadsheet and GIS exports: an empty last column, a name after the point, zones with a
    // latitude band letter, and a northing with a digit too many.
    const reference::Geographic first = reference::reverse(583000, 4507000, 18);
    const reference::Geographic fourth = reference::reverse(500000, 4500000, 33);
    QTest::newRow("UTM export") << fixture("export_utm.txt") << QString()
                                << QStringList{"18", "-56", "56H", "33N", "56S", "-56"}
                                << QList<QPointF>{{first.longitude, first.latitude}, {151.2, -33.9}, {151.2, -33.9},
                                                  {fourth.longitude, fourth.latitude}, {}, {}}
                                << "2 rows hold no point (rows 5 and 6)";
    // The header names its columns in another order, after an ID; latitudes beyond the poles.
    QTest::newRow("geographic export") << fixture("export_geographic.txt") << QString()
                                       << QStringList{"18", "", "", "-56"}
                                       << QList<QPointF>{{-74, 40.7}, {}, {}, {151.2, -33.9}}
                                       << "2 rows hold no point (rows 2 and 3)";
    const QByteArray twoFields = "Eastings\tNorthings\n" + utmLine(151.2, -33.9, -56, "EN");
    QTest::newRow("zone answered with its band letter") << twoFields << "56 H" << QStringList{"-56"}
                                                        << QList<QPointF>{{151.2, -33.9}} << "";

    // The header read as its lines are cut, and its fields by their names: the published
    // points (18 584482.352 4505935.870 is -74, 40.7; -56 333568.941 6247473.337 is 151.2, -33.9).
    const QList<QPointF> both{{-74, 40.7}, {151.2, -33.9}};
    QTest::newRow("blank first field") << fixture("blank_first_field.txt") << QString() << QStringList{"18", "-56"}
                                       << both << "";
    QTest::newRow("blank first field, UTM") << fixture("blank_first_field_utm.txt") << QString()
                                            << QStringList{"18", "-56"} << both << "";
    QTest::newRow("exact over prefix") << fixture("exact_over_prefix.txt") << QString() << QStringList{"18", "-56"}
                                       << both << "";
    QTest::newRow("exact over a short name") << QByteArray("Station\tLong Name\tLatitude\tLongitude\n"
                                                           "S1\tCentral Park\t40.7\t-74\n")
                                             << QString() << QStringList{"18"} << QList<QPointF>{{-74, 40.7}} << "";
    QTest::newRow("names as words") << fixture("words.txt") << QString() << QStringList{"18", "-56"} << both << "";
    for (const char* header : {"GPS Latitude\tGPS Longitude", "Decimal Latitude\tDecimal Longitude",
                               "Y (Latitude)\tX (Longitude)", "Latitudes\tLongitudes"})
        QTest::newRow(header) << QByteArray(header) + "\n40.7\t-74\n" << QString() << QStringList{"18"}
                              << QList<QPointF>{{-74, 40.7}} << "";

    // A third field the header names otherwise is no zone: the answer holds on every line.
    const reference::Geographic second = reference::reverse(583000, 4507000, 18);
    QTest::newRow("elevation") << fixture("named_otherwise.txt") << "18" << QStringList{"18", "18", "18"}
                               << QList<QPointF>{{-74, 40.7}, {second.longitude, second.latitude}, {-74, 40.7}}
                               << "";
    QTest::newRow("height and code") << QByteArray("Eastings\tNorthings\tHeight\tCode\n"
                                                   "584482.352\t4505935.870\t34.10\tMH\n")
                                     << "18" << QStringList{"18"} << QList<QPointF>{{-74, 40.7}} << "";
    QTest::newRow("name") << QByteArray("Eastings\tNorthings\tName\n584482.352\t4505935.870\tSouth gate\n") << "18"
                          << QStringList{"18"} << QList<QPointF>{{-74, 40.7}} << "";

    // The hemisphere in a field of its own; a field that says none gives no point, and says why.
    QTest::newRow("hemisphere") << fixture("hemisphere.txt") << QString()
                                << QStringList{"-56", "-56", "18", "18", "56/X", "56/", "-56/N"}
                                << QList<QPointF>{{151.2, -33.9}, {151.2, -33.9}, {-74, 40.7}, {-74, 40.7}, {}, {}, {}}
                                << "3 rows hold no point (rows 5, 6 and 7): a hemisphere field that says neither N, "
                                   "North, S nor South";
    QTest::newRow("band") << fixture("band.txt") << QString() << QStringList{"-56", "18", "18", "-56", "56/A"}
                          << QList<QPointF>{{151.2, -33.9}, {-74, 40.7}, {-74, 40.7}, {151.2, -33.9}, {}}
                          << "1 row holds no point (row 5): a band field that holds no latitude band letter";

    // Zone cells no conversion takes show as the file gave them.
    QTest::newRow("odd zone cells") << fixture("odd_zones.txt") << QString()
                                    << QStringList{"1e1", ".5", "33e0", "99999999999999999999", "18"}
                                    << QList<QPointF>{{}, {}, {}, {}, {-74, 40.7}}
                                    << "4 rows hold no point (rows 1, 2, 3 and 4): a zone that is not one from 1 to 61";
    // A line in no zone (none named, none read) shows none.
    QTest::newRow("no zone read") << QByteArray("Eastings\tY\tHeight\tName\n584482.352\t4505935.870\t3\t4\n")
                                  << QString() << QStringList{""} << QList<QPointF>{{}}
                                  << "1 row holds no point (row 1): a zone that is not one from 1 to 61";
}

// Each row holds the point its named fields give, checked against GeographicLib, or no point.
void OpenTest::readsExportedFiles()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, zone);
    QFETCH(QStringList, zones);
    QFETCH(QList<QPointF>, points);
    QFETCH(QString, noPoint);

    QVERIFY(open(contents, 0, "export.txt", zone.isNull() ? std::nullopt : std::optional<QString>(zone)));

    QCOMPARE(Window1::instance().Listbox1().ListCount(), zones.size());
    const bool utm = GeoGrid::DataAsEntered == "UTM";
    for (int row = 0; row < zones.size(); ++row) {
        QCOMPARE(cell(row, 3), zones[row].toStdString());
        if (points[row].isNull()) {
            // The file's texts stay; the cells computed from them stay empty.
            QCOMPARE(cell(row, utm ? 1 : 4), "");
            QCOMPARE(cell(row, utm ? 2 : 5), "");
            continue;
        }
        QVERIFY2(groundMetres(value(row, 1), value(row, 2), points[row].x(), points[row].y()) < 0.002,
                 (cell(row, 1) + " " + cell(row, 2)).c_str());
    }
    const std::vector<std::string>& shown = testing::messages();
    if (noPoint.isEmpty()) {
        QVERIFY(shown.empty());
    } else {
        QVERIFY(!shown.empty());
        QVERIFY2(QString::fromStdString(shown.back()).startsWith(noPoint), shown.back().c_str());
    }
    testing::clearMessages();
}

void OpenTest::classifiesFile_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<bool>("startGeographic");
    QTest::addColumn<QString>("dataAsEntered");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("endGeographic");
    QTest::addColumn<int>("messages");

    QTest::newRow("geographic") << fixture("geographic.txt") << false << "LL" << 3 << true << 0;
    QTest::newRow("zone first") << QByteArray("Zone\tEastings\tNorthings\n18\t500000\t0\n") << true << "UTM" << 1
                                << false << 0;
    // No zone anywhere: every row is added, the conversion's two messages come once for the whole
    // file, not once per line, and then the one naming the rows without a point.
    QTest::newRow("UTM without zone") << QByteArray("Eastings\tY\tHeight\tName\n1\t2\t3\t4\n5\t6\t7\t8\n")
                                      << true << "UTM" << 2 << false << 3;
    QTest::newRow("zone 0 on every line")
        << QByteArray("Zone\tEastings\tNorthings\n0\t500000\t4500000\n0\t500000\t4500000\n0\t500000\t4500000\n")
        << true << "UTM" << 3 << false << 3;
    QTest::newRow("header only") << QByteArray("Longitude\tLatitude\n") << false << "LL" << 0 << true << 0;
    QTest::newRow("header without line end") << QByteArray("Longitude\tLatitude") << false << "LL" << 0 << true << 0;
}

void OpenTest::classifiesFile()
{
    QFETCH(QByteArray, contents);
    QFETCH(bool, startGeographic);
    QFETCH(QString, dataAsEntered);
    QFETCH(int, rows);
    QFETCH(bool, endGeographic);
    QFETCH(int, messages);

    Window1& window = Window1::instance();
    (startGeographic ? window.RadioButton1() : window.RadioButton2()).SetValue(true);
    window.Listbox1().AddRow({"1", "stale"});
    GeoGrid::FixedUTMZone = true;

    QVERIFY(open(contents, 0, "survey.txt"));

    QCOMPARE(window.Title(), "survey.txt");
    QCOMPARE(GeoGrid::DataAsEntered, dataAsEntered.toStdString());
    QCOMPARE(window.Listbox1().ListCount(), rows);
    QCOMPARE(GeoGrid::npts, rows);
    QCOMPARE(window.RadioButton1().Value(), endGeographic);
    QVERIFY(!GeoGrid::FixedUTMZone);
    QCOMPARE(static_cast<int>(testing::messages().size()), messages);
    for (int row = 0; row < rows; ++row) {
        QCOMPARE(window.Listbox1().CellState(row, 0), 1);
        // A rejected zone gives no point: neither 0 and 0 nor another row's point.
        if (messages > 0) {
            QCOMPARE(cell(row, 1), "");
            QCOMPARE(cell(row, 2), "");
        }
    }
}

void OpenTest::labelsRows()
{
    QByteArray contents = "Longitude\tLatitude\n";
    for (int i = 0; i < 100; ++i)
        contents += "10\t50\n";
    QVERIFY(open(contents));

    const platform::Listbox& table = Window1::instance().Listbox1();
    QCOMPARE(table.ListCount(), 100);
    QCOMPARE(cell(0, 0), "  1");
    QCOMPARE(cell(9, 0), " 10");
    QCOMPARE(cell(99, 0), "100");
    QCOMPARE(table.CellState(99, 0), 1);
}

void OpenTest::asksZone()
{
    Window1& window = Window1::instance();
    window.Listbox1().AddRow({"1", "stale"});
    GeoGrid::npts = 1;
    QVERIFY(open("Eastings\tNorthings\n" + utmLine(-70, -33, -19, "EN") + utmLine(-68.5, -34, -19, "EN"), 2,
                 "south.txt", "-19"));

    QCOMPARE(window.Title(), "south.txt");
    QCOMPARE(GeoGrid::a, DatumTable::entries[2].a);
    QCOMPARE(GeoGrid::DataAsEntered, "UTM");
    QVERIFY(testing::messages().empty());
    QVERIFY(window.RadioButton2().Value());
    QCOMPARE(window.Listbox1().ListCount(), 2);
    QCOMPARE(cell(0, 3), "-19");
    QCOMPARE(cell(1, 3), "-19");
    // The rows convert on the datum chosen in the dialog.
    const reference::Geographic second = reference::reverse(value(1, 4), value(1, 5), -19, DatumTable::entries[2].a,
                                                            DatumTable::entries[2].b);
    QVERIFY(groundMetres(value(1, 1), value(1, 2), second.longitude, second.latitude) < 0.002);
}

// The user gave a zone that is not read: it is asked again, and the file opens with the next answer.
void OpenTest::asksAgainAfterNoZone()
{
    QVERIFY(open("Eastings\tNorthings\n" + utmLine(151.2, -33.9, -56, "EN"), 0, "sydney.txt", "56S|56H"));

    QCOMPARE(testing::messages().size(), 1u);
    QVERIFY2(testing::messages()[0].starts_with("\"56S\" is not read as a UTM zone"), testing::messages()[0].c_str());
    QCOMPARE(Window1::instance().Title(), "sydney.txt");
    QCOMPARE(cell(0, 3), "-56");
    QVERIFY(groundMetres(value(0, 1), value(0, 2), 151.2, -33.9) < 0.002);
}

void OpenTest::askedZoneLeavesRecordWithoutSign_data()
{
    QTest::addColumn<QByteArray>("lines");
    QTest::newRow("lines with points") << utmLine(-70, -33, -19, "EN");
    QTest::newRow("no line with a point") << QByteArray("x\ty\n");
}

// The zone dialog hands its answer over in the shared record with the sign typed; once File > Open
// has taken it, the record holds its zone as it always does: the number, and the hemisphere apart.
void OpenTest::askedZoneLeavesRecordWithoutSign()
{
    QFETCH(QByteArray, lines);
    QVERIFY(open("Eastings\tNorthings\n" + lines, 0, "south.txt", "-19"));

    QCOMPARE(GeoGrid::utmZone[GeoGrid::ZoneNumber], 19);
    QCOMPARE(GeoGrid::utmZone[GeoGrid::BandIndex], GeoGrid::SouthernHemisphereBand);
    QCOMPARE(cell(0, 3), "-19");
}

void OpenTest::threeFieldLineSetsZoneForLaterLines()
{
    QVERIFY(open("Eastings\tNorthings\n" + utmLine(-70, 10, 19, "EN") + utmLine(-74, 40.7, 18, "ENZ")
                     + utmLine(-75.5, 41, 18, "EN"),
                 0, "points.txt", "19"));

    QCOMPARE(cell(0, 3), "19");
    QCOMPARE(cell(1, 3), "18");
    QCOMPARE(cell(2, 3), "18");
    QVERIFY(groundMetres(value(0, 1), value(0, 2), -70, 10) < 0.002);
    QVERIFY(groundMetres(value(2, 1), value(2, 2), -75.5, 41) < 0.002);
}

void OpenTest::rejectedZoneHoldsNoPoint()
{
    QVERIFY(open("Zone\tEastings\tNorthings\n" + utmLine(-74, 40.7, 18, "ZEN") + "0\t500000\t4500000\n"));

    const std::vector<std::string>& shown = testing::messages();
    QCOMPARE(shown.size(), 3u);
    QCOMPARE(shown[0], "Invalid grid zone format");
    QCOMPARE(shown[1], "Unable to translate UTM to LL");
    QVERIFY2(shown[2].starts_with("1 row holds no point (row 2)"), shown[2].c_str());
    QCOMPARE(cell(1, 3), "0");
    QCOMPARE(cell(1, 4), "500000");
    // Neither a made-up 0 and 0 nor the longitude and latitude of the row before.
    QCOMPARE(cell(1, 1), "");
    QCOMPARE(cell(1, 2), "");
}

void OpenTest::abandonedOpenChangesNothing_data()
{
    QTest::addColumn<QString>("path");        // in the test's folder; "" cancels the chooser
    QTest::addColumn<QByteArray>("contents"); // written to the path unless null
    QTest::addColumn<int>("datum");           // the datum dialog's answer; -2: no dialog may be shown
    QTest::addColumn<QString>("zone");        // the zone dialog's answer, "" Cancel; null: none shown
    QTest::addColumn<QString>("message");     // what the one message says; "" none

    const QByteArray none;
    QTest::newRow("cancelled chooser") << "" << none << -2 << QString() << "";
    QTest::newRow("missing file") << "missing.txt" << none << -2 << QString() << "No such file or directory";
    QTest::newRow("a folder") << "folder" << none << -2 << QString() << "it is a folder, not a regular file";
    // Opening a pipe would wait for a writer for good.
    QTest::newRow("a named pipe") << "pipe" << none << -2 << QString() << "it is a named pipe, not a regular file";

    // Files whose first line names no layout hold no point to read; no question is asked.
    const QString noLayout = "holds no points Gridwell can read";
    QTest::newRow("header names no layout")
        << "survey.txt" << QByteArray("Name\tValue\nA\t1\nB\t2\n") << -2 << QString() << noLayout;
    QTest::newRow("empty file") << "empty.txt" << QByteArray("") << -2 << QString() << noLayout;
    // UTF-16 without its byte-order mark reads as bytes, every other one 0.
    const QString unicode = "Longitude\tLatitude\n-74\t40.7\n";
    const QByteArray utf16(reinterpret_cast<const char*>(unicode.utf16()), unicode.size() * 2);
    QTest::newRow("UTF-16 without byte-order mark") << "unicode.txt" << utf16 << -2 << QString() << noLayout;

    // Comma- or semicolon-separated files: one message says which command reads them; no question.
    const QString commas = "its lines hold no tab, but commas. File > Open reads tab-separated point files; File > "
                           "Import Data Table reads this one.";
    QTest::newRow("comma file") << "points.csv" << fixture("comma.txt") << -2 << QString() << commas;
    QTest::newRow("comma UTM file") << "utm.csv" << QByteArray("Zone,Eastings,Northings\n33,500000,5000000\n") << -2
                                    << QString() << commas;
    QTest::newRow("semicolon file") << "points.csv" << QByteArray("Longitude;Latitude\r\n15,5;45,5\r\n") << -2
                                    << QString() << "its lines hold no tab, but semicolons.";

    // The datum dialog's choice is put back too.
    const QByteArray twoFields = "Eastings\tNorthings\n" + utmLine(-70, -33, -19, "EN");
    const QString noZone = "You can't enter UTM data without specifying a zone. Entry is canceled";
    QTest::newRow("zone dialog cancelled") << "south.txt" << twoFields << 3 << "" << noZone;
    QTest::newRow("zone 0") << "south.txt" << twoFields << 3 << "0" << noZone;
    // An answer that is no zone says why and is asked again; 0 or Cancel then, and nothing is replaced.
    const QString why56S = "\"56S\" is not read as a UTM zone: S means the Southern Hemisphere|";
    QTest::newRow("zone 56S, then Cancel") << "south.txt" << twoFields << 3 << "56S|" << why56S + noZone;
    QTest::newRow("zone 56S, then 0") << "south.txt" << twoFields << 3 << "56S|0" << why56S + noZone;
}

// A File > Open that ends before the file is read and every question answered leaves the table
// of 3 rows, the title, the datum, the entry mode and fixed-zone mode as they were.
void OpenTest::abandonedOpenChangesNothing()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, contents);
    QFETCH(int, datum);
    QFETCH(QString, zone);
    QFETCH(QString, message);

    Window1& window = Window1::instance();
    QVERIFY(open(fixture("geographic.txt"), 2, "before.txt"));
    window.RadioButton2().SetValue(true);
    GeoGrid::FixedUTMZone = true;
    GeoGrid::utmZone = {0, 33, 15};
    const platform::Listbox& table = window.Listbox1();
    const auto cells = [&table] {
        std::vector<std::string> all;
        for (std::int64_t row = 0; row < table.ListCount(); ++row)
            for (std::int64_t column = 0; column < table.ColumnCount(); ++column)
                all.push_back(table.Cell(row, column) + (table.CellState(row, column) ? "+" : ""));
        return all;
    };
    const std::vector<std::string> rowsBefore = cells();
    QVERIFY(QDir(dir_.path()).mkpath("folder"));
    const QByteArray pipe = QFile::encodeName(dir_.filePath("pipe"));
    QVERIFY(QFile::exists(pipe) || ::mkfifo(pipe.constData(), 0644) == 0);

    const QString full = path.isEmpty() ? QString() : dir_.filePath(path);
    if (!contents.isNull())
        QVERIFY(reference::writeFile(full, contents));
    testing::queueChooser(full.toStdString());
    if (datum > -2)
        reference::answerDatum(datum);
    if (!zone.isNull())
        answerZone(zone);
    QVERIFY(!window.RunMenuHandler("FileOpen"));

    if (message.isEmpty()) {
        QVERIFY(testing::messages().empty());
    } else {
        // One message, or more separated by "|".
        const QStringList expected = message.split('|');
        QCOMPARE(testing::messages().size(), std::size_t(expected.size()));
        for (qsizetype i = 0; i < expected.size(); ++i) {
            const QString each = QString::fromStdString(testing::messages()[std::size_t(i)]);
            QVERIFY2(each.contains(expected[i]), qPrintable(each));
        }
        const QString shown = QString::fromStdString(testing::messages().back());
        if (contents.isNull() || message.contains("Gridwell") || message.contains("tab"))
            QVERIFY2(shown.contains(QDir::toNativeSeparators(full)), qPrintable(shown));
    }
    QCOMPARE(window.Title(), "before.txt");
    QCOMPARE(cells(), rowsBefore);
    QCOMPARE(table.ListCount(), 3);
    QCOMPARE(GeoGrid::npts, 3);
    QCOMPARE(GeoGrid::a, DatumTable::entries[2].a);
    QCOMPARE(GeoGrid::b, DatumTable::entries[2].b);
    QCOMPARE(window.PopupMenu1().ListIndex(), 2);
    QVERIFY(GeoGrid::FixedUTMZone);
    QCOMPARE(GeoGrid::utmZone, (GeoGrid::ZoneRecord{0, 33, 15}));
    QVERIFY(window.RadioButton2().Value());
    QCOMPARE(GeoGrid::DataAsEntered, "LL");
}

// Blank lines, cells that hold no number and a decimal comma give rows without a point: their
// text stays, their computed cells stay empty, and one message names them. Save UTM writes them
// as they stand, and they come back as rows without a point again.
void OpenTest::rowsWithoutPointRoundTrip()
{
    const platform::Listbox& table = Window1::instance().Listbox1();
    QVERIFY(reference::openFile(fixtures + "no_point_rows.txt"));

    const QString noPoint = "3 rows hold no point (rows 2, 3 and 4)";
    QCOMPARE(testing::messages().size(), 1u);
    QVERIFY2(QString::fromStdString(testing::messages()[0]).startsWith(noPoint), testing::messages()[0].c_str());
    QCOMPARE(table.ListCount(), 5);
    QCOMPARE(cell(2, 1), "n/a");
    QCOMPARE(cell(2, 2), "n/a");
    QCOMPARE(cell(3, 1), "-74");
    QCOMPARE(cell(3, 2), "40,7");
    for (int row = 1; row <= 3; ++row)
        QCOMPARE(cell(row, 3) + cell(row, 4) + cell(row, 5), "");
    QCOMPARE(cell(0, 3), "18");
    QCOMPARE(cell(4, 3), "-56");

    testing::clearMessages();
    const QString saved = dir_.filePath("utm.txt");
    testing::queueChooser(saved.toStdString());
    QVERIFY(Window1::instance().RunMenuHandler("FileSaveUTM"));
    QVERIFY(testing::messages().empty());
    const QList<QByteArray> lines = reference::readFile(saved).split('\n');
    QCOMPARE(lines.size(), 7); // the header, five rows, and the last line's end
    for (int line = 2; line <= 4; ++line)
        QCOMPARE(lines[line], "\t\t");

    QVERIFY(reference::openFile(saved));
    QCOMPARE(testing::messages().size(), 1u);
    QVERIFY2(QString::fromStdString(testing::messages()[0]).startsWith(noPoint), testing::messages()[0].c_str());
    QCOMPARE(table.ListCount(), 5);
    // Their empty zone fields stay empty: no made-up zone 0.
    for (int row = 1; row <= 3; ++row)
        QCOMPARE(cell(row, 1) + cell(row, 2) + cell(row, 3) + cell(row, 4) + cell(row, 5), "");
    QVERIFY(groundMetres(value(0, 1), value(0, 2), -74, 40.7) < 0.002);
    QVERIFY(groundMetres(value(4, 1), value(4, 2), 151.2, -33.9) < 0.002);
}

// Run by outOfMemoryLeavesProgramRunning as a process of its own: opens a small file, then, with
// its address space limited to a little more than it uses, `large`; prints what it shows then.
int openWithLittleMemory(int argc, char** argv, const QString& large)
{
    QApplication application(argc, argv);
    Window1& window = testapp::freshMainWindow();
    if (!reference::openFile(fixtures + "geographic.txt"))
        return 2;

    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return 3;
    const QByteArray text = status.readAll();
    const qsizetype at = text.indexOf("VmSize:");
    const rlim_t used = at < 0 ? 0 : text.mid(at + 7).trimmed().split(' ').value(0).toULongLong() * 1024;
    if (used == 0)
        return 4;
    rlimit limit{};
    getrlimit(RLIMIT_AS, &limit);
    const rlimit little{used + (rlim_t{128} << 20), limit.rlim_max};
    if (setrlimit(RLIMIT_AS, &little) != 0)
        return 5;
    const bool opened = reference::openFile(large);
    setrlimit(RLIMIT_AS, &limit);

    std::printf("opened=%d rows=%lld npts=%lld title=%s\n", opened ? 1 : 0,
                static_cast<long long>(window.Listbox1().ListCount()), static_cast<long long>(GeoGrid::npts),
                window.Title().c_str());
    for (const std::string& message : testing::messages())
        std::printf("message=%s\n", message.c_str());
    return 0;
}

const char littleMemoryFlag[] = "--open-with-little-memory";

// A file too large for the memory there is: a message says so, the program goes on, and the
// table is the one there was (or, should memory run out as the rows go in, empty), never half
// built.
void OpenTest::outOfMemoryLeavesProgramRunning()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("AddressSanitizer reserves far more address space than a limit on it leaves");
#endif
    // 40 MB of points, whose rows take some 150 MB more.
    const QString large = dir_.filePath("large.txt");
    const QByteArray line = "12.345678\t45.678901\n";
    QVERIFY(reference::writeFile(large, "Longitude\tLatitude\n" + line.repeated(2'000'000)));

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {littleMemoryFlag, large});
    QVERIFY(child.waitForFinished(240'000));
    const QString output = QString::fromLocal8Bit(child.readAllStandardOutput());
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    const QStringList lines = output.split('\n', Qt::SkipEmptyParts);
    QVERIFY2(lines.size() == 2 && lines[1].startsWith("message=Memory ran out"), qPrintable(output));
    const bool emptied = lines[1].contains("emptied");
    QCOMPARE(lines[0], emptied ? "opened=0 rows=0 npts=0 title=geographic.txt"
                               : "opened=0 rows=3 npts=3 title=geographic.txt");
}

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], littleMemoryFlag) == 0)
        return openWithLittleMemory(argc, argv, argv[2]);
    QApplication application(argc, argv);
    OpenTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_open.moc"
