// Forward and inverse conversion: published numeric examples, the bad-zone messages, round trips
// on every ellipsoid of the program, and input that must neither hang nor misbehave.

#include "geodesy/GeoGrid.h"
#include "CapturedMessages.h"

#include <QtTest>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// NaN marks an output not yet written, or a value not published in the data rows. Any comparison
// with NaN fails, so an output left unwritten cannot pass.
constexpr double noValue = std::numeric_limits<double>::quiet_NaN();
// Roughly one degree of latitude on the ground, used only to turn degree differences into metres
// for tolerances.
constexpr double metresPerDegree = 111320.0; // on the ground, for tolerances only

// Sets the module-wide axes that every later conversion uses, until the next call.
void setEllipsoid(double a, double b)
{
    GeoGrid::a = a;
    GeoGrid::b = b;
}

void setWgs84()
{
    setEllipsoid(6378137.0, 6356752.31425);
}

// Distance on the ground between two nearby points, good to a few per cent: enough to state a
// tolerance in millimetres rather than in degrees, which mean less and less towards the poles.
double groundMetres(double lon1, double lat1, double lon2, double lat2)
{
    // std::remainder folds the difference into [-180, 180]. For example, 179.9 and -179.9 give
    // -0.2 rather than 359.8, so points across the antimeridian count as near.
    const double dLon = std::remainder(lon1 - lon2, 360.0);
    // A degree of longitude shrinks with the cosine of latitude (degrees turned to radians). At
    // 60°, cos is 0.5, so 1e-5° of longitude is about 0.56 m.
    return std::hypot((lat1 - lat2) * metresPerDegree, dLon * metresPerDegree * std::cos(lat2 / 57.2957795131));
}

} // namespace

// Each test function starts on WGS 84, in variable-zone mode, with no captured messages; cleanup
// restores variable-zone mode after it.
class TestConversion : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Installed once for the whole run; the captured list is cleared per test in init.
        capturedmessages::install();
    }
    void init()
    {
        setWgs84();
        GeoGrid::FixedUTMZone = false;
        capturedmessages::clear();
    }
    // Qt Test calls cleanup even after a failed check, so fixed mode cannot leak into the next
    // test function.
    void cleanup() { GeoGrid::FixedUTMZone = false; }

    void forward_data();
    void forward();
    void inverse_data();
    void inverse();
    void poleLongitudeIsZero_data();
    void poleLongitudeIsZero();
    void badZone_data();
    void badZone();
    void roundTrip_data();
    void roundTrip();
    void edgeBandsRoundTrip_data();
    void edgeBandsRoundTrip();
    void oddInputEnds_data();
    void oddInputEnds();
};

void TestConversion::forward_data()
{
    QTest::addColumn<double>("lon");
    QTest::addColumn<double>("lat");
    QTest::addColumn<qint64>("fixedZone"); // 0: variable-zone mode
    QTest::addColumn<qint64>("zone");
    QTest::addColumn<qint64>("band");
    QTest::addColumn<double>("easting");
    QTest::addColumn<double>("northing"); // NaN: not published

    // WGS 84, rounded to the millimetre.
    QTest::newRow("New York") << -74.0 << 40.7 << qint64{0} << qint64{18} << qint64{15} << 584482.352 << 4505935.870;
    QTest::newRow("Sydney") << 151.2 << -33.9 << qint64{0} << qint64{56} << qint64{5} << 333568.941 << 6247473.337;
    // On zone 31's central meridian (3°E) at the equator, the point lands exactly on the false
    // easting of 500000 and a northing of 0.
    QTest::newRow("equator on the meridian") << 3.0 << 0.0 << qint64{0} << qint64{31} << qint64{10} << 500000.0 << 0.0;
    // One millionth of a degree south: 0.9996 * 0.1106 m of meridian below the false northing.
    QTest::newRow("just south of the equator") << 3.0 << -1e-6 << qint64{0} << qint64{31} << qint64{9} << 500000.0
                                               << 9999999.8895;
    QTest::newRow("south special area") << 10.0 << 60.0 << qint64{0} << qint64{32} << qint64{17} << 639422.088
                                        << noValue;
    // The switch is strict: 84° itself stays transverse Mercator, while a millionth of a degree
    // more goes polar, with easting 2000000 on the meridian.
    QTest::newRow("84 is transverse Mercator") << 0.0 << 84.0 << qint64{0} << qint64{31} << qint64{20} << 465005.345
                                               << noValue;
    QTest::newRow("above 84 is polar") << 0.0 << 84.000001 << qint64{0} << qint64{31} << qint64{20} << 2000000.0
                                       << noValue;
    QTest::newRow("north polar") << 0.0 << 89.0 << qint64{0} << qint64{31} << qint64{21} << 2000000.0 << 1888973.480;
    QTest::newRow("south polar") << 0.0 << -89.0 << qint64{0} << qint64{31} << qint64{-1} << 2000000.0 << 2111026.520;
    QTest::newRow("south polar off the meridian") << 30.0 << -88.0 << qint64{0} << qint64{36} << qint64{-1}
                                                  << 2111034.634 << 2192317.628;
    // Both poles map to the polar false origin (2000000, 2000000).
    QTest::newRow("north pole") << 0.0 << 90.0 << qint64{0} << qint64{31} << qint64{21} << 2000000.0 << 2000000.0;
    QTest::newRow("south pole") << 0.0 << -90.0 << qint64{0} << qint64{31} << qint64{-1} << 2000000.0 << 2000000.0;
    // In fixed mode, 10°E is forced into zone 31 instead of its own zone, which pushes the easting
    // past 1000000.
    QTest::newRow("fixed zone 31") << 10.0 << 45.0 << qint64{31} << qint64{31} << qint64{15} << 1051706.276 << noValue;
}

void TestConversion::forward()
{
    QFETCH(double, lon);
    QFETCH(double, lat);
    QFETCH(qint64, fixedZone);
    QFETCH(qint64, zone);
    QFETCH(qint64, band);
    QFETCH(double, easting);
    QFETCH(double, northing);

    // A nonzero fixedZone turns fixed mode on. The record's second slot then carries the zone to
    // use; in variable mode it starts at 0.
    GeoGrid::FixedUTMZone = fixedZone != 0;
    GeoGrid::ZoneRecord record{0, fixedZone, 0};
    double e = noValue;
    double n = noValue;
    GeoGrid::ll2utm(lon, lat, e, n, record);

    // After the call, record[1] holds the zone and record[2] the band.
    QCOMPARE(record[1], std::int64_t{zone});
    QCOMPARE(record[2], std::int64_t{band});
    // Half a millimetre matches the published rounding, and the extra 1e-9 absorbs floating error
    // in the comparison itself.
    const double halfMillimetre = 0.0005 + 1e-9;
    QVERIFY2(std::abs(e - easting) <= halfMillimetre, qPrintable(QString::number(e, 'f', 4)));
    // Rows with a NaN northing check the easting only.
    if (!std::isnan(northing)) {
        QVERIFY2(std::abs(n - northing) <= halfMillimetre, qPrintable(QString::number(n, 'f', 4)));
    }
    QVERIFY(capturedmessages::messages().empty());
}

void TestConversion::inverse_data()
{
    QTest::addColumn<double>("easting");
    QTest::addColumn<double>("northing");
    QTest::addColumn<qint64>("zone");
    QTest::addColumn<qint64>("band");
    QTest::addColumn<double>("lon");
    QTest::addColumn<double>("lat");

    // The published forward examples, whose millimetre rounding is all that separates them.
    QTest::newRow("New York") << 584482.352 << 4505935.870 << qint64{18} << qint64{15} << -74.0 << 40.7;
    // A southern point as a user would type it: the zone negated and band 5.
    QTest::newRow("Sydney, typed zone -56") << 333568.941 << 6247473.337 << qint64{-56} << qint64{5} << 151.2 << -33.9;
    QTest::newRow("equator, north") << 500000.0 << 0.0 << qint64{31} << qint64{15} << 3.0 << 0.0;
    // The same equator point read two ways: northing 0 in band 15, or the southern false northing
    // of 10000000 in band 5.
    QTest::newRow("equator, south") << 500000.0 << 10000000.0 << qint64{31} << qint64{5} << 3.0 << 0.0;
    // These two rows place the north/south split between bands 9 and 10.
    QTest::newRow("band 10 is northern") << 500000.0 << 0.0 << qint64{31} << qint64{10} << 3.0 << 0.0;
    QTest::newRow("band 9 is southern") << 500000.0 << 10000000.0 << qint64{31} << qint64{9} << 3.0 << 0.0;
    // Zone 61 is accepted, with a central meridian of 6 × 61 − 183 = 183. groundMetres folds 183
    // onto -177, so either answer passes.
    QTest::newRow("zone 61") << 500000.0 << 0.0 << qint64{61} << qint64{15} << 183.0 << 0.0;
    QTest::newRow("north polar") << 2000000.0 << 1888973.480 << qint64{31} << qint64{21} << 0.0 << 89.0;
    QTest::newRow("south polar") << 2111034.634 << 2192317.628 << qint64{36} << qint64{-1} << 30.0 << -88.0;
}

void TestConversion::inverse()
{
    QFETCH(double, easting);
    QFETCH(double, northing);
    QFETCH(qint64, zone);
    QFETCH(qint64, band);
    QFETCH(double, lon);
    QFETCH(double, lat);

    double gotLon = noValue;
    double gotLat = noValue;
    GeoGrid::utm2ll(easting, northing, gotLon, gotLat, GeoGrid::ZoneRecord{0, zone, band});

    const double metres = groundMetres(gotLon, gotLat, lon, lat);
    // Within one millimetre on the ground; on failure the message gives the result and how far off
    // it is.
    QVERIFY2(metres <= 0.001, qPrintable(QStringLiteral("%1 %2: %3 mm off")
                                             .arg(gotLon, 0, 'f', 10)
                                             .arg(gotLat, 0, 'f', 10)
                                             .arg(metres * 1e3)));
    QVERIFY(capturedmessages::messages().empty());
}

void TestConversion::poleLongitudeIsZero_data()
{
    QTest::addColumn<qint64>("band");
    QTest::addColumn<double>("lat");
    QTest::newRow("north") << qint64{21} << 90.0;
    QTest::newRow("south") << qint64{-1} << -90.0;
}

// Regression: atan2 saw a negative zero at the north pole and gave longitude 180.
void TestConversion::poleLongitudeIsZero()
{
    QFETCH(qint64, band);
    QFETCH(double, lat);

    double gotLon = noValue;
    double gotLat = noValue;
    // This easting and northing is the polar false origin, i.e. the pole itself in band 21 or -1.
    GeoGrid::utm2ll(2000000.0, 2000000.0, gotLon, gotLat, GeoGrid::ZoneRecord{0, 31, band});
    QCOMPARE(gotLon, 0.0);
    QVERIFY(std::abs(gotLat - lat) < 1e-9);
}

// Zones 0, 62 and -62 lie outside ±1…61.
void TestConversion::badZone_data()
{
    QTest::addColumn<qint64>("zone");
    QTest::newRow("0") << qint64{0};
    QTest::newRow("62") << qint64{62};
    QTest::newRow("-62") << qint64{-62};
    QTest::newRow("from a NaN longitude") << qint64{std::numeric_limits<std::int64_t>::min()};
}

void TestConversion::badZone()
{
    QFETCH(qint64, zone);

    // Odd preset values show whether the failed conversion left its outputs untouched.
    double lon = 11.5;
    double lat = -22.25;
    GeoGrid::utm2ll(500000.0, 5000000.0, lon, lat, GeoGrid::ZoneRecord{0, zone, 15});

    // Exactly these two messages, in this order, and nothing else.
    QCOMPARE(capturedmessages::messages(),
             (std::vector<std::string>{"Invalid grid zone format", "Unable to translate UTM to LL"}));
    QCOMPARE(lon, 11.5);
    QCOMPARE(lat, -22.25);
}

void TestConversion::edgeBandsRoundTrip_data()
{
    QTest::addColumn<double>("lon");
    QTest::addColumn<double>("lat");
    QTest::newRow("84 N, band 20") << 0.0 << 84.0;
    QTest::newRow("82 N east of the Svalbard area, band 20") << 45.0 << 82.0;
    QTest::newRow("80 S, band 0") << 0.0 << -80.0;
    QTest::newRow("76 S, band 0") << -120.0 << -76.0;
}

// Bands 20 and 0 lie beside the polar caps, but the record the forward conversion fills for
// them must take a point back through the transverse Mercator inverse.
void TestConversion::edgeBandsRoundTrip()
{
    QFETCH(double, lon);
    QFETCH(double, lat);
    // Set explicitly so the check does not depend on init's choice of ellipsoid.
    setEllipsoid(6378137.0, 6356752.31425);
    // ll2utm fills the record, and utm2ll then takes it back unchanged: this is the path those two
    // bands need.
    GeoGrid::ZoneRecord record{0, 0, 0};
    double easting = noValue;
    double northing = noValue;
    GeoGrid::ll2utm(lon, lat, easting, northing, record);
    double backLon = noValue;
    double backLat = noValue;
    GeoGrid::utm2ll(easting, northing, backLon, backLat, record);
    QVERIFY2(groundMetres(backLon, backLat, lon, lat) <= 0.001,
             qPrintable(QStringLiteral("%1, %2 came back as %3, %4").arg(lon).arg(lat).arg(backLon).arg(backLat)));
}

void TestConversion::roundTrip_data()
{
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::newRow("WGS 84") << 6378137.0 << 6356752.31425;
    QTest::newRow("GRS 80") << 6378137.0 << 6356752.3;
    QTest::newRow("CLARKE 1866") << 6378206.4 << 6356583.8;
    QTest::newRow("International 1924") << 6378388.0 << 6356911.9;
    // Same axes as International 1924, checked under its own name.
    QTest::newRow("Prov. S. American 1956") << 6378388.0 << 6356911.9;
}

// Forward, then back through a zone record as the program's tables set it from a typed zone:
// the zone signed by the hemisphere, band 5 (south) or 15 (north), on a regular grid across whole
// zones (tst_roundtrip covers the special areas and the polar caps).
void TestConversion::roundTrip()
{
    QFETCH(double, a);
    QFETCH(double, b);
    setEllipsoid(a, b);

    // The worst error and its place are kept, so a failure names the single worst point.
    double worst = 0.0;
    QString where;
    // These are the central meridians of zones 1, 18, 46 and 56 (6 × zone − 183).
    for (const double meridian : {-177.0, -75.0, 93.0, 153.0}) {
        // 0.75 is exact in binary, so the sums are exact: 219 latitudes from -80 to 83.5.
        for (double lat = -80.0; lat <= 84.0; lat += 0.75) {
            // Twelve offsets from -2.95 to 2.55 stay within the 6° zone. With 219 latitudes that
            // gives 4 × 219 × 12 = 10512 points per ellipsoid.
            for (double offset = -2.95; offset < 3.0; offset += 0.5) {
                const double lon = meridian + offset;
                GeoGrid::ZoneRecord record{0, 0, 0};
                double easting = noValue;
                double northing = noValue;
                GeoGrid::ll2utm(lon, lat, easting, northing, record);

                const bool south = lat < 0;
                // The record is built as the tables set it: the zone negated in the south, with
                // band 5 there and 15 in the north.
                const GeoGrid::ZoneRecord typed{0, south ? -record[1] : record[1], south ? 5 : 15};
                double backLon = noValue;
                double backLat = noValue;
                GeoGrid::utm2ll(easting, northing, backLon, backLat, typed);
                const double metres = groundMetres(backLon, backLat, lon, lat);
                // Written as a negation so that a NaN distance, which fails every comparison, is
                // also recorded as worst and fails the final check.
                if (!(metres <= worst)) {
                    worst = metres;
                    where = QStringLiteral("%1, %2").arg(lon).arg(lat);
                }
            }
        }
    }
    QVERIFY2(worst <= 0.001, qPrintable(QStringLiteral("%1 mm at %2").arg(worst * 1e3).arg(where)));
    QVERIFY(capturedmessages::messages().empty());
}

void TestConversion::oddInputEnds_data()
{
    QTest::addColumn<double>("easting");
    QTest::addColumn<double>("northing");
    QTest::addColumn<qint64>("band");
    QTest::addColumn<bool>("nanOut");

    // A NaN never settles the polar iteration; the passes are capped.
    QTest::newRow("NaN, north polar") << noValue << 2000000.0 << qint64{21} << true;
    // nanOut is expected where NaN goes in; huge or far values must still come back finite.
    QTest::newRow("NaN, south polar") << 2000000.0 << noValue << qint64{-1} << true;
    QTest::newRow("NaN, transverse Mercator") << noValue << noValue << qint64{15} << true;
    QTest::newRow("huge, polar") << 1e300 << -1e300 << qint64{21} << false;
    QTest::newRow("huge band") << 2000000.0 << 1000000.0 << qint64{std::numeric_limits<std::int64_t>::max()} << false;
    QTest::newRow("far offshore") << 1e7 << 1e7 << qint64{15} << false;
}

void TestConversion::oddInputEnds()
{
    QFETCH(double, easting);
    QFETCH(double, northing);
    QFETCH(qint64, band);
    QFETCH(bool, nanOut);

    // The outputs start at 0, so a NaN in them can only have come from the conversion.
    double lon = 0.0;
    double lat = 0.0;
    GeoGrid::utm2ll(easting, northing, lon, lat, GeoGrid::ZoneRecord{0, 31, band});
    // The latitude is NaN exactly in the rows that expect it.
    QCOMPARE(std::isnan(lat), nanOut);
    if (!nanOut) {
        QVERIFY(std::isfinite(lon) && std::isfinite(lat));
    }

    // And the forward conversion of what came back, or of any odd pair, writes both outputs.
    GeoGrid::ZoneRecord record{0, 0, 0};
    // Presetting e and n to 1.0 means a NaN afterwards proves the forward conversion wrote it.
    double e = 1.0;
    double n = 1.0;
    GeoGrid::ll2utm(lon, lat, e, n, record);
    // A NaN pair must give a NaN in at least one output, and a finite pair must give none.
    QCOMPARE(std::isnan(e) || std::isnan(n), nanOut);
    QVERIFY(capturedmessages::messages().empty());
}

// QTEST_MAIN supplies main(); the moc include covers the Q_OBJECT class declared in this file.
QTEST_MAIN(TestConversion)
#include "tst_conversion.moc"
