// Save Table, Save UTM and Save Long-Latitude: the data-table form with its headers and the
// skipped-rows count, the parsed-file form, files that reopen as what they hold, and saves that
// fail without harming an earlier file.

#include "../TestApp.h"
#include "FileSteps.h"
#include "points/ColumnFile.h"
#include "text/Text.h"
#include "zonemodes/FixedUTMZoneDialog.h"

#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/TransverseMercator.hpp>

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace testing = platform::testing;

namespace {

const QString fixtures = QStringLiteral(GRIDWELL_TEST_DATA "/pointfiles/data/");

const QStringList skippedOne{
    "1 unchecked rows were skipped. To write these rows to a data file, make sure they are checked"};

QStringList messagesShown()
{
    QStringList shown;
    for (const std::string& message : platform::testing::messages())
        shown << QString::fromStdString(message);
    return shown;
}

// Three rows as the data table may hold them: computed, typed with a signed zone, half filled; as
// many of them as `checks` gives states.
void threeKindsOfRows(const QList<int>& checks)
{
    static const std::vector<testapp::Row> rows{
        {"  1", "-74", "40.7", "18", "584482.352", "4505935.87"},
        {"  2", "151.2", "-33.9", "-56", "334368.6", "6247443.2"},
        {"  3", "10", "50", "", "", ""},
    };
    testapp::fillDataTable(std::vector<testapp::Row>(rows.begin(), rows.begin() + checks.size()),
                           std::vector<int>(checks.begin(), checks.end()));
}

// An imported table: a header row, then two rows, the second unchecked.
void importedTable()
{
    testapp::fillParsedTable(4, {}, false, {{"1", "Name", "X", "Y"}, {"2", "A", "1.5", ""}, {"3", "B", "2", "3"}},
                             {platform::Listbox::Checked, platform::Listbox::Checked, platform::Listbox::Unchecked});
}

} // namespace

class SaveTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void dataTableForm_data();
    void dataTableForm();
    void parsedFileForm_data();
    void parsedFileForm();
    void parsedCellsReadBack();
    void cancelledChooserWritesNothing();
    void reopensAsWritten_data();
    void reopensAsWritten();
    void everyPointComesBack_data();
    void everyPointComesBack();
    void farPointsComeBack_data();
    void farPointsComeBack();
    void namesRowsThatDoNotComeBack_data();
    void namesRowsThatDoNotComeBack();
    void namesRowsJustOverAMetreAway_data();
    void namesRowsJustOverAMetreAway();
    void rowBeyondReachReopensWithOneSentence();
    void failedSaveKeepsEarlierFile_data();
    void failedSaveKeepsEarlierFile();

private:
    // File > Open of `points` (longitude and latitude, one point a line) on the datum of that index,
    // then UTM Zone > Fixed in `fixedZone` unless it is 0.
    void openPoints(const QByteArray& points, int fixedZone, int datum = 0);

    // Runs the command with the chooser answering `name` in the test's folder; returns the file.
    QByteArray save(const char* command, const QString& name = "out.txt");

    QTemporaryDir dir_;
};

void SaveTest::init()
{
    testapp::freshMainWindow();
    QVERIFY(dir_.isValid());
    // Each test starts from an empty folder: some look at every file in it.
    for (const QString& name : QDir(dir_.path()).entryList(QDir::Files))
        QFile::remove(dir_.filePath(name));
}

void SaveTest::cleanup()
{
    QVERIFY(testing::queuesEmpty());
}

QByteArray SaveTest::save(const char* command, const QString& name)
{
    testing::queueChooser(dir_.filePath(name).toStdString());
    if (!Window1::instance().RunMenuHandler(command))
        qWarning("%s was not handled", command);
    return reference::readFile(dir_.filePath(name));
}

void SaveTest::dataTableForm_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QList<int>>("checks");
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("Save UTM, row 2 unchecked")
        << QByteArray("FileSaveUTM") << QList<int>{1, 0, 1}
        << QByteArray("UTM Zone\tEastings\tNorthings\n18\t584482.352\t4505935.87\n\t\t\n") << skippedOne;
    QTest::newRow("Save Table, all checked")
        << QByteArray("FileSaveTable") << QList<int>{1, 1, 1}
        << QByteArray("Longitude\tLatitude\tUTM Zone\tEastings\tNorthings\n"
                      "-74\t40.7\t18\t584482.352\t4505935.87\n"
                      "151.2\t-33.9\t-56\t334368.6\t6247443.2\n"
                      "10\t50\t\t\t\n")
        << QStringList{};
    QTest::newRow("Save Table, empty table") << QByteArray("FileSaveTable") << QList<int>{}
                                             << QByteArray("Longitude\tLatitude\tUTM Zone\tEastings\tNorthings\n")
                                             << QStringList{};
    QTest::newRow("Save Long-Latitude, none checked")
        << QByteArray("FileSaveLongLatitude") << QList<int>{0, 0, 0} << QByteArray("Longitude\tLatitude\n")
        << QStringList{"3 unchecked rows were skipped. To write these rows to a data file, make sure they are checked"};
}

void SaveTest::dataTableForm()
{
    QFETCH(QByteArray, command);
    QFETCH(QList<int>, checks);
    QFETCH(QByteArray, written);
    QFETCH(QStringList, messages);

    threeKindsOfRows(checks);
    QCOMPARE(save(command.constData()), written);
    QCOMPARE(messagesShown(), messages);
    QCOMPARE(Window1::instance().Listbox1().ListCount(), checks.size());
}

void SaveTest::parsedFileForm_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("parsedRows");
    QTest::addColumn<QByteArray>("written");

    const QByteArray parsed = "Name\tX\tY\nA\t1.5\t\nB\t2\t3\n";
    QTest::newRow("Save Table, Parsed File page") << QByteArray("FileSaveTable") << 1 << true << parsed;
    QTest::newRow("Save UTM, Parsed File page") << QByteArray("FileSaveUTM") << 1 << true << parsed;
    QTest::newRow("Save Long-Latitude, Parsed File page") << QByteArray("FileSaveLongLatitude") << 1 << true << parsed;
    const QByteArray dataTable = "UTM Zone\tEastings\tNorthings\n18\t584482.352\t4505935.87\n";
    QTest::newRow("Parsed File page, empty table") << QByteArray("FileSaveUTM") << 1 << false << dataTable;
    QTest::newRow("Zone Map page") << QByteArray("FileSaveUTM") << 2 << true << dataTable;
    QTest::newRow("Table page") << QByteArray("FileSaveUTM") << 0 << true << dataTable;
}

void SaveTest::parsedFileForm()
{
    QFETCH(QByteArray, command);
    QFETCH(int, page);
    QFETCH(bool, parsedRows);
    QFETCH(QByteArray, written);

    threeKindsOfRows({1, 0});
    if (parsedRows)
        importedTable();
    Window1::instance().TabPanel1().SetValue(page);

    QCOMPARE(save(command.constData()), written);
    // Unchecked rows are counted in the data table only.
    QCOMPARE(messagesShown(), page == 1 && parsedRows ? QStringList{} : skippedOne);
}

// Cells from a spreadsheet's quoted fields: a line break, a tab, a leading quote and blanks around
// go in quotes (a quote inside doubled), so that the file splits into the same cells again; a
// quote inside a cell and every other cell are written as they stand.
void SaveTest::parsedCellsReadBack()
{
    const std::vector<testapp::Row> rows{
        {"1", "Harbour\nentrance", "151.2", "a\tb", ""},
        {"2", "\"Quoted\" name", "5\" pipe", " padded ", "-33.9"},
    };
    testapp::fillParsedTable(5, {}, false, rows);
    Window1::instance().TabPanel1().SetValue(1);

    const QByteArray written = save("FileSaveTable");
    QCOMPARE(written, QByteArray("\"Harbour\nentrance\"\t151.2\t\"a\tb\"\t\n"
                                 "\"\"\"Quoted\"\" name\"\t5\" pipe\t\" padded \"\t-33.9\n"));
    QVERIFY(messagesShown().isEmpty());

    const std::string_view text(written.constData(), static_cast<std::size_t>(written.size()));
    const ColumnFile::Shape shape = ColumnFile::scan(text);
    QCOMPARE(shape.separator, '\t');
    QCOMPARE(shape.lines, 2);
    ColumnFile::Records records(text, shape.separator);
    ColumnFile::Fields fields;
    std::string_view record;
    for (const testapp::Row& row : rows) {
        QVERIFY(records.Next(record));
        ColumnFile::shownFields(record, shape.separator, 60, fields);
        QCOMPARE(std::vector<std::string>(fields.shown.begin(), fields.shown.end()),
                 std::vector<std::string>(row.begin() + 1, row.end()));
    }
}

void SaveTest::cancelledChooserWritesNothing()
{
    threeKindsOfRows({0});
    testing::queueChooser("");
    QVERIFY(Window1::instance().RunMenuHandler("FileSaveTable"));
    QVERIFY(testing::messages().empty());
    QVERIFY(QDir(dir_.path()).isEmpty());
}

void SaveTest::reopensAsWritten_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QString>("dataAsEntered");

    QTest::newRow("Save Table") << QByteArray("FileSaveTable") << "LL";
    QTest::newRow("Save Long-Latitude") << QByteArray("FileSaveLongLatitude") << "LL";
    QTest::newRow("Save UTM") << QByteArray("FileSaveUTM") << "UTM";
}

void SaveTest::reopensAsWritten()
{
    QFETCH(QByteArray, command);
    QFETCH(QString, dataAsEntered);

    Window1& window = Window1::instance();
    const platform::Listbox& table = window.Listbox1();
    QVERIFY(reference::openFile(fixtures + "save_table.txt"));
    std::vector<std::vector<std::string>> before;
    for (int row = 0; row < table.ListCount(); ++row)
        before.push_back({table.Cell(row, 1), table.Cell(row, 2), table.Cell(row, 3), table.Cell(row, 4),
                          table.Cell(row, 5)});

    save(command.constData());
    QVERIFY(reference::openFile(dir_.filePath("out.txt")));

    QVERIFY(testing::messages().empty());
    QCOMPARE(GeoGrid::DataAsEntered, dataAsEntered.toStdString());
    QCOMPARE(table.ListCount(), static_cast<std::int64_t>(before.size()));
    for (int row = 0; row < table.ListCount(); ++row) {
        const auto& was = before[static_cast<std::size_t>(row)];
        for (int column = 3; column <= 5; ++column)
            QCOMPARE(table.Cell(row, column), was[static_cast<std::size_t>(column - 1)]);
        // Read back from grid coordinates, the point comes back to a millimetre (1e-8 degree).
        QVERIFY(std::abs(platform::Val(table.Cell(row, 1)) - platform::Val(was[0])) < 1e-8);
        QVERIFY(std::abs(platform::Val(table.Cell(row, 2)) - platform::Val(was[1])) < 1e-8);
    }
}

void SaveTest::everyPointComesBack_data()
{
    QTest::addColumn<int>("datum");
    QTest::newRow("WGS 84") << 0;
    QTest::newRow("CLARKE 1866") << 2;
    QTest::newRow("International 1924") << 3;
}

// Geographic points from both hemispheres, the Norway and Svalbard areas and both polar caps go
// out as UTM, come back in from that file, and go out again as longitude and latitude: each point
// is where it was.
void SaveTest::everyPointComesBack()
{
    QFETCH(int, datum);

    QVERIFY(reference::openFile(fixtures + "world_points.txt", datum));
    save("FileSaveUTM", "utm.txt");
    QVERIFY(reference::openFile(dir_.filePath("utm.txt"), datum));
    const QByteArray table = save("FileSaveTable", "table.txt");
    QVERIFY(testing::messages().empty());

    const QList<QByteArray> original = reference::readFile(fixtures + "world_points.txt").split('\n');
    const QList<QByteArray> returned = table.split('\n');
    QCOMPARE(returned.size(), original.size());
    for (qsizetype line = 1; line < original.size(); ++line) {
        if (original[line].isEmpty())
            continue;
        const QList<QByteArray> was = original[line].split('\t');
        const QList<QByteArray> is = returned[line].split('\t');
        QVERIFY2(is.size() == 5, returned[line].constData());
        const double latitude = platform::Val(is[1].toStdString());
        QVERIFY2(std::abs(latitude - was[1].toDouble()) < 1e-7, returned[line].constData());
        // At the pole itself every longitude is the same point.
        if (std::abs(was[1].toDouble()) < 90)
            QVERIFY2(std::abs(platform::Val(is[0].toStdString()) - was[0].toDouble()) < 1e-7,
                     returned[line].constData());
        // The zone carries the hemisphere's sign, so the UTM file read the point back in its own
        // hemisphere.
        const bool south = was[1].toDouble() < 0;
        QCOMPARE(is[2].startsWith('-'), south);
    }
}

void SaveTest::openPoints(const QByteArray& points, int fixedZone, int datum)
{
    QVERIFY(reference::writeFile(dir_.filePath("points.txt"), "Longitude\tLatitude\n" + points));
    QVERIFY(reference::openFile(dir_.filePath("points.txt"), datum));
    if (fixedZone != 0) {
        testing::queueModal([fixedZone](platform::Window& window) {
            auto& dialog = static_cast<FixedUTMZoneDialog&>(window);
            dialog.TextField1().SetText(std::to_string(fixedZone));
            dialog.PushButton1().Push();
        });
        QVERIFY(Window1::instance().RunMenuHandler("UTMZoneFixed"));
        QVERIFY(GeoGrid::FixedUTMZone);
    }
    QVERIFY(testing::messages().empty());
}

void SaveTest::farPointsComeBack_data()
{
    QTest::addColumn<QByteArray>("points"); // longitude and latitude, one point a line
    QTest::addColumn<int>("fixedZone");     // 0: each point in its own zone
    QTest::addColumn<int>("datum");

    // The Svalbard area puts points up to 6 degrees from its meridians (4.5, 15, 27 and 37.5 E),
    // where the UTM series read grid coordinates back 3.4 cm off; the Norway area up to 4.5 degrees
    // (1.5 and 7.5 E), 6 mm off.
    const QByteArray svalbard = "9.000001\t72.04\n21.0016\t72.022\n32.9996\t72.0422\n33.0001\t80\n"
                                "20.9\t83.9\n1.5045\t72.06\n";
    QTest::newRow("Svalbard, WGS 84") << svalbard << 0 << 0;
    QTest::newRow("Svalbard, International 1924") << svalbard << 0 << 3;
    QTest::newRow("Norway, CLARKE 1866") << QByteArray("3.0003\t56.143\n11.9995\t56.174\n3.001\t63.9\n") << 0 << 2;
    // A fixed zone puts points as far from its meridian as they lie: 0.84 m off at 9 degrees, and
    // far more out to the 30 degrees where the series end.
    const QByteArray fixed33 = "6.0002\t-50.98\n23.9998\t52.36\n9\t0.5\n21\t70\n12\t-69\n";
    QTest::newRow("fixed zone 33, 3 to 9 degrees from 15 E") << fixed33 << 33 << 0;
    QTest::newRow("fixed zone 33 on GRS 80") << fixed33 << 33 << 1;
    QTest::newRow("fixed zone 33, 25 to 30 degrees from 15 E")
        << QByteArray("-10\t45\n40\t-30\n-14.99\t-79.5\n44.99\t83.9\n") << 33 << 0;
}

// Points far from the meridian of their conversion, written by Save UTM and opened again: each
// comes back within a millimetre of the longitude and latitude it was written from (GeographicLib
// measures the distance on the ellipsoid).
void SaveTest::farPointsComeBack()
{
    QFETCH(QByteArray, points);
    QFETCH(int, fixedZone);
    QFETCH(int, datum);

    openPoints(points, fixedZone, datum);
    if (QTest::currentTestFailed())
        return;
    save("FileSaveUTM", "utm.txt");
    QCOMPARE(messagesShown(), QStringList{});
    QVERIFY(reference::openFile(dir_.filePath("utm.txt"), datum));
    QVERIFY(testing::messages().empty());

    const platform::Listbox& table = Window1::instance().Listbox1();
    const GeographicLib::Geodesic geodesic(GeoGrid::a, 1 - GeoGrid::b / GeoGrid::a);
    const QList<QByteArray> was = points.trimmed().split('\n');
    QCOMPARE(table.ListCount(), was.size());
    for (int row = 0; row < table.ListCount(); ++row) {
        const QList<QByteArray> point = was[row].split('\t');
        double metres = 0.0;
        geodesic.Inverse(point[1].toDouble(), point[0].toDouble(), platform::Val(table.Cell(row, 2)),
                         platform::Val(table.Cell(row, 1)), metres);
        QVERIFY2(metres <= 0.001, qPrintable(QStringLiteral("%1 came back as %2, %3: %4 mm away")
                                                 .arg(QString::fromLatin1(was[row]).replace('\t', ", "),
                                                      QString::fromStdString(table.Cell(row, 1)),
                                                      QString::fromStdString(table.Cell(row, 2)))
                                                 .arg(metres * 1000)));
    }
}

void SaveTest::namesRowsThatDoNotComeBack_data()
{
    QTest::addColumn<QByteArray>("points"); // longitude and latitude, one point a line
    QTest::addColumn<int>("fixedZone");     // 0: each point in its own zone
    QTest::addColumn<QList<int>>("lost");   // the rows whose point the UTM file moves
    QTest::addColumn<QString>("message");   // how the one message starts; "" none

    // In fixed zone 32, points of the Norway area share their grid coordinates with points 1.5
    // degrees west of them; the point at 50 N lies outside the area.
    const QByteArray norway = "10\t60\n10.75\t59.9\n9\t50\n8\t62\n";
    QTest::newRow("Norway in fixed zone 32")
        << norway << 32 << QList<int>{1, 2, 4}
        << "The file is saved, but 3 rows will not come back where they are when it is opened (rows 1, 2 and 4): "
           "they lie in the Norway or Svalbard areas, where a UTM file cannot say which meridian fixed zone 32 used";
    // In fixed zone 34, points of the Svalbard area 4 or 5 degrees west of its meridian share their
    // grid coordinates with points east of 21 E, where zone 34 takes the meridian 27 E; the point
    // 1 degree west of it has no such twin.
    QTest::newRow("Svalbard in fixed zone 34")
        << QByteArray("16\t78.5\n20\t79\n17\t78\n") << 34 << QList<int>{1, 3}
        << "The file is saved, but 2 rows will not come back where they are when it is opened (rows 1 and 3): "
           "they lie in the Norway or Svalbard areas, where a UTM file cannot say which meridian fixed zone 34 used";
    // In fixed zone 31, the Shetland Islands lie west of the Norway area, 4.3 degrees west of the
    // zone's meridian; 3.2 E lies as far west of the area's meridian, 7.5 E, and has the same grid
    // coordinates. The point at 45 N, in the zone's own part, has no such twin.
    QTest::newRow("Shetland in fixed zone 31")
        << QByteArray("-1.3\t60.3\n2\t45\n") << 31 << QList<int>{1}
        << "The file is saved, but 1 row will not come back where it is when it is opened (row 1): its grid "
           "coordinates are also those of a point of the Norway or Svalbard areas on the area's own meridian, and "
           "as a UTM file cannot say which meridian fixed zone 31 used, File > Open gives back the area's point. ";
    QTest::newRow("Norway, each point in its own zone") << norway << 0 << QList<int>{} << "";
    // West of -180 the zone is 0, east of 186 it passes 61 (64 at 198.5 E): File > Open refuses both.
    QTest::newRow("zones 0 and 64")
        << QByteArray("-185\t40\n13\t45\n198.5\t-10\n") << 0 << QList<int>{1, 3}
        << "The file is saved, but 2 rows will not come back where they are when it is opened (rows 1 and 3): they "
           "lie west of -180 or east of 186 degrees of longitude, in zone 0 or a zone past 61, which File > Open "
           "refuses. Save Table keeps their longitude and latitude.";
    QTest::newRow("ordinary points in fixed zone 33")
        << QByteArray("13\t45\n16.5\t45\n10\t15\n") << 33 << QList<int>{} << "";
    // Fixed-zone mode projects the polar caps' points with the polar projection, as it finds them.
    QTest::newRow("polar caps in fixed zone 33")
        << QByteArray("10\t-85\n20\t85\n13.5\t-80.5\n16.5\t45\n10\t15\n") << 33 << QList<int>{} << "";
}

// Save UTM names the rows its file will not give back where they are, and only those: read back,
// exactly those rows lie far from where they were.
void SaveTest::namesRowsThatDoNotComeBack()
{
    QFETCH(QByteArray, points);
    QFETCH(int, fixedZone);
    QFETCH(QList<int>, lost);
    QFETCH(QString, message);

    const platform::Listbox& table = Window1::instance().Listbox1();
    openPoints(points, fixedZone);

    save("FileSaveUTM", "utm.txt");
    const QStringList shown = messagesShown();
    if (message.isEmpty()) {
        QCOMPARE(shown, QStringList{});
    } else {
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].startsWith(message), qPrintable(shown[0]));
    }

    testing::clearMessages();
    QVERIFY(reference::openFile(dir_.filePath("utm.txt")));
    const QList<QByteArray> was = points.split('\n');
    for (int row = 0; row < table.ListCount(); ++row) {
        const QList<QByteArray> point = was[row].split('\t');
        const double longitude = point[0].toDouble(), latitude = point[1].toDouble();
        const double north = (platform::Val(table.Cell(row, 2)) - latitude) * 111320;
        const double east = (platform::Val(table.Cell(row, 1)) - longitude) * 111320 * std::cos(latitude * M_PI / 180);
        QVERIFY2((std::hypot(north, east) > 1000) == lost.contains(row + 1), table.Cell(row, 1).c_str());
    }
}

void SaveTest::namesRowsJustOverAMetreAway_data()
{
    QTest::addColumn<double>("longitude"); // the row's point
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("azimuth"); // degrees from north, and metres: where its UTM cells are
    QTest::addColumn<double>("metres");
    QTest::addColumn<bool>("named");

    // A degree of latitude is 111.7 km near the poles and 110.6 km at the equator: a check that
    // takes 111.32 km for every degree finds the first row 0.999 m off, the second 1.005 m.
    QTest::newRow("1.002 m north at 80 N") << -57.0 << 80.0 << 0.0 << 1.002 << true;
    QTest::newRow("0.998 m north at 0.5 N") << 3.2 << 0.5 << 0.0 << 0.998 << false;
    QTest::newRow("1.002 m east at 45 S") << -75.2 << -45.0 << 90.0 << 1.002 << true;
    QTest::newRow("0.998 m south-west at 60 N") << 24.5 << 60.0 << 225.0 << 0.998 << false;
}

// Save UTM's check measures how far a row comes back: a row whose UTM cells stand for a point just
// over 1 m from its longitude and latitude is named, one just under is not. GeographicLib places
// that point and gives its grid coordinates (in the standard zone, outside the Norway and Svalbard
// areas and the polar caps, where the program's grid is the standard one).
void SaveTest::namesRowsJustOverAMetreAway()
{
    QFETCH(double, longitude);
    QFETCH(double, latitude);
    QFETCH(double, azimuth);
    QFETCH(double, metres);
    QFETCH(bool, named);

    const double flattening = 1 - GeoGrid::b / GeoGrid::a;
    double awayLatitude = 0.0;
    double awayLongitude = 0.0;
    GeographicLib::Geodesic(GeoGrid::a, flattening)
        .Direct(latitude, longitude, azimuth, metres, awayLatitude, awayLongitude);
    const int zone = static_cast<int>(std::floor((longitude + 180) / 6)) + 1;
    double x = 0.0;
    double y = 0.0;
    GeographicLib::TransverseMercator(GeoGrid::a, flattening, 0.9996)
        .Forward(6.0 * zone - 183, awayLatitude, awayLongitude, x, y);
    testapp::fillDataTable({{"  1", platform::Str(longitude), platform::Str(latitude),
                             std::to_string(latitude < 0 ? -zone : zone), platform::Str(x + 500000),
                             platform::Str(latitude < 0 ? y + 10000000 : y)}});

    save("FileSaveUTM", "utm.txt");
    const QStringList shown = messagesShown();
    if (named) {
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].startsWith("The file is saved, but 1 row will not come back where it is when it is "
                                     "opened (row 1): its zone, easting and northing read back more than 1 m away"),
                 qPrintable(shown[0]));
    } else {
        QCOMPARE(shown, QStringList{});
    }
}

// A row whose grid coordinates read back beyond the series' reach holds no point: Save UTM writes it
// as it stands, without a word, and File > Open says why in one sentence.
void SaveTest::rowBeyondReachReopensWithOneSentence()
{
    // 3,500 km east of zone 33's meridian: 46 degrees of longitude away at 32 N.
    testapp::fillDataTable({{"  1", "", "", "33", "3500000", "4000000"}});
    QCOMPARE(save("FileSaveUTM", "utm.txt"), QByteArray("UTM Zone\tEastings\tNorthings\n33\t3500000\t4000000\n"));
    QCOMPARE(messagesShown(), QStringList{});

    QVERIFY(reference::openFile(dir_.filePath("utm.txt")));
    QCOMPARE(messagesShown(),
             QStringList{"1 row holds no point (row 1): an easting and northing that lie more than 30 degrees of "
                         "longitude from the zone's central meridian, beyond the reach of the UTM series gives no "
                         "point. The row's longitude and latitude are left empty."});
    testing::clearMessages();
}

void SaveTest::failedSaveKeepsEarlierFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("fileSizeLimit"); // the disk fills up while writing

    QTest::newRow("a folder in the way") << "folder" << false;
    // Replacing the pipe by a file would break whatever reads it.
    QTest::newRow("a named pipe in the way") << "pipe" << false;
    QTest::newRow("no such folder") << "missing/out.txt" << false;
    QTest::newRow("disk full") << "out.txt" << true;
}

void SaveTest::failedSaveKeepsEarlierFile()
{
    QFETCH(QString, name);
    QFETCH(bool, fileSizeLimit);

    const QString path = dir_.filePath(name);
    QVERIFY(QDir(dir_.path()).mkpath("folder"));
    QVERIFY(reference::writeFile(dir_.filePath("folder/inside.txt"), "kept\n"));
    QVERIFY(reference::writeFile(dir_.filePath("out.txt"), "earlier file\n"));
    const QByteArray pipe = QFile::encodeName(dir_.filePath("pipe"));
    QVERIFY(QFile::exists(pipe) || ::mkfifo(pipe.constData(), 0644) == 0);
    QList<int> checks(2000, 1);
    checks[0] = 0;
    threeKindsOfRows({});
    platform::Listbox& table = Window1::instance().Listbox1();
    for (int row = 0; row < checks.size(); ++row) {
        table.AddRow({"", "-74.123456789", "40.123456789", "18", "584482.352063", "4505935.870123"});
        table.SetCellState(row, 0, checks[row]);
    }

    rlimit unlimited{};
    getrlimit(RLIMIT_FSIZE, &unlimited);
    if (fileSizeLimit) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit small{4096, unlimited.rlim_max};
        setrlimit(RLIMIT_FSIZE, &small);
    }
    testing::queueChooser(path.toStdString());
    const bool handled = Window1::instance().RunMenuHandler("FileSaveTable");
    setrlimit(RLIMIT_FSIZE, &unlimited);

    QVERIFY(handled);
    // One message naming the file; the skipped-rows count only follows a save that worked.
    const QStringList messages = messagesShown();
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages[0].contains(QDir::toNativeSeparators(path)), qPrintable(messages[0]));
    QCOMPARE(reference::readFile(dir_.filePath("out.txt")), "earlier file\n");
    QCOMPARE(reference::readFile(dir_.filePath("folder/inside.txt")), "kept\n");
    QCOMPARE(QDir(dir_.path()).entryList(QDir::Files), QStringList{"out.txt"});
    struct stat info {};
    QVERIFY(::stat(pipe.constData(), &info) == 0 && S_ISFIFO(info.st_mode));
}

QTEST_MAIN(SaveTest)
#include "tst_save.moc"
