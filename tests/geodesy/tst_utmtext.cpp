// Points written as a UTM file's text and read back as a UTM file is read: the zone with the
// hemisphere's sign, the easting and northing as the tables write numbers, and a zone record that
// says only the zone and the hemisphere. The poles, the points that fixed-zone mode projected
// (polar ones included), the edges of the Norway and Svalbard areas, and the antimeridian. GeographicLib measures how far a point came back
// and gives the polar point that a grid position stands for.

#include "geodesy/GeoGrid.h"
#include "text/Text.h"
#include "CapturedMessages.h"
#include "Ellipsoids.h"

#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/PolarStereographic.hpp>

#include <QtTest>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace {

constexpr double noValue = std::numeric_limits<double>::quiet_NaN();
constexpr double upsScale = 0.994;
constexpr double upsFalseOrigin = 2000000.0;

// The caps' own accuracy (0.012 mm, the two angle constants near 180 degrees of longitude) and
// half the text's last digit of an easting and a northing.
constexpr double capTolerance = 0.00002;

struct UtmText {
    std::string zone;
    std::string easting;
    std::string northing;
};

// ll2utm, in fixed-zone mode when `fixedZone` is not 0, written as the tables write a point: the
// zone with a minus sign below latitude 0.
UtmText write(double lon, double lat, std::int64_t fixedZone)
{
    GeoGrid::FixedUTMZone = fixedZone != 0;
    GeoGrid::ZoneRecord record{0, fixedZone, 0};
    double easting = noValue;
    double northing = noValue;
    GeoGrid::ll2utm(lon, lat, easting, northing, record);
    GeoGrid::FixedUTMZone = false;
    const std::int64_t zone = record[GeoGrid::ZoneNumber];
    return {platform::Str(lat < 0 ? -zone : zone), platform::Str(easting), platform::Str(northing)};
}

// The zone text's number toward zero, its sign the hemisphere.
void read(const UtmText& text, double& lon, double& lat)
{
    const std::int64_t zone = platform::Trunc(platform::Val(text.zone));
    const std::int64_t band = zone < 0 ? GeoGrid::SouthernHemisphereBand : GeoGrid::NorthernHemisphereBand;
    lon = noValue;
    lat = noValue;
    GeoGrid::utm2ll(platform::Val(text.easting), platform::Val(text.northing), lon, lat,
                    GeoGrid::ZoneRecord{0, zone, band});
}

double metresBetween(double lon1, double lat1, double lon2, double lat2)
{
    const GeographicLib::Geodesic geodesic(GeoGrid::a, 1 - GeoGrid::b / GeoGrid::a);
    double metres = noValue;
    geodesic.Inverse(lat1, lon1, lat2, lon2, metres);
    return metres;
}

QString where(double lon, double lat)
{
    return QStringLiteral("%1, %2").arg(lon, 0, 'f', 10).arg(lat, 0, 'f', 10);
}

// Reads `text` back on the ellipsoid in force, named `ellipsoid`: nothing when it came back within
// `tolerance` (metres) of the wanted point, else where it came back.
QString readBackMisses(const char* ellipsoid, const UtmText& text, double wantLon, double wantLat, double tolerance)
{
    double backLon = noValue;
    double backLat = noValue;
    read(text, backLon, backLat);
    const double metres = metresBetween(wantLon, wantLat, backLon, backLat);
    if (metres <= tolerance)
        return {};
    return QStringLiteral("%1: came back as %2, %3 m from %4")
        .arg(QString::fromUtf8(ellipsoid), where(backLon, backLat))
        .arg(metres)
        .arg(where(wantLon, wantLat));
}

} // namespace

class TestUtmText : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { capturedmessages::install(); }
    void init() { capturedmessages::startTest(); }
    void cleanup() { QVERIFY(capturedmessages::endTestQuietly()); }

    void poles_data();
    void poles();
    void fixedZone_data();
    void fixedZone();
    void fixedZoneFarEastOfMeridian_data();
    void fixedZoneFarEastOfMeridian();
    void areaEdges_data();
    void areaEdges();
    void antimeridian_data();
    void antimeridian();
};

void TestUtmText::poles_data()
{
    QTest::addColumn<double>("lon");
    QTest::addColumn<double>("lat");
    QTest::addColumn<qint64>("zone");

    QTest::newRow("zone 33, North Pole") << 16.0 << 90.0 << qint64{33};
    QTest::newRow("zone 33, South Pole") << 16.0 << -90.0 << qint64{33};
    QTest::newRow("zone 1, North Pole") << -178.5 << 90.0 << qint64{1};
    QTest::newRow("zone 14, North Pole") << -100.0 << 90.0 << qint64{14};
    QTest::newRow("zone 30, South Pole") << -3.0 << -90.0 << qint64{30};
    QTest::newRow("zone 31, North Pole") << 0.0 << 90.0 << qint64{31};
    QTest::newRow("zone 60, South Pole") << 179.9 << -90.0 << qint64{60};
    QTest::newRow("zone 61, North Pole") << 180.0 << 90.0 << qint64{61};
    QTest::newRow("zone 61, South Pole") << 180.0 << -90.0 << qint64{61};
}

// Either pole is one grid position, easting and northing 2000000, whatever its longitude. It reads
// back as the pole with a longitude inside its zone: within -180..180 the only one of zone 61 is
// 180.
void TestUtmText::poles()
{
    QFETCH(double, lon);
    QFETCH(double, lat);
    QFETCH(qint64, zone);
    const double west = 6.0 * zone - 186;
    for (const ellipsoids::Axes& axes : ellipsoids::all) {
        GeoGrid::a = axes.a;
        GeoGrid::b = axes.b;
        const UtmText text = write(lon, lat, 0);
        QCOMPARE(QString::fromStdString(text.zone), QString::number(lat < 0 ? -zone : zone));
        QCOMPARE(QString::fromStdString(text.easting), QStringLiteral("2000000"));
        QCOMPARE(QString::fromStdString(text.northing), QStringLiteral("2000000"));

        double backLon = noValue;
        double backLat = noValue;
        read(text, backLon, backLat);
        QVERIFY2(backLat == lat, qPrintable(QStringLiteral("%1: latitude %2").arg(axes.name).arg(backLat, 0, 'g', 17)));
        const bool insideZone = zone == 61 ? backLon == 180.0 : backLon >= west && backLon < west + 6;
        QVERIFY2(insideZone, qPrintable(QStringLiteral("%1: longitude %2").arg(axes.name).arg(backLon, 0, 'f', 12)));
    }
}

void TestUtmText::fixedZone_data()
{
    QTest::addColumn<qint64>("zone");
    QTest::addColumn<double>("lon");
    QTest::addColumn<double>("lat");
    // NaN: the point itself comes back. Otherwise the meridian of the area's point whose grid
    // coordinates the fixed zone gave this point: that point comes back instead.
    QTest::addColumn<double>("areaMeridian");
    QTest::addColumn<double>("tolerance"); // metres on the ground

    // A file of five points in Fixed 33: three in or near the polar caps, two ordinary.
    QTest::newRow("33, south cap west of the zone") << qint64{33} << 10.0 << -85.0 << noValue << capTolerance;
    QTest::newRow("33, north cap east of the zone") << qint64{33} << 20.0 << 85.0 << noValue << capTolerance;
    QTest::newRow("33, south cap inside the zone") << qint64{33} << 13.5 << -80.5 << noValue << capTolerance;
    QTest::newRow("33, 1.5 degrees east") << qint64{33} << 16.5 << 45.0 << noValue << 0.001;
    QTest::newRow("33, 5 degrees west") << qint64{33} << 10.0 << 15.0 << noValue << 0.001;

    // Polar points of other zones, a turn away, at the poles and a hair beyond the caps' limits.
    QTest::newRow("1, north cap across 180") << qint64{1} << 179.0 << 85.0 << noValue << capTolerance;
    QTest::newRow("61, south cap across 180") << qint64{61} << -179.5 << -86.0 << noValue << capTolerance;
    QTest::newRow("31, south cap far west") << qint64{31} << -120.0 << -89.5 << noValue << capTolerance;
    QTest::newRow("34, north cap above Svalbard") << qint64{34} << 15.0 << 85.0 << noValue << capTolerance;
    QTest::newRow("32, North Pole") << qint64{32} << 100.0 << 90.0 << noValue << capTolerance;
    QTest::newRow("56, South Pole") << qint64{56} << -60.0 << -90.0 << noValue << capTolerance;
    QTest::newRow("33, a hair beyond 84 N") << qint64{33} << 100.0 << 84.000000000001 << noValue << capTolerance;
    QTest::newRow("18, a hair beyond 80 S") << qint64{18} << -45.0 << -80.000000000001 << noValue << capTolerance;

    // Ordinary points of both hemispheres.
    QTest::newRow("18, New York") << qint64{18} << -74.0 << 40.7 << noValue << 0.001;
    QTest::newRow("55, Sydney") << qint64{55} << 151.2 << -33.9 << noValue << 0.001;

    // The Norway and Svalbard areas, in zones whose meridian no area changes.
    QTest::newRow("33, southern Norway area") << qint64{33} << 10.0 << 60.0 << noValue << 0.001;
    QTest::newRow("33, Longyearbyen") << qint64{33} << 15.63 << 78.22 << noValue << 0.001;
    QTest::newRow("35, Svalbard area") << qint64{35} << 22.0 << 78.0 << noValue << 0.001;

    // Known limitation: in zones 31, 32, 34, 36 and 37 fixed-zone mode puts an area's point on the
    // zone's own meridian, where its grid coordinates are those that variable-zone mode gives the
    // point as far from the area's meridian. Only the second is a point of that zone for the zone
    // rules, so that one is what a UTM file gives back.
    QTest::newRow("32, Oslo area") << qint64{32} << 10.0 << 60.0 << 7.5 << 0.001;
    QTest::newRow("31, southern Norway area") << qint64{31} << 1.0 << 60.0 << 7.5 << 0.001;
    QTest::newRow("34, Svalbard area") << qint64{34} << 15.0 << 78.0 << 27.0 << 0.001;
    QTest::newRow("36, Svalbard area") << qint64{36} << 31.0 << 80.0 << 37.5 << 0.001;
    QTest::newRow("37, Svalbard area") << qint64{37} << 38.0 << 75.0 << 37.5 << 0.001;
    // The same holds for a point just outside the areas whose grid coordinates on the zone's own
    // meridian are those of a point of an area on the area's meridian: in fixed zone 31, the
    // Shetland Islands, 4.3 degrees west of 3 E, share theirs with 3.2 E, 4.3 degrees west of 7.5 E.
    QTest::newRow("31, Shetland, west of the area") << qint64{31} << -1.3 << 60.3 << 7.5 << 0.001;
}

// Converted in one fixed zone, written as a UTM file, read back.
void TestUtmText::fixedZone()
{
    QFETCH(qint64, zone);
    QFETCH(double, lon);
    QFETCH(double, lat);
    QFETCH(double, areaMeridian);
    QFETCH(double, tolerance);
    const double wantLon = std::isnan(areaMeridian) ? lon : lon - (6.0 * zone - 183) + areaMeridian;
    for (const ellipsoids::Axes& axes : ellipsoids::all) {
        GeoGrid::a = axes.a;
        GeoGrid::b = axes.b;
        const UtmText text = write(lon, lat, zone);
        QCOMPARE(platform::Trunc(platform::Val(text.zone)), lat < 0 ? -zone : zone);
        const QString miss = readBackMisses(axes.name, text, wantLon, lat, tolerance);
        QVERIFY2(miss.isEmpty(), qPrintable(miss));
    }
}

void TestUtmText::fixedZoneFarEastOfMeridian_data()
{
    QTest::addColumn<double>("lon");
    QTest::addColumn<double>("lat");
    QTest::newRow("10 degrees east at 17 N") << 25.0 << 17.0;
    QTest::newRow("13 degrees east at 72 S") << 28.0 << -72.0;
}

// Known limitation: far east of a fixed zone's meridian (7.8 degrees or more near 12 to 24 N, 10.6
// or more near 58 to 78 S) a point gets grid coordinates that a polar point of its hemisphere also
// gets in that fixed zone. A UTM file gives back the polar point, so that every fixed-zone polar
// point comes back.
void TestUtmText::fixedZoneFarEastOfMeridian()
{
    QFETCH(double, lon);
    QFETCH(double, lat);
    const bool north = lat > 0;
    for (const ellipsoids::Axes& axes : ellipsoids::all) {
        GeoGrid::a = axes.a;
        GeoGrid::b = axes.b;
        const UtmText text = write(lon, lat, 33);

        const GeographicLib::PolarStereographic polar(axes.a, 1 - axes.b / axes.a, upsScale);
        double polarLat = noValue;
        double polarLon = noValue;
        polar.Reverse(north, platform::Val(text.easting) - upsFalseOrigin,
                      platform::Val(text.northing) - upsFalseOrigin, polarLat, polarLon);
        QVERIFY(north ? polarLat > 84 : polarLat < -80);
        const QString miss = readBackMisses(axes.name, text, polarLon, polarLat, capTolerance);
        QVERIFY2(miss.isEmpty(), qPrintable(miss));
    }
}

void TestUtmText::areaEdges_data()
{
    QTest::addColumn<double>("lon");
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("tolerance"); // metres on the ground

    // A millimetre of latitude is 0.000000009 degrees. Inside an area the point's grid coordinates
    // on the area's meridian are those of a point just outside it on the zone's own meridian, 1.5
    // to 6 degrees away; the series' error must not carry the reading across the edge.
    QTest::newRow("1 mm inside 56 N, zone 32 on 7.5 E") << 10.0 << 56.000000009 << 0.001;
    QTest::newRow("0.05 mm inside 56 N, zone 32 on 7.5 E") << 9.5 << 56.00000000045 << 0.001;
    QTest::newRow("1 mm inside 56 N, zone 31 on 7.5 E") << 5.0 << 56.000000009 << 0.001;
    QTest::newRow("1 mm inside 64 N, zone 31 on 1.5 E") << 2.0 << 63.999999991 << 0.001;
    QTest::newRow("1 mm inside 64 N, zone 31 on 7.5 E") << 5.0 << 63.999999991 << 0.001;
    QTest::newRow("1 mm inside 72 N, zone 31 on 4.5 E") << 4.0 << 72.000000009 << 0.001;
    QTest::newRow("1 mm inside 72 N, zone 32 on 15 E") << 11.0 << 72.000000009 << 0.001;
    QTest::newRow("1 mm inside 72 N, zone 37 on 37.5 E") << 37.0 << 72.000000009 << 0.001;
    // Just outside, and on the edges themselves, the zone's own meridian holds.
    QTest::newRow("1 mm outside 56 N, zone 32") << 10.0 << 55.999999991 << 0.001;
    QTest::newRow("1 mm outside 64 N, zone 31") << 5.0 << 64.000000009 << 0.001;
    QTest::newRow("1 mm outside 72 N, zone 32") << 11.0 << 71.999999991 << 0.001;
    QTest::newRow("1 mm outside 72 N, zone 37") << 37.0 << 71.999999991 << 0.001;
    QTest::newRow("on 56 N, zone 32") << 10.0 << 56.0 << 0.001;
    QTest::newRow("on 64 N, zone 31") << 2.0 << 64.0 << 0.001;
    QTest::newRow("on 72 N, zone 36") << 34.0 << 72.0 << 0.001;
    // The areas' edges in longitude, a millimetre from them.
    QTest::newRow("1 mm east of 0 E at 60 N, on 1.5 E") << 0.000000018 << 60.0 << 0.001;
    QTest::newRow("1 mm west of 6 E at 60 N, on 7.5 E") << 5.999999982 << 60.0 << 0.001;
    QTest::newRow("1 mm west of 3 E at 60 N, on 1.5 E") << 2.999999982 << 60.0 << 0.001;
    QTest::newRow("1 mm west of 9 E at 78 N, on 4.5 E") << 8.99999995 << 78.0 << 0.001;
    // 6 degrees from its meridian, where the inverse series alone are centimetres off.
    QTest::newRow("1 mm east of 9 E at 78 N, on 15 E") << 9.00000005 << 78.0 << 0.001;
}

// Points near the edges of the Norway and Svalbard areas, each converted in its own zone, written
// as a UTM file and read back: each comes back where it was, on every ellipsoid.
void TestUtmText::areaEdges()
{
    QFETCH(double, lon);
    QFETCH(double, lat);
    QFETCH(double, tolerance);
    for (const ellipsoids::Axes& axes : ellipsoids::all) {
        GeoGrid::a = axes.a;
        GeoGrid::b = axes.b;
        const QString miss = readBackMisses(axes.name, write(lon, lat, 0), lon, lat, tolerance);
        QVERIFY2(miss.isEmpty(), qPrintable(miss));
    }
}

void TestUtmText::antimeridian_data()
{
    QTest::addColumn<double>("lon");
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("wantLon");

    // The series' error at the outer edges of zones 1 and 61 must not carry 180 across to -180
    // (nor -180 to 180).
    QTest::newRow("180, zone 61") << 180.0 << 60.0 << 180.0;
    QTest::newRow("-180, zone 1") << -180.0 << 60.0 << -180.0;
    QTest::newRow("180 south, zone 61") << 180.0 << -70.0 << 180.0;
    QTest::newRow("-180 south, zone 1") << -180.0 << -70.0 << -180.0;
    QTest::newRow("180 in the north cap") << 180.0 << 85.0 << 180.0;
    QTest::newRow("-180 in the south cap") << -180.0 << -85.0 << -180.0;
    // Zone 61 reaches past 180; its points there read back a turn west.
    QTest::newRow("181.5, zone 61") << 181.5 << 30.0 << -178.5;
    QTest::newRow("zone 61's meridian") << 183.0 << -45.0 << -177.0;
    QTest::newRow("185.9, zone 61") << 185.9 << 0.0 << -174.1;
}

void TestUtmText::antimeridian()
{
    QFETCH(double, lon);
    QFETCH(double, lat);
    QFETCH(double, wantLon);
    for (const ellipsoids::Axes& axes : ellipsoids::all) {
        GeoGrid::a = axes.a;
        GeoGrid::b = axes.b;
        double backLon = noValue;
        double backLat = noValue;
        read(write(lon, lat, 0), backLon, backLat);
        QVERIFY2(backLon >= -180 && backLon <= 180 && std::abs(backLon - wantLon) < 1e-6,
                 qPrintable(QStringLiteral("%1: came back as %2").arg(axes.name, where(backLon, backLat))));
        const double metres = metresBetween(lon, lat, backLon, backLat);
        QVERIFY2(metres <= 0.001, qPrintable(QStringLiteral("%1: %2 m off").arg(axes.name).arg(metres)));
    }
}

QTEST_MAIN(TestUtmText)
#include "tst_utmtext.moc"
