// A point that ll2utm converted in variable-zone mode comes back through utm2ll with the record
// the program builds from a zone cell: the zone with the hemisphere's sign, band 5 or 15. That
// holds in the areas around southern Norway and Svalbard, whose meridians the record does not
// carry, and in the polar caps, whose grid values the record does not mark, on every ellipsoid of
// the program. GeographicLib's geodesic measures how far from the original point it came back.

#include "geodesy/GeoGrid.h"
#include "CapturedMessages.h"
#include "Ellipsoids.h"

#include <GeographicLib/Geodesic.hpp>

#include <QtTest>

#include <cstdint>
#include <limits>
#include <random>

namespace {

constexpr double noValue = std::numeric_limits<double>::quiet_NaN();

using ellipsoids::Axes;

// The Svalbard area's points lie up to 6 degrees from their meridian, where the series themselves
// are 3.5 cm off; everywhere else they lie within 3 degrees of it.
double toleranceAt(double lon, double lat)
{
    const bool svalbardArea = lat > 72 && lat <= 84 && lon > 0 && lon < 42;
    return svalbardArea ? 0.05 : 0.01;
}

// Forward, then back as a zone cell is read: the zone signed by the hemisphere, band 5 or 15.
// Returns the distance on the ground in metres between the point and what came back.
double roundTripMetres(double lon, double lat, const GeographicLib::Geodesic& geodesic, double& backLon,
                       double& backLat)
{
    GeoGrid::ZoneRecord record{0, 0, 0};
    double easting = noValue;
    double northing = noValue;
    GeoGrid::ll2utm(lon, lat, easting, northing, record);

    const bool south = lat < 0;
    const std::int64_t zone = record[GeoGrid::ZoneNumber];
    const GeoGrid::ZoneRecord typed{
        0, south ? -zone : zone, south ? GeoGrid::SouthernHemisphereBand : GeoGrid::NorthernHemisphereBand};
    backLon = noValue;
    backLat = noValue;
    GeoGrid::utm2ll(easting, northing, backLon, backLat, typed);
    double metres = noValue;
    geodesic.Inverse(lat, lon, backLat, backLon, metres);
    return metres;
}

} // namespace

class TestRoundTrip : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { capturedmessages::install(); }
    void init() { capturedmessages::startTest(); }
    void cleanup() { QVERIFY(capturedmessages::endTestQuietly()); }

    void points_data();
    void points();
    void sweep_data();
    void sweep();
    void fixedZoneKeepsOwnMeridian_data();
    void fixedZoneKeepsOwnMeridian();
};

void TestRoundTrip::points_data()
{
    QTest::addColumn<double>("lon");
    QTest::addColumn<double>("lat");

    QTest::newRow("Sydney") << 151.2 << -33.9;
    QTest::newRow("Buenos Aires") << -58.38 << -34.6;
    QTest::newRow("Cape Town") << 18.42 << -33.92;
    QTest::newRow("zone 61 at the equator") << 180.0 << 0.0;
    QTest::newRow("zone 1 at the equator") << -180.0 << 0.0;

    // Southern Norway area: 1.5 E west of 3 E, 7.5 E from 3 E to 12 E.
    QTest::newRow("southern Norway, zone 32 with 7.5 E") << 10.5 << 61.2;
    QTest::newRow("zone 31 with 1.5 E") << 2.9 << 60.0;
    QTest::newRow("3 E takes 7.5 E") << 3.0 << 60.0;
    QTest::newRow("zone 31 with 7.5 E") << 5.0 << 60.0;
    QTest::newRow("6 E, zone 32 with 7.5 E") << 6.0 << 60.0;
    QTest::newRow("just inside 56 N") << 5.0 << 56.0000001;
    QTest::newRow("just inside 64 N") << 10.0 << 63.9999999;
    // On the area's edges the zone's own meridian holds.
    QTest::newRow("56 N, own meridian") << 5.0 << 56.0;
    QTest::newRow("64 N, own meridian") << 10.0 << 64.0;
    QTest::newRow("0 E, own meridian") << 0.0 << 60.0;
    QTest::newRow("12 E, zone 33") << 12.0 << 60.0;

    // Svalbard area: 4.5, 15, 27 and 37.5 E, up to 84 N included.
    QTest::newRow("Longyearbyen") << 15.63 << 78.22;
    QTest::newRow("zone 31 with 4.5 E") << 4.0 << 80.0;
    QTest::newRow("9 E, zone 32 with 15 E") << 9.0 << 75.0;
    QTest::newRow("zone 32 with 4.5 E") << 8.0 << 75.0;
    QTest::newRow("21 E, zone 34 with 27 E") << 21.0 << 75.0;
    QTest::newRow("zone 34 with 15 E") << 20.0 << 75.0;
    QTest::newRow("33 E, zone 36 with 37.5 E") << 33.0 << 75.0;
    QTest::newRow("zone 36 with 27 E") << 32.0 << 75.0;
    QTest::newRow("zone 37 with 37.5 E") << 41.9 << 80.0;
    QTest::newRow("84 N is in the area") << 10.0 << 84.0;
    QTest::newRow("just inside 72 N") << 10.0 << 72.0000001;
    QTest::newRow("72 N, own meridian") << 10.0 << 72.0;
    QTest::newRow("42 E, zone 38") << 42.0 << 75.0;

    // Polar caps, whose grid values the record reads as transverse Mercator unless told apart.
    QTest::newRow("north cap") << -70.0 << 85.0;
    QTest::newRow("just beyond 84 N") << 100.0 << 84.0000001;
    QTest::newRow("north cap above the Svalbard area") << 20.0 << 86.0;
    QTest::newRow("zone 61 in the north cap") << 180.0 << 85.0;
    QTest::newRow("zone 1 in the south cap") << -180.0 << -85.0;
    QTest::newRow("south cap") << 30.0 << -88.0;
    QTest::newRow("just beyond 80 S") << -45.0 << -80.0000001;
    QTest::newRow("80 S is transverse Mercator") << 0.0 << -80.0;
    QTest::newRow("near the South Pole") << 139.27 << -89.99;
    QTest::newRow("North Pole") << 0.0 << 90.0;
    QTest::newRow("South Pole") << 0.0 << -90.0;
}

void TestRoundTrip::points()
{
    QFETCH(double, lon);
    QFETCH(double, lat);
    for (const Axes& axes : ellipsoids::all) {
        GeoGrid::a = axes.a;
        GeoGrid::b = axes.b;
        const GeographicLib::Geodesic geodesic(axes.a, 1 - axes.b / axes.a);
        double backLon = noValue;
        double backLat = noValue;
        const double metres = roundTripMetres(lon, lat, geodesic, backLon, backLat);
        QVERIFY2(metres <= toleranceAt(lon, lat),
                 qPrintable(QStringLiteral("%1: came back as %2, %3, %4 m off")
                                .arg(axes.name)
                                .arg(backLon, 0, 'f', 9)
                                .arg(backLat, 0, 'f', 9)
                                .arg(metres)));
    }
}

void TestRoundTrip::sweep_data()
{
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<double>("lonFrom");
    QTest::addColumn<double>("lonTo");
    QTest::addColumn<double>("latFrom");
    QTest::addColumn<double>("latTo");

    struct Area {
        const char* name;
        double lonFrom;
        double lonTo;
        double latFrom;
        double latTo;
    };
    const Area areas[] = {{"80 S to 84 N", -180.0, 180.0, -80.0, 84.0},
                          {"southern Norway area", 0.0, 12.0, 56.0, 64.0},
                          {"Svalbard area", 0.0, 42.0, 72.0, 84.0},
                          {"north cap", -180.0, 180.0, 84.0, 90.0},
                          {"south cap", -180.0, 180.0, -90.0, -80.0}};
    for (const Area& area : areas) {
        for (const Axes& axes : ellipsoids::all) {
            QTest::addRow("%s, %s", area.name, axes.name)
                << axes.a << axes.b << area.lonFrom << area.lonTo << area.latFrom << area.latTo;
        }
    }
}

// Seeded random points, the same on every run.
void TestRoundTrip::sweep()
{
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(double, lonFrom);
    QFETCH(double, lonTo);
    QFETCH(double, latFrom);
    QFETCH(double, latTo);
    GeoGrid::a = a;
    GeoGrid::b = b;
    const GeographicLib::Geodesic geodesic(a, 1 - b / a);

    std::mt19937_64 random(20261212);
    std::uniform_real_distribution<double> lonDistribution(lonFrom, lonTo);
    std::uniform_real_distribution<double> latDistribution(latFrom, latTo);
    double worstExcess = -1.0; // metres beyond the tolerance at the point
    QString worst;
    for (int i = 0; i < 20000; ++i) {
        const double lon = lonDistribution(random);
        const double lat = latDistribution(random);
        double backLon = noValue;
        double backLat = noValue;
        const double metres = roundTripMetres(lon, lat, geodesic, backLon, backLat);
        const double excess = metres - toleranceAt(lon, lat);
        if (!(excess <= worstExcess)) {
            worstExcess = excess;
            worst = QStringLiteral("%1, %2 came back as %3, %4, %5 m off")
                        .arg(lon, 0, 'f', 9)
                        .arg(lat, 0, 'f', 9)
                        .arg(backLon, 0, 'f', 9)
                        .arg(backLat, 0, 'f', 9)
                        .arg(metres);
        }
    }
    QVERIFY2(worstExcess <= 0, qPrintable(worst));
}

void TestRoundTrip::fixedZoneKeepsOwnMeridian_data()
{
    QTest::addColumn<qint64>("zone");
    QTest::addColumn<double>("lon");
    QTest::addColumn<double>("lat");
    QTest::newRow("zone 31, 7 degrees east of its meridian") << qint64{31} << 10.0 << 45.0;
    QTest::newRow("zone 33, 10 degrees west of its meridian") << qint64{33} << 5.0 << 45.0;
    QTest::newRow("zone 56, south") << qint64{56} << 160.0 << -40.0;
    // Points of the special areas go onto the fixed zone's meridian like any other.
    QTest::newRow("zone 33, southern Norway area") << qint64{33} << 10.0 << 60.0;
    QTest::newRow("zone 33, Svalbard area") << qint64{33} << 5.0 << 78.0;
    QTest::newRow("zone 32, at 1 east, 60 north") << qint64{32} << 1.0 << 60.0;
}

// Data converted in one fixed zone lie outside that zone, where no other meridian fits either:
// the zone's own meridian, the one ll2utm used, still brings them back.
void TestRoundTrip::fixedZoneKeepsOwnMeridian()
{
    QFETCH(qint64, zone);
    QFETCH(double, lon);
    QFETCH(double, lat);
    GeoGrid::a = ellipsoids::all[0].a;
    GeoGrid::b = ellipsoids::all[0].b;
    const GeographicLib::Geodesic geodesic(GeoGrid::a, 1 - GeoGrid::b / GeoGrid::a);

    GeoGrid::FixedUTMZone = true;
    GeoGrid::ZoneRecord record{0, zone, 0};
    double easting = noValue;
    double northing = noValue;
    GeoGrid::ll2utm(lon, lat, easting, northing, record);
    GeoGrid::FixedUTMZone = false;

    const bool south = lat < 0;
    const GeoGrid::ZoneRecord typed{
        0, south ? -zone : zone, south ? GeoGrid::SouthernHemisphereBand : GeoGrid::NorthernHemisphereBand};
    double backLon = noValue;
    double backLat = noValue;
    GeoGrid::utm2ll(easting, northing, backLon, backLat, typed);
    double metres = noValue;
    geodesic.Inverse(lat, lon, backLat, backLon, metres);
    // The series 7 and 10 degrees from the meridian: metres, not millimetres, but the same place.
    QVERIFY2(metres <= 2.0, qPrintable(QStringLiteral("%1, %2: %3 m off").arg(backLon).arg(backLat).arg(metres)));
}

QTEST_MAIN(TestRoundTrip)
#include "tst_roundtrip.moc"
