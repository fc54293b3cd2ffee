// File > Open through the main window: the header kinds, each kind's data lines, the datum and
// zone prompts, and files that are empty, cut short or cannot be read.

#include "../TestApp.h"
#include "Reference.h"
#include "mainwindow/DatumTable.h"
#include "platform/Text.h"
#include "pointfiles/UTMZoneDialog.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <optional>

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

void answerZone(const QString& typed)
{
    testing::queueModal([typed](platform::Window& window) {
        auto& dialog = static_cast<UTMZoneDialog&>(window);
        QCOMPARE(dialog.TextField1().Text(), "0");
        if (typed.isEmpty()) {
            dialog.PushButton2().Push();
            return;
        }
        dialog.TextField1().SetText(typed.toStdString());
        dialog.PushButton1().Push();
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
    void classifiesFile_data();
    void classifiesFile();
    void labelsRows();
    void asksZone_data();
    void asksZone();
    void threeFieldLineSetsZoneForLaterLines();
    void rejectedZoneHoldsNoPoint();
    void unreadableFileChangesNothing_data();
    void unreadableFileChangesNothing();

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

    QVERIFY(testing::messages().empty());
    QCOMPARE(GeoGrid::a, DatumTable::entries[static_cast<std::size_t>(datum)].a);
    if (!longitudeCell.isEmpty())
        QCOMPARE(cell(row, 1), longitudeCell.toStdString());
    QCOMPARE(cell(row, 3), zoneCell.toStdString());
    QVERIFY2(groundMetres(value(row, 1), value(row, 2), longitude, latitude) < tolerance,
             (cell(row, 1) + " " + cell(row, 2)).c_str());
    QVERIFY2(std::abs(value(row, 4) - easting) < tolerance, cell(row, 4).c_str());
    QVERIFY2(std::abs(value(row, 5) - northing) < tolerance, cell(row, 5).c_str());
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
    // An unsupported header still lists every line, unconverted, and keeps the entry mode.
    QTest::newRow("neither word") << QByteArray("Name\tValue\nA\t1\nB\t2\n") << false << "?" << 2 << false << 0;
    // No zone anywhere: every row is added, and the conversion's two messages come once for the
    // whole file, not once per line.
    QTest::newRow("UTM without zone") << QByteArray("Eastings\tNorthings\tHeight\tName\n1\t2\t3\t4\n5\t6\t7\t8\n")
                                      << true << "UTM" << 2 << false << 2;
    QTest::newRow("zone 0 on every line")
        << QByteArray("Zone\tEastings\tNorthings\n0\t500000\t4500000\n0\t500000\t4500000\n0\t500000\t4500000\n")
        << true << "UTM" << 3 << false << 2;
    QTest::newRow("header only") << QByteArray("Longitude\tLatitude\n") << false << "LL" << 0 << true << 0;
    QTest::newRow("header without line end") << QByteArray("Longitude\tLatitude") << false << "LL" << 0 << true << 0;
    QTest::newRow("empty file") << QByteArray() << false << "?" << 0 << false << 0;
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
        if (dataAsEntered == "?")
            QCOMPARE(cell(row, 1) + cell(row, 2) + cell(row, 3) + cell(row, 4) + cell(row, 5), "");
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

void OpenTest::asksZone_data()
{
    QTest::addColumn<QString>("typed"); // "" presses Cancel
    QTest::addColumn<bool>("opened");

    QTest::newRow("southern zone") << "-19" << true;
    QTest::newRow("zone 0") << "0" << false;
    QTest::newRow("cancel") << "" << false;
}

void OpenTest::asksZone()
{
    QFETCH(QString, typed);
    QFETCH(bool, opened);

    Window1& window = Window1::instance();
    window.Listbox1().AddRow({"1", "stale"});
    GeoGrid::npts = 1;
    const bool result = open("Eastings\tNorthings\n" + utmLine(-70, -33, -19, "EN") + utmLine(-68.5, -34, -19, "EN"),
                             2, "south.txt", typed);

    QCOMPARE(result, opened);
    QCOMPARE(window.Title(), "south.txt");
    QCOMPARE(GeoGrid::a, DatumTable::entries[2].a);
    QCOMPARE(GeoGrid::DataAsEntered, "UTM");
    if (!opened) {
        QCOMPARE(testing::messages(),
                 std::vector<std::string>{"You can't enter UTM data without specifying a zone. Entry is canceled"});
        QCOMPARE(window.Listbox1().ListCount(), 0);
        QCOMPARE(GeoGrid::npts, 0);
        QVERIFY(window.RadioButton1().Value()); // the entry mode is not switched
        return;
    }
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

    QCOMPARE(testing::messages(), (std::vector<std::string>{"Invalid grid zone format", "Unable to translate UTM to LL"}));
    QCOMPARE(cell(1, 3), "0");
    QCOMPARE(cell(1, 4), "500000");
    // Neither a made-up 0 and 0 nor the longitude and latitude of the row before.
    QCOMPARE(cell(1, 1), "");
    QCOMPARE(cell(1, 2), "");
}

void OpenTest::unreadableFileChangesNothing_data()
{
    QTest::addColumn<QString>("path"); // in the test's folder; "" cancels the chooser
    QTest::addColumn<QString>("reason");

    QTest::newRow("cancelled chooser") << "" << "";
    QTest::newRow("missing file") << "missing.txt" << "No such file or directory";
    QTest::newRow("a folder") << "folder" << "it is a folder, not a regular file";
    // Opening a pipe would wait for a writer for good.
    QTest::newRow("a named pipe") << "pipe" << "it is a named pipe, not a regular file";
}

void OpenTest::unreadableFileChangesNothing()
{
    QFETCH(QString, path);
    QFETCH(QString, reason);

    Window1& window = Window1::instance();
    QVERIFY(open(fixture("geographic.txt"), 2, "before.txt"));
    window.RadioButton2().SetValue(true);
    GeoGrid::FixedUTMZone = true;
    const std::string firstRow = cell(0, 1) + cell(0, 3) + cell(0, 5);
    QVERIFY(QDir(dir_.path()).mkpath("folder"));
    const QByteArray pipe = QFile::encodeName(dir_.filePath("pipe"));
    QVERIFY(QFile::exists(pipe) || ::mkfifo(pipe.constData(), 0644) == 0);

    const QString full = path.isEmpty() ? QString() : dir_.filePath(path);
    testing::queueChooser(full.toStdString());
    QVERIFY(!window.RunMenuHandler("FileOpen")); // no datum dialog queued: none may be shown

    if (path.isEmpty()) {
        QVERIFY(testing::messages().empty());
    } else {
        QCOMPARE(testing::messages().size(), 1u);
        const QString message = QString::fromStdString(testing::messages()[0]);
        QVERIFY2(message.contains(QDir::toNativeSeparators(full)) && message.contains(reason), qPrintable(message));
    }
    QCOMPARE(window.Title(), "before.txt");
    QCOMPARE(window.Listbox1().ListCount(), 3);
    QCOMPARE(GeoGrid::npts, 3);
    QCOMPARE(cell(0, 1) + cell(0, 3) + cell(0, 5), firstRow);
    QCOMPARE(GeoGrid::a, DatumTable::entries[2].a);
    QCOMPARE(window.PopupMenu1().ListIndex(), 2);
    QVERIFY(GeoGrid::FixedUTMZone);
    QVERIFY(window.RadioButton2().Value());
    QCOMPARE(GeoGrid::DataAsEntered, "LL");
}

QTEST_MAIN(OpenTest)
#include "tst_open.moc"
