// The zone map's picture is drawn by tools/make_zone_map.py from its own list of zone cells and
// shaded areas, which `--list-zones` prints. These tests hold that list against the conversion
// module, so that a user who reads a zone or a meridian off the map gets the one the tables give:
// 6-degree zones everywhere (none of standard UTM's widened 32V or 31X..37X), and the Norway and
// Svalbard areas with the meridians ll2utm projects on there.

#include "geodesy/GeoGrid.h"

#include <QProcess>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr double degreesPerRadian = 57.2957795131;
// The map's northern edge of transverse Mercator: the polar cap above it is decided first.
constexpr double polarCapEdge = 84.0;

struct Cell {
    std::int64_t zone;
    QChar band;
    double west, east, south, north;
};

struct Area {
    double south, north, west, east, meridian;
};

} // namespace

class TestZoneMapTool : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void everyCellIsASixDegreeZone();
    void standardExceptionsAreNotDrawn_data();
    void standardExceptionsAreNotDrawn();
    void shadedAreasAreTheProgramsOwn();
    void mapGivesTheZoneAndMeridianOfTheConversion();

private:
    QList<Cell> cells_;
    QList<Area> areas_;
};

void TestZoneMapTool::initTestCase()
{
    const QString script = QStringLiteral(GRIDWELL_TEST_DATA "/../tools/make_zone_map.py");
    QProcess tool;
    tool.start(QStringLiteral("python3"), {script, QStringLiteral("--list-zones")});
    QVERIFY2(tool.waitForFinished(60000), qPrintable(QStringLiteral("python3 did not run: ") + tool.errorString()));
    QVERIFY2(tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0,
             tool.readAllStandardError().constData());

    const auto lines = QString::fromUtf8(tool.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        const QStringList f = line.split(QLatin1Char(' '));
        QList<double> n;
        for (qsizetype i = f[0] == QLatin1String("zone") ? 3 : 1; i < f.size(); ++i) {
            bool ok = false;
            n.append(f[i].toDouble(&ok));
            QVERIFY2(ok, qPrintable(line));
        }
        if (f[0] == QLatin1String("zone") && f.size() == 7 && f[2].size() == 1)
            cells_.append({f[1].toLongLong(), f[2][0], n[0], n[1], n[2], n[3]});
        else if (f[0] == QLatin1String("area") && f.size() == 6)
            areas_.append({n[0], n[1], n[2], n[3], n[4]});
        else
            QFAIL(qPrintable(QStringLiteral("unreadable line: ") + line));
    }
    QVERIFY(!cells_.isEmpty());
}

// Every cell is its zone's 6-degree column, and each band's cells cover the globe once, from 180 W
// to 180 E; the bands cover 80 S to 84 N.
void TestZoneMapTool::everyCellIsASixDegreeZone()
{
    QMap<QChar, QList<Cell>> bands;
    for (const Cell& cell : cells_) {
        QCOMPARE(cell.west, 6.0 * static_cast<double>(cell.zone) - 186.0);
        QCOMPARE(cell.east, cell.west + 6.0);
        bands[cell.band].append(cell);
    }
    double south = 84.0;
    for (const auto& band : bands) {
        QCOMPARE(band.size(), 60);
        for (qsizetype i = 0; i < band.size(); ++i) {
            QCOMPARE(band[i].zone, std::int64_t{i + 1});
            QCOMPARE(band[i].south, band[0].south);
            QCOMPARE(band[i].north, band[0].north);
        }
        south = std::min(south, band[0].south);
    }
    QCOMPARE(south, -80.0);
    QCOMPARE(std::max_element(cells_.begin(), cells_.end(), [](const Cell& x, const Cell& y) {
                 return x.north < y.north;
             })->north,
             polarCapEdge);
}

// Standard UTM widens 32V to 3..12 E and replaces 32X, 34X and 36X by 31X, 33X, 35X and 37X of 9
// and 12 degrees; the program numbers those points by their 6-degree zones.
void TestZoneMapTool::standardExceptionsAreNotDrawn_data()
{
    QTest::addColumn<qint64>("zone");
    QTest::addColumn<QChar>("band");
    QTest::addColumn<double>("west");
    QTest::newRow("31V") << qint64{31} << QChar('V') << 0.0;
    QTest::newRow("32V starts at 6 E") << qint64{32} << QChar('V') << 6.0;
    QTest::newRow("31X") << qint64{31} << QChar('X') << 0.0;
    QTest::newRow("32X") << qint64{32} << QChar('X') << 6.0;
    QTest::newRow("33X") << qint64{33} << QChar('X') << 12.0;
    QTest::newRow("34X") << qint64{34} << QChar('X') << 18.0;
    QTest::newRow("35X") << qint64{35} << QChar('X') << 24.0;
    QTest::newRow("36X") << qint64{36} << QChar('X') << 30.0;
    QTest::newRow("37X") << qint64{37} << QChar('X') << 36.0;
}

void TestZoneMapTool::standardExceptionsAreNotDrawn()
{
    QFETCH(qint64, zone);
    QFETCH(QChar, band);
    QFETCH(double, west);
    const auto cell = std::find_if(cells_.begin(), cells_.end(),
                                   [&](const Cell& c) { return c.zone == zone && c.band == band; });
    QVERIFY(cell != cells_.end());
    QCOMPARE(cell->west, west);
    QCOMPARE(cell->east, west + 6.0);
}

// The shaded areas are the conversion module's table, span by span; the Svalbard area, open to the
// north there, ends at the polar cap on the map.
void TestZoneMapTool::shadedAreasAreTheProgramsOwn()
{
    QCOMPARE(static_cast<std::size_t>(areas_.size()), GeoGrid::SpecialAreaMeridians.size());
    for (std::size_t i = 0; i < GeoGrid::SpecialAreaMeridians.size(); ++i) {
        const GeoGrid::SpecialArea& rule = GeoGrid::SpecialAreaMeridians[i];
        const Area& drawn = areas_[static_cast<qsizetype>(i)];
        QCOMPARE(drawn.south, rule.latAbove);
        QCOMPARE(drawn.north, std::min(rule.latBelow, polarCapEdge));
        QCOMPARE(drawn.west, rule.lonFrom);
        QCOMPARE(drawn.east, rule.lonBelow);
        QCOMPARE(drawn.meridian, rule.meridian);
    }
}

// Every half degree of the map, off the lines: the zone of the cell a point lies in, and the
// meridian of its shaded area or else of that zone, are those get_grid_zone gives the point.
void TestZoneMapTool::mapGivesTheZoneAndMeridianOfTheConversion()
{
    GeoGrid::FixedUTMZone = false;
    int mismatches = 0;
    for (double lat = -79.75; lat < polarCapEdge; lat += 0.5) {
        for (double lon = -179.75; lon < 180.0; lon += 0.5) {
            std::int64_t mapZone = 0;
            int found = 0;
            for (const Cell& c : cells_) {
                if (c.west < lon && lon < c.east && c.south < lat && lat < c.north) {
                    mapZone = c.zone;
                    ++found;
                }
            }
            double mapMeridian = 6.0 * static_cast<double>(mapZone) - 183.0;
            for (const Area& area : areas_) {
                if (area.west < lon && lon < area.east && area.south < lat && lat < area.north)
                    mapMeridian = area.meridian;
            }
            GeoGrid::ZoneRecord zone{0, 0, 0};
            double lambda0 = 0.0;
            GeoGrid::get_grid_zone(lon, lat, zone, lambda0);
            if (found != 1 || zone[GeoGrid::ZoneNumber] != mapZone
                || std::abs(lambda0 * degreesPerRadian - mapMeridian) > 1e-9) {
                if (++mismatches <= 5)
                    qWarning("%g, %g: the map shows zone %lld on %g (in %d cells), the conversion zone %lld on %g",
                             lon, lat, static_cast<long long>(mapZone), mapMeridian, found,
                             static_cast<long long>(zone[GeoGrid::ZoneNumber]), lambda0 * degreesPerRadian);
            }
        }
    }
    QCOMPARE(mismatches, 0);
}

QTEST_GUILESS_MAIN(TestZoneMapTool)
#include "tst_zonemap.moc"
