// Zone rules: the zone, band and central meridian a geographic point gets (forward), and the
// central meridian and acceptance of a zone record (inverse).

#include "geodesy/GeoGrid.h"
#include "CapturedMessages.h"

#include <QtTest>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {
// get_grid_zone and get_lambda0 give their meridian in radians; multiplying by this (180 over pi)
// gives degrees, compared with the table to 1e-9, so its eleven digits are close enough even at
// 189 degrees.
constexpr double degreesPerRadian = 57.2957795131;
// Zone and band values at the ends of the 64-bit range, as input and as the numbers that infinite
// or huge coordinates are expected to produce.
constexpr std::int64_t int64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t int64Min = std::numeric_limits<std::int64_t>::min();
// Used as odd input, and in the meridian column as the marker for "not checked".
constexpr double noValue = std::numeric_limits<double>::quiet_NaN();
} // namespace

// Exercises the forward zone rule (get_grid_zone) and the inverse one (get_lambda0), both of which
// read the module-wide FixedUTMZone switch and report through the captured message function.
class TestZones : public QObject {
    Q_OBJECT

private slots:
    // Installed once for the whole run, so that a rejected zone record is recorded in a list the
    // test can read.
    void initTestCase()
    {
        capturedmessages::install();
    }
    void init()
    {
        // FixedUTMZone is module-wide: a gridZone row that turns it on must not leak into the next
        // row, whatever order the rows run in.
        GeoGrid::FixedUTMZone = false;
        // get_lambda0 checks that an accepted record leaves the list empty and a rejected one adds
        // exactly one message, so each row starts from an empty list.
        capturedmessages::clear();
    }
    // Reset again after each test as well, so that a failing check that returns early still leaves
    // the switch off.
    void cleanup() { GeoGrid::FixedUTMZone = false; }

    // Declared first: Qt Test runs the slots in the order they are declared, so this sees the
    // module before any other test function has used it.
    void moduleStateAtLoad();
    void gridZone_data();
    void gridZone();
    void lambda0_data();
    void lambda0();
};

// Before anything is converted, both axes are 0, the remembered zone record is all zeros, no
// points are counted and no entered data is kept.
void TestZones::moduleStateAtLoad()
{
    QCOMPARE(GeoGrid::a, 0.0);
    QCOMPARE(GeoGrid::b, 0.0);
    QCOMPARE(GeoGrid::utmZone, (GeoGrid::ZoneRecord{0, 0, 0}));
    QCOMPARE(GeoGrid::npts, std::int64_t{0});
    QVERIFY(GeoGrid::DataAsEntered.empty());
}

// Band numbers here follow floor((lat + 80) / 8): latitude 0 gives 10, 60 gives 17, 81 and 84 give
// 20, -80 gives 0, -88 gives -1.
void TestZones::gridZone_data()
{
    QTest::addColumn<double>("lon");
    QTest::addColumn<double>("lat");
    QTest::addColumn<bool>("fixed");
    QTest::addColumn<qint64>("keptZone"); // element 1 before the call
    QTest::addColumn<qint64>("zone");
    QTest::addColumn<qint64>("band");
    QTest::addColumn<double>("meridian"); // degrees; NaN: not checked

    // Zone boundaries belong to the zone east of them; nothing is wrapped.
    QTest::newRow("date line west") << -174.0 << 0.0 << false << qint64{0} << qint64{2} << qint64{10} << -171.0;
    // The zone is floor((lon + 180) / 6) + 1 and its meridian 6 * zone - 183: -180 gives zone 1 on
    // -177.
    QTest::newRow("-180") << -180.0 << 0.0 << false << qint64{0} << qint64{1} << qint64{10} << -177.0;
    QTest::newRow("greenwich") << 0.0 << 0.0 << false << qint64{0} << qint64{31} << qint64{10} << 3.0;
    QTest::newRow("boundary -6") << -6.0 << 0.0 << false << qint64{0} << qint64{30} << qint64{10} << -3.0;
    // 180 gives floor(360 / 6) + 1 = 61, on 183 degrees, rather than wrapping round to zone 1.
    QTest::newRow("180 is zone 61") << 180.0 << 0.0 << false << qint64{0} << qint64{61} << qint64{10} << 183.0;
    // floor(-5 / 6) + 1 = 0, and the meridian 6 * 0 - 183 = -183.
    QTest::newRow("-185 not wrapped") << -185.0 << 0.0 << false << qint64{0} << qint64{0} << qint64{10} << -183.0;
    // floor(366 / 6) + 1 = 62, meridian 189.
    QTest::newRow("186 not wrapped") << 186.0 << 0.0 << false << qint64{0} << qint64{62} << qint64{10} << 189.0;

    // Southern special area: 56 < lat < 64, 0 < lon < 12.
    QTest::newRow("south area 1.5") << 2.9 << 60.0 << false << qint64{0} << qint64{31} << qint64{17} << 1.5;
    // 3 E is where the area's meridian changes from 1.5 to 7.5, and 3 itself takes 7.5; the zone
    // number still follows the 6-degree rule, so zone 31 is paired with 7.5.
    QTest::newRow("south area lon 3") << 3.0 << 60.0 << false << qint64{0} << qint64{31} << qint64{17} << 7.5;
    QTest::newRow("south area zone 31") << 5.0 << 60.0 << false << qint64{0} << qint64{31} << qint64{17} << 7.5;
    QTest::newRow("south area zone 32") << 10.0 << 60.0 << false << qint64{0} << qint64{32} << qint64{17} << 7.5;
    // The area's latitude limits are strict: at exactly 56 N the zone's own meridian, 9, holds.
    QTest::newRow("lat 56 outside") << 10.0 << 56.0 << false << qint64{0} << qint64{32} << qint64{17} << 9.0;
    QTest::newRow("lat 64 outside") << 10.0 << 64.0 << false << qint64{0} << qint64{32} << qint64{18} << 9.0;
    // Its longitude limits are strict too: 0 and 12 are outside.
    QTest::newRow("lon 0 outside") << 0.0 << 60.0 << false << qint64{0} << qint64{31} << qint64{17} << 3.0;
    QTest::newRow("lon 12 outside") << 12.0 << 60.0 << false << qint64{0} << qint64{33} << qint64{17} << 15.0;

    // Northern special area: 72 < lat <= 84, 0 < lon < 42.
    QTest::newRow("north area 15 (band 20)") << 10.0 << 81.0 << false << qint64{0} << qint64{32} << qint64{20} << 15.0;
    // 9 E takes 15, as 3 E takes 7.5 in the southern area; 8.9 E just west of it takes 4.5.
    QTest::newRow("north area lon 9") << 9.0 << 75.0 << false << qint64{0} << qint64{32} << qint64{19} << 15.0;
    QTest::newRow("north area 4.5") << 8.9 << 75.0 << false << qint64{0} << qint64{32} << qint64{19} << 4.5;
    QTest::newRow("north area 27") << 21.0 << 75.0 << false << qint64{0} << qint64{34} << qint64{19} << 27.0;
    // 84 N is still inside the northern area, so zone 36 is given 37.5.
    QTest::newRow("north area 37.5 at 84") << 35.0 << 84.0 << false << qint64{0} << qint64{36} << qint64{20} << 37.5;
    QTest::newRow("lon 42 outside") << 42.0 << 75.0 << false << qint64{0} << qint64{38} << qint64{19} << 45.0;
    QTest::newRow("lat 72 outside") << 10.0 << 72.0 << false << qint64{0} << qint64{32} << qint64{19} << 9.0;

    // Polar limits: 84 and -80 are not polar.
    QTest::newRow("lat 84") << 0.0 << 84.0 << false << qint64{0} << qint64{31} << qint64{20} << 3.0;
    // Beyond 84 N the meridian becomes 0 while the zone and the band are still computed by the
    // same rules as elsewhere.
    QTest::newRow("lat 84.5 polar") << 0.0 << 84.5 << false << qint64{0} << qint64{31} << qint64{20} << 0.0;
    QTest::newRow("lat 88") << 10.0 << 88.0 << false << qint64{0} << qint64{32} << qint64{21} << 0.0;
    // -80 is not polar: band 0 and the zone's own meridian 3.
    QTest::newRow("lat -80") << 0.0 << -80.0 << false << qint64{0} << qint64{31} << qint64{0} << 3.0;
    QTest::newRow("lat -80.5 polar") << 0.0 << -80.5 << false << qint64{0} << qint64{31} << qint64{0} << 0.0;
    // -88 gives band floor(-8 / 8) = -1 and the polar meridian 0.
    QTest::newRow("lat -88") << 0.0 << -88.0 << false << qint64{0} << qint64{31} << qint64{-1} << 0.0;
    // A hair south of the equator gives floor(79.999999 / 8) = 9, not band 10.
    QTest::newRow("equator south") << 3.0 << -1e-6 << false << qint64{0} << qint64{31} << qint64{9} << 3.0;

    // Fixed-zone mode keeps element 1 and projects on its meridian, inside the special areas too:
    // a point given zone 33 with the area's 7.5 degrees would read back 7.5 degrees east.
    QTest::newRow("fixed own") << 10.0 << 45.0 << true << qint64{33} << qint64{33} << qint64{15} << 15.0;
    // In fixed-zone mode even a point of the southern area is projected on zone 33's own meridian,
    // 15, not on the area's 7.5.
    QTest::newRow("fixed special") << 5.0 << 60.0 << true << qint64{33} << qint64{33} << qint64{17} << 15.0;
    // The polar meridian 0 holds in fixed-zone mode too.
    QTest::newRow("fixed polar") << 10.0 << 86.0 << true << qint64{33} << qint64{33} << qint64{20} << 0.0;

    // Odd input gives defined zone numbers, which the inverse then rejects.
    QTest::newRow("NaN lon") << noValue << 10.0 << false << qint64{0} << qint64{0} << qint64{11} << -183.0;
    // A NaN latitude gives band 0, while the zone comes from the longitude as usual: 32, on 9 E.
    QTest::newRow("NaN lat") << 10.0 << noValue << false << qint64{0} << qint64{32} << qint64{0} << 9.0;
    // Both numbers saturate at the largest int64, and a latitude that large gets the polar
    // meridian 0.
    QTest::newRow("huge lon") << 1e300 << 1e300 << false << qint64{0} << qint64{int64Max} << qint64{int64Max} << 0.0;
    QTest::newRow("-inf lon") << -std::numeric_limits<double>::infinity() << 0.0 << false << qint64{0}
                              << qint64{int64Min} << qint64{10} << noValue;
    // The kept zone is returned as it came in, however extreme; its meridian is not checked.
    QTest::newRow("fixed extreme zone") << 0.0 << 0.0 << true << qint64{int64Min} << qint64{int64Min} << qint64{10}
                                        << noValue;
}

void TestZones::gridZone()
{
    QFETCH(double, lon);
    QFETCH(double, lat);
    QFETCH(bool, fixed);
    QFETCH(qint64, keptZone);
    QFETCH(qint64, zone);
    QFETCH(qint64, band);
    QFETCH(double, meridian);

    GeoGrid::FixedUTMZone = fixed;
    // Elements 0 and 2 start as sentinels: 7 must survive the call untouched, and 99 must be
    // overwritten by the band.
    GeoGrid::ZoneRecord record{7, keptZone, 99};
    // A sentinel, so that a call that never sets lambda0 cannot pass by chance against a meridian
    // of 0.
    double lambda0 = 123.0;
    GeoGrid::get_grid_zone(lon, lat, record, lambda0);

    QCOMPARE(record[0], std::int64_t{7});
    QCOMPARE(record[1], std::int64_t{zone});
    QCOMPARE(record[2], std::int64_t{band});
    // The NaN marker skips the meridian check for rows whose meridian is not checked.
    if (!std::isnan(meridian)) {
        QVERIFY2(std::abs(lambda0 * degreesPerRadian - meridian) < 1e-9,
                 qPrintable(QString::number(lambda0 * degreesPerRadian)));
    }
}

void TestZones::lambda0_data()
{
    QTest::addColumn<qint64>("zone");
    QTest::addColumn<qint64>("band");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<double>("meridian"); // degrees

    // The zone's sign, which elsewhere marks the hemisphere, is ignored: -33 gives 6 * 33 - 183 =
    // 15.
    QTest::newRow("sign ignored") << qint64{-33} << qint64{5} << true << 15.0;
    QTest::newRow("zone 1") << qint64{1} << qint64{15} << true << -177.0;
    QTest::newRow("zone 61") << qint64{61} << qint64{15} << true << 183.0;
    // Zone numbers are accepted from 1 to 61 by their size; 0, 62 and -62 are rejected.
    QTest::newRow("zone 0") << qint64{0} << qint64{15} << false << 0.0;
    QTest::newRow("zone 62") << qint64{62} << qint64{15} << false << 0.0;
    QTest::newRow("zone -62") << qint64{-62} << qint64{5} << false << 0.0;
    // The int64 extremes are rejected like any other zone out of range.
    QTest::newRow("zone int64 min") << qint64{int64Min} << qint64{15} << false << 0.0;
    QTest::newRow("zone int64 max") << qint64{int64Max} << qint64{15} << false << 0.0;

    // Band lower edges: beyond the polar limits the meridian is 0; band 0 (-80) is not polar.
    QTest::newRow("band 21") << qint64{31} << qint64{21} << true << 0.0;
    QTest::newRow("band -1") << qint64{31} << qint64{-1} << true << 0.0;
    QTest::newRow("band 0") << qint64{31} << qint64{0} << true << 3.0;
    QTest::newRow("band int64 max") << qint64{31} << qint64{int64Max} << true << 0.0;
    QTest::newRow("band int64 min") << qint64{31} << qint64{int64Min} << true << 0.0;

    // Band 20 (lower edge 80 N) is the only band whose edge lies in a special area.
    QTest::newRow("band 20 zone 31") << qint64{31} << qint64{20} << true << 3.0;
    QTest::newRow("band 20 zone 32") << qint64{32} << qint64{20} << true << 4.5;
    QTest::newRow("band 20 zone 33") << qint64{33} << qint64{20} << true << 15.0;
    QTest::newRow("band 20 zone 34") << qint64{34} << qint64{20} << true << 15.0;
    QTest::newRow("band 20 zone 35") << qint64{35} << qint64{20} << true << 27.0;
    QTest::newRow("band 20 zone 36") << qint64{36} << qint64{20} << true << 27.0;
    QTest::newRow("band 20 zone 37") << qint64{37} << qint64{20} << true << 37.5;
    QTest::newRow("band 20 zone 38") << qint64{38} << qint64{20} << true << 45.0;
    QTest::newRow("band 19 zone 33") << qint64{33} << qint64{19} << true << 15.0;
    // Band 17's lower edge, 56 N, is itself outside the southern area, so zone 32 keeps 9.
    QTest::newRow("band 17 zone 32") << qint64{32} << qint64{17} << true << 9.0;
    // Band 18 starts at 64 N, again outside the area: zone 31 keeps its own 3.
    QTest::newRow("band 18 zone 31") << qint64{31} << qint64{18} << true << 3.0;
}

void TestZones::lambda0()
{
    QFETCH(qint64, zone);
    QFETCH(qint64, band);
    QFETCH(bool, accepted);
    QFETCH(double, meridian);

    const GeoGrid::ZoneRecord record{0, zone, band};
    // A rejected record must leave lambda0 exactly as it was; this value could not come out of any
    // zone.
    const double untouched = -999.0;
    double lambda0 = untouched;
    // A sentinel: the call must set it to 0 when it accepts the record and to -1 when it rejects
    // it.
    std::int64_t status = 42;
    GeoGrid::get_lambda0(record, lambda0, status);

    if (accepted) {
        QCOMPARE(status, std::int64_t{0});
        QVERIFY2(std::abs(lambda0 * degreesPerRadian - meridian) < 1e-9,
                 qPrintable(QString::number(lambda0 * degreesPerRadian)));
        // An accepted record must report nothing.
        QVERIFY(capturedmessages::messages().empty());
    } else {
        QCOMPARE(status, std::int64_t{-1});
        QCOMPARE(lambda0, untouched);
        // A rejected record reports exactly one message, through the captured message function
        // rather than a dialog.
        QCOMPARE(capturedmessages::messages(), (std::vector<std::string>{"Invalid grid zone format"}));
    }
}

QTEST_MAIN(TestZones)
#include "tst_zones.moc"
