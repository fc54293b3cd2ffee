// The conversions against independent references: GeographicLib's exact transverse Mercator and
// its polar stereographic projection, and PROJ's own UTM test vectors. The tolerances are the
// accuracy the header promises; a mistyped coefficient of the series breaks them.

#include "geodesy/GeoGrid.h"
#include "CapturedMessages.h"
#include "Ellipsoids.h"

#include <GeographicLib/PolarStereographic.hpp>
#include <GeographicLib/TransverseMercatorExact.hpp>

#include <QFile>
#include <QtTest>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace {

constexpr double noValue = std::numeric_limits<double>::quiet_NaN();
constexpr double metresPerDegree = 111320.0; // on the ground, for tolerances only
constexpr double utmScale = 0.9996;
constexpr double upsScale = 0.994;
constexpr double falseNorthingSouth = 10000000.0;

double groundMetres(double lon1, double lat1, double lon2, double lat2)
{
    const double dLon = std::remainder(lon1 - lon2, 360.0);
    return std::hypot((lat1 - lat2) * metresPerDegree, dLon * metresPerDegree * std::cos(lat2 / 57.2957795131));
}

// Largest error seen, with where it was, for one readable failure message.
struct Worst {
    double metres = 0.0;
    double lon = 0.0;
    double lat = 0.0;
    void see(double m, double atLon, double atLat)
    {
        if (!(m <= metres)) {
            metres = m;
            lon = atLon;
            lat = atLat;
        }
    }
    QString text() const { return QStringLiteral("%1 mm at lon %2, lat %3").arg(metres * 1e3).arg(lon).arg(lat); }
};

void addEllipsoidRows(const char* band, double maxOffset, double minAbsLat, double maxAbsLat, double forwardTolerance,
                      double inverseTolerance)
{
    for (const ellipsoids::Axes& axes : ellipsoids::all) {
        QTest::addRow("%s, %s", axes.name, band)
            << axes.a << axes.b << maxOffset << minAbsLat << maxAbsLat << forwardTolerance << inverseTolerance;
    }
}

} // namespace

class TestReference : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        capturedmessages::install();
    }
    void init() { capturedmessages::startTest(); }
    void cleanup() { QVERIFY(capturedmessages::endTestQuietly()); }

    void transverseMercator_data();
    void transverseMercator();
    void polar_data();
    void polar();
    void projVectors_data();
    void projVectors();
    void datumChange_data();
    void datumChange();
};

void TestReference::transverseMercator_data()
{
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<double>("maxOffset"); // degrees of longitude from the central meridian
    QTest::addColumn<double>("minAbsLat"); // degrees
    QTest::addColumn<double>("maxAbsLat");
    QTest::addColumn<double>("forwardTolerance"); // metres
    QTest::addColumn<double>("inverseTolerance"); // metres on the ground
    // A reading more than 3 degrees from its meridian is the point whose grid coordinates ll2utm
    // gives exactly (the inverse series alone are 13 mm off at 5 degrees, 0.8 m at 9), so there it
    // is as exact as the forward series; at 3 degrees itself a reading may fall on either side.
    addEllipsoidRows("3 degrees", 3.0, 0.0, 90.0, 0.001, 0.00105);
    // Reached in fixed-zone mode; the truncation of the series in the longitude shows.
    addEllipsoidRows("6 degrees", 6.0, 0.0, 90.0, 0.012, 0.012);
    // Where the truncation of the meridian arc (towards high latitudes) and in the longitude
    // (towards the equator) stay small, so that smaller terms of the series show as well.
    addEllipsoidRows("3 degrees, low latitudes", 3.0, 0.0, 30.0, 0.00015, 0.0003);
    addEllipsoidRows("6 degrees, high latitudes", 6.0, 54.0, 90.0, 0.0015, 0.0015);
}

// Every latitude of the transverse Mercator branch, 80 S and 84 N included, in zone 18 (kept
// fixed so that points beyond the zone's own 3 degrees stay on its meridian, 75 W).
void TestReference::transverseMercator()
{
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(double, maxOffset);
    QFETCH(double, minAbsLat);
    QFETCH(double, maxAbsLat);
    QFETCH(double, forwardTolerance);
    QFETCH(double, inverseTolerance);

    GeoGrid::a = a;
    GeoGrid::b = b;
    GeoGrid::FixedUTMZone = true;
    const GeographicLib::TransverseMercatorExact exact(a, 1 - b / a, utmScale);
    const double meridian = -75.0;

    Worst forward;
    Worst inverse;
    for (int i = 0; i <= 328; ++i) {
        const double lat = -80.0 + 0.5 * i;
        if (std::abs(lat) < minAbsLat || std::abs(lat) > maxAbsLat) {
            continue;
        }
        for (double offset = -maxOffset; offset <= maxOffset + 1e-9; offset += 0.25) {
            const double lon = meridian + offset;
            double x = noValue;
            double y = noValue;
            double gamma = noValue;
            double k = noValue;
            exact.Forward(meridian, lat, lon, x, y, gamma, k);

            GeoGrid::ZoneRecord record{0, 18, 0};
            double easting = noValue;
            double northing = noValue;
            GeoGrid::ll2utm(lon, lat, easting, northing, record);
            const double ourY = lat < 0 ? northing - falseNorthingSouth : northing;
            forward.see(std::hypot(easting - 500000.0 - x, ourY - y), lon, lat);

            const GeoGrid::ZoneRecord typed{0, lat < 0 ? -18 : 18, lat < 0 ? 5 : 15};
            double backLon = noValue;
            double backLat = noValue;
            GeoGrid::utm2ll(x + 500000.0, lat < 0 ? y + falseNorthingSouth : y, backLon, backLat, typed);
            inverse.see(groundMetres(backLon, backLat, lon, lat), lon, lat);
        }
    }
    QVERIFY2(forward.metres <= forwardTolerance, qPrintable("forward " + forward.text()));
    QVERIFY2(inverse.metres <= inverseTolerance, qPrintable("inverse " + inverse.text()));
}

void TestReference::polar_data()
{
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<double>("maxOffset");
    QTest::addColumn<double>("minAbsLat");
    QTest::addColumn<double>("maxAbsLat");
    QTest::addColumn<double>("forwardTolerance");
    QTest::addColumn<double>("inverseTolerance");
    // The inverse's degrees use 180 / 3.1415926536, which moves longitudes near 180 by 0.012 mm at
    // the cap's edge.
    addEllipsoidRows("polar caps", 0.0, 80.0, 90.0, 0.00001, 0.00002);
}

// Both caps from just beyond their limits to the pole, all round.
void TestReference::polar()
{
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(double, forwardTolerance);
    QFETCH(double, inverseTolerance);

    GeoGrid::a = a;
    GeoGrid::b = b;
    const GeographicLib::PolarStereographic exact(a, 1 - b / a, upsScale);

    std::vector<double> depths{1e-6}; // degrees beyond the limit
    for (double d = 0.25; d <= 10.0; d += 0.25) {
        depths.push_back(d);
    }
    Worst forward;
    Worst inverse;
    for (const bool north : {true, false}) {
        const double limit = north ? 84.0 : -80.0;
        const double toPole = north ? 6.0 : 10.0;
        // Metres and centimetres from the pole, where 1 - sin(latitude) has lost its digits.
        std::vector<double> capDepths = depths;
        capDepths.insert(capDepths.end(), {toPole - 1e-5, toPole - 1e-6, toPole - 1e-7});
        for (const double depth : capDepths) {
            if (depth > toPole) {
                continue;
            }
            const double lat = north ? limit + depth : limit - depth;
            for (double lon = -180.0; lon < 180.0; lon += 7.5) {
                double x = noValue;
                double y = noValue;
                exact.Forward(north, lat, lon, x, y);

                GeoGrid::ZoneRecord record{0, 0, 0};
                double easting = noValue;
                double northing = noValue;
                GeoGrid::ll2utm(lon, lat, easting, northing, record);
                forward.see(std::hypot(easting - 2000000.0 - x, northing - 2000000.0 - y), lon, lat);

                double backLon = noValue;
                double backLat = noValue;
                GeoGrid::utm2ll(x + 2000000.0, y + 2000000.0, backLon, backLat,
                                GeoGrid::ZoneRecord{0, 31, north ? 21 : -1});
                inverse.see(groundMetres(backLon, backLat, lon, lat), lon, lat);
            }
        }
    }
    QVERIFY2(forward.metres <= forwardTolerance, qPrintable("forward " + forward.text()));
    QVERIFY2(inverse.metres <= inverseTolerance, qPrintable("inverse " + inverse.text()));
}

void TestReference::projVectors_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<qint64>("zone");
    QTest::addColumn<bool>("south");
    QTest::addColumn<bool>("forward");
    QTest::addColumn<double>("in1");
    QTest::addColumn<double>("in2");
    QTest::addColumn<double>("exp1");
    QTest::addColumn<double>("exp2");

    QFile file(QStringLiteral(GRIDWELL_SHARED_TESTDATA "/proj_utm_cases.tsv"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTest::newRow("file missing") << QString() << noValue << noValue << qint64{0} << false << false << noValue
                                      << noValue << noValue << noValue;
        return;
    }
    file.readLine(); // header
    while (!file.atEnd()) {
        const QStringList f = QString::fromUtf8(file.readLine()).trimmed().split(u'\t');
        if (f.size() < 12) {
            continue;
        }
        const QString kind = f[2];
        const double b = f[4].toDouble();
        const bool south = f[6] == u"1";
        const bool forward = f[7] == u"fwd";
        const double lat = forward ? f[9].toDouble() : f[11].toDouble();
        // b = 6,000,000 is a flattening no real ellipsoid has: the truncated series is metres off.
        if (b == 6000000.0) {
            continue;
        }
        // PROJ's UPS rows feed the polar formulas at any latitude; ours reaches them only
        // beyond 84 N and 80 S.
        if (kind == u"ups" && !(south ? lat < -80.0 : lat > 84.0)) {
            continue;
        }
        QTest::newRow(qPrintable(f[0])) << kind << f[3].toDouble() << b << f[5].toLongLong() << south << forward
                                        << f[8].toDouble() << f[9].toDouble() << f[10].toDouble() << f[11].toDouble();
    }
}

// Our series stays within 3.5 mm of PROJ's values up to 5 degrees from the central meridian.
void TestReference::projVectors()
{
    QFETCH(QString, kind);
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(qint64, zone);
    QFETCH(bool, south);
    QFETCH(bool, forward);
    QFETCH(double, in1);
    QFETCH(double, in2);
    QFETCH(double, exp1);
    QFETCH(double, exp2);
    QVERIFY2(!kind.isEmpty(), "proj_utm_cases.tsv could not be read");

    GeoGrid::a = a;
    GeoGrid::b = b;
    const bool polar = kind == u"ups";
    const double tolerance = 0.0035;
    if (forward) {
        // PROJ keeps the zone it is given, as our fixed-zone mode does.
        GeoGrid::FixedUTMZone = !polar;
        GeoGrid::ZoneRecord record{0, zone, 0};
        double easting = noValue;
        double northing = noValue;
        GeoGrid::ll2utm(in1, in2, easting, northing, record);
        double dNorthing = northing - exp2;
        if (!polar) { // compare the projected y: the false northings follow different rules
            const double ourY = in2 < 0 ? northing - falseNorthingSouth : northing;
            dNorthing = ourY - (south ? exp2 - falseNorthingSouth : exp2);
        }
        const double metres = std::hypot(easting - exp1, dNorthing);
        QVERIFY2(metres <= tolerance, qPrintable(QStringLiteral("%1 mm").arg(metres * 1e3)));
    } else {
        const GeoGrid::ZoneRecord record{0, zone, polar ? (south ? -1 : 21) : (south ? 5 : 15)};
        double lon = noValue;
        double lat = noValue;
        GeoGrid::utm2ll(in1, in2, lon, lat, record);
        const double metres = groundMetres(lon, lat, exp1, exp2);
        QVERIFY2(metres <= tolerance, qPrintable(QStringLiteral("%1 mm").arg(metres * 1e3)));
    }
}

void TestReference::datumChange_data()
{
    QTest::addColumn<double>("lon");
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("forwardTolerance"); // metres
    QTest::addColumn<double>("inverseTolerance"); // metres on the ground
    QTest::newRow("transverse Mercator") << 16.0 << 48.0 << 0.001 << 0.0005;
    QTest::newRow("north cap") << 16.0 << 87.0 << 0.00001 << 0.00002;
    QTest::newRow("south cap") << 16.0 << -85.0 << 0.00001 << 0.00002;
}

// Each conversion works on the datum in force when it runs: one point converted there and back
// after every change of ellipsoid, from each to each (WGS 84 and GRS 80 differ in b alone), gives
// that ellipsoid's own figures every time.
void TestReference::datumChange()
{
    QFETCH(double, lon);
    QFETCH(double, lat);
    QFETCH(double, forwardTolerance);
    QFETCH(double, inverseTolerance);

    const bool polar = lat > 84.0 || lat < -80.0;
    const double meridian = 15.0; // zone 33's
    const GeoGrid::ZoneRecord typed{0, lat < 0 ? -33 : 33, lat < 0 ? 5 : 15};
    std::vector<std::pair<double, double>> expected; // easting, northing on each ellipsoid
    for (const ellipsoids::Axes& axes : ellipsoids::all) {
        double x = noValue;
        double y = noValue;
        if (polar) {
            GeographicLib::PolarStereographic(axes.a, 1 - axes.b / axes.a, upsScale).Forward(lat > 0, lat, lon, x, y);
            expected.emplace_back(x + 2000000.0, y + 2000000.0);
        } else {
            double gamma = noValue;
            double k = noValue;
            GeographicLib::TransverseMercatorExact(axes.a, 1 - axes.b / axes.a, utmScale)
                .Forward(meridian, lat, lon, x, y, gamma, k);
            expected.emplace_back(x + 500000.0, y);
        }
    }

    GeoGrid::FixedUTMZone = false;
    const std::size_t count = expected.size();
    for (std::size_t from = 0; from < count; ++from) {
        for (std::size_t to = 0; to < count; ++to) {
            if (to == from) {
                continue;
            }
            // Figures on the wrong ellipsoid would show.
            QVERIFY(std::hypot(expected[to].first - expected[from].first, expected[to].second - expected[from].second)
                    > 4 * forwardTolerance);
            for (const std::size_t e : {from, to}) {
                GeoGrid::a = ellipsoids::all[e].a;
                GeoGrid::b = ellipsoids::all[e].b;
                GeoGrid::ZoneRecord record{0, 0, 0};
                double easting = noValue;
                double northing = noValue;
                GeoGrid::ll2utm(lon, lat, easting, northing, record);
                QVERIFY2(std::hypot(easting - expected[e].first, northing - expected[e].second) <= forwardTolerance,
                         ellipsoids::all[e].name);

                double backLon = noValue;
                double backLat = noValue;
                GeoGrid::utm2ll(expected[e].first, expected[e].second, backLon, backLat, typed);
                QVERIFY2(groundMetres(backLon, backLat, lon, lat) <= inverseTolerance, ellipsoids::all[e].name);
            }
        }
    }
}

QTEST_MAIN(TestReference)
#include "tst_reference.moc"
