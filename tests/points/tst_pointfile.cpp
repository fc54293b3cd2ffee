// The point file's header rules, its UTM lines and the row labels, the zone cell's hemisphere
// rule and the zone a row converts in, without a window.

#include "Reference.h"
#include "points/MessageText.h"
#include "points/PointFile.h"
#include "points/PointRow.h"
#include "text/Text.h"

#include <QTest>

#include <cmath>
#include <limits>

using pointfiles::HeaderKind;

Q_DECLARE_METATYPE(HeaderKind)

class PointFileTest : public QObject {
    Q_OBJECT

private slots:
    void classifiesHeader_data();
    void classifiesHeader();
    void readsNamedFields_data();
    void readsNamedFields();
    void readsUtmLine_data();
    void readsUtmLine();
    void padsLabel_data();
    void padsLabel();
    void signsZone_data();
    void signsZone();
    void convertsInGivenZone_data();
    void convertsInGivenZone();
    void readsCoordinateCell_data();
    void readsCoordinateCell();
    void noPointOffTheEarth_data();
    void noPointOffTheEarth();
    void quotesCellInMessage_data();
    void quotesCellInMessage();
};

void PointFileTest::classifiesHeader_data()
{
    QTest::addColumn<QString>("header");
    QTest::addColumn<HeaderKind>("kind");
    QTest::addColumn<bool>("latitudeFirst");
    QTest::addColumn<QString>("dataAsEntered");

    QTest::newRow("longitude, latitude") << "Longitude\tLatitude" << HeaderKind::Geographic << false << "LL";
    QTest::newRow("latitude first") << "Latitude\tLongitude" << HeaderKind::Geographic << true << "LL";
    QTest::newRow("latitude first, any case") << "LATITUDE\tlongitude" << HeaderKind::Geographic << true << "LL";
    QTest::newRow("zone first") << "Zone\tEastings\tNorthings" << HeaderKind::UtmZoneFirst << false << "UTM";
    // The header Save UTM writes reopens as zone-first data.
    QTest::newRow("UTM Zone first") << "UTM Zone\tEastings\tNorthings" << HeaderKind::UtmZoneFirst << false << "UTM";
    QTest::newRow("zone first, trimmed") << "  zone\tEastings\tNorthings\t\r\n" << HeaderKind::UtmZoneFirst << false
                                         << "UTM";
    QTest::newRow("easting, northing, zone") << "Eastings\tNorthings\tZone" << HeaderKind::UtmZoneLast << false
                                             << "UTM";
    QTest::newRow("two fields") << "Eastings\tNorthings" << HeaderKind::UtmAskZone << false << "UTM";
    QTest::newRow("one field") << "Eastings" << HeaderKind::UtmNoZone << false << "UTM";
    // Fields named easting and northing and none named zone: the zone is asked for, as for
    // "Eastings, Northings".
    QTest::newRow("four fields") << "Eastings\tNorthings\tHeight\tName" << HeaderKind::UtmAskZone << false << "UTM";
    // Eastings is tested first: a 3-field header with both words is UTM.
    QTest::newRow("three fields with longitude") << "Longitude\tEastings\tNorthings" << HeaderKind::UtmAskZone
                                                 << false << "UTM";
    // The header Save Table writes reopens as the longitude and latitude its lines start with.
    QTest::newRow("Save Table header") << "Longitude\tLatitude\tUTM Zone\tEastings\tNorthings"
                                       << HeaderKind::Geographic << false << "LL";
    QTest::newRow("Save Table order, latitude first") << "Latitude\tLongitude\tUTM Zone\tEastings\tNorthings"
                                                      << HeaderKind::Geographic << true << "LL";
    QTest::newRow("Save Table header, any case") << "longitude\tLATITUDE\tUTM Zone\tEastings\tNorthings"
                                                 << HeaderKind::Geographic << false << "LL";
    // Only a header that starts with the two coordinates reads as them: anywhere else, a
    // longitude beside eastings would read the easting as the longitude.
    QTest::newRow("coordinates after the eastings") << "Eastings\tNorthings\tLongitude\tLatitude"
                                                    << HeaderKind::UtmAskZone << false << "UTM";
    QTest::newRow("longitude, then eastings") << "Longitude\tEastings\tNorthings\tLatitude"
                                              << HeaderKind::UtmAskZone << false << "UTM";
    QTest::newRow("name before the coordinates") << "Name\tLongitude\tLatitude\tEastings"
                                                 << HeaderKind::UtmNoZone << false << "UTM";
    QTest::newRow("neither word") << "Name\tX\tY" << HeaderKind::Unknown << false << "?";
    QTest::newRow("empty") << "" << HeaderKind::Unknown << false << "?";
}

void PointFileTest::classifiesHeader()
{
    QFETCH(QString, header);
    QFETCH(HeaderKind, kind);
    QFETCH(bool, latitudeFirst);
    QFETCH(QString, dataAsEntered);

    const pointfiles::Header result = pointfiles::classifyHeader(header.toStdString());
    QCOMPARE(result.kind, kind);
    QCOMPARE(result.latitudeFirst, latitudeFirst);
    QCOMPARE(QString::fromStdString(pointfiles::dataAsEntered(result.kind)), dataAsEntered);
}

void PointFileTest::readsNamedFields_data()
{
    QTest::addColumn<QString>("header");
    QTest::addColumn<HeaderKind>("kind");
    QTest::addColumn<qint64>("first");  // the longitude's field, or the easting's (from 0)
    QTest::addColumn<qint64>("second"); // the latitude's, or the northing's
    QTest::addColumn<qint64>("zone");   // the zone's field, NoField for none
    QTest::addColumn<qint64>("hemisphere"); // the field of the zone's hemisphere or band, NoField for none

    const qint64 none = pointfiles::NoField;
    QTest::newRow("ID first") << "ID\tLongitude\tLatitude" << HeaderKind::Geographic << 1LL << 2LL << none << none;
    QTest::newRow("datum after the names") << "Latitude (WGS84)\tLongitude (WGS84)" << HeaderKind::Geographic << 1LL
                                           << 0LL << none << none;
    QTest::newRow("short names") << "Lat\tLongitude" << HeaderKind::Geographic << 1LL << 0LL << none << none;
    QTest::newRow("a space after the name") << "Latitude \tLongitude" << HeaderKind::Geographic << 1LL << 0LL
                                            << none << none;
    QTest::newRow("underscore and unit") << "name\tlongitude\tlat_deg" << HeaderKind::Geographic << 1LL << 2LL
                                         << none << none;
    QTest::newRow("Lng") << "Lng\tLat\tLongitude note" << HeaderKind::Geographic << 0LL << 1LL << none << none;
    QTest::newRow("a plural") << "Longitude\tLatitudes" << HeaderKind::Geographic << 0LL << 1LL << none << none;
    QTest::newRow("only one named") << "Longitude\tBreite" << HeaderKind::Geographic << 0LL << 1LL << none << none;
    QTest::newRow("Save Table's header") << "Longitude\tLatitude\tUTM Zone\tEastings\tNorthings"
                                         << HeaderKind::Geographic << 0LL << 1LL << none << none;
    QTest::newRow("zone first") << "Zone\tEastings\tNorthings" << HeaderKind::UtmZoneFirst << 1LL << 2LL << 0LL << none;
    QTest::newRow("Save UTM's header") << "UTM Zone\tEastings\tNorthings" << HeaderKind::UtmZoneFirst << 1LL << 2LL
                                       << 0LL << none;
    QTest::newRow("northings first") << "Northings\tEastings\tZone"
                                     << HeaderKind::UtmZoneLast << 1LL << 0LL << 2LL << none;
    QTest::newRow("units and an ID") << "ID\tZone (UTM)\tEastings [m]\tNorthings [m]" << HeaderKind::UtmZoneFirst
                                     << 2LL << 3LL << 1LL << none;
    QTest::newRow("no zone named") << "Point\tEastings\tNorthings"
                                   << HeaderKind::UtmAskZone << 1LL << 2LL << none << none;
    QTest::newRow("two fields") << "Eastings\tNorthings" << HeaderKind::UtmAskZone << 0LL << 1LL << 2LL << none;
    QTest::newRow("a trailing tab") << "Zone\tEastings\tNorthings\t" << HeaderKind::UtmZoneFirst << 1LL << 2LL
                                    << 0LL << none;

    // The header is cut as its lines are: a data frame's index, a spreadsheet's empty column A.
    QTest::newRow("blank first field") << "\tLongitude\tLatitude"
                                       << HeaderKind::Geographic << 1LL << 2LL << none << none;
    QTest::newRow("blank first field, UTM") << "\tZone\tEastings\tNorthings" << HeaderKind::UtmZoneFirst << 2LL
                                            << 3LL << 1LL << none;
    // A field that is exactly a name wins over one where it is only a word.
    QTest::newRow("exact over prefix") << "ID\tLongitude error\tLongitude\tLatitude" << HeaderKind::Geographic
                                       << 2LL << 3LL << none << none;
    QTest::newRow("exact over a short name") << "Station\tLong Name\tLatitude\tLongitude" << HeaderKind::Geographic
                                             << 3LL << 2LL << none << none;
    // Names as words: after a blank, a bracket or a change to upper case, before a plural s.
    QTest::newRow("GPS") << "GPS Latitude\tGPS Longitude" << HeaderKind::Geographic << 1LL << 0LL << none << none;
    QTest::newRow("camel case") << "StartLatitude\tStartLongitude"
                                << HeaderKind::Geographic << 1LL << 0LL << none << none;
    QTest::newRow("decimal") << "Decimal Latitude\tDecimal Longitude" << HeaderKind::Geographic << 1LL << 0LL
                             << none << none;
    QTest::newRow("in brackets") << "Y (Latitude)\tX (Longitude)"
                                 << HeaderKind::Geographic << 1LL << 0LL << none << none;
    QTest::newRow("plurals") << "Latitudes\tLongitudes" << HeaderKind::Geographic << 1LL << 0LL << none << none;
    QTest::newRow("inside a word") << "Plateau\tLongitude\tLat" << HeaderKind::Geographic << 1LL << 2LL << none << none;
    // Two fields naming the latitude only as a word: the header does not say which, and the
    // fields lie where the kind puts them.
    QTest::newRow("two words") << "StartLatitude\tStartLongitude\tEndLatitude" << HeaderKind::Geographic << 0LL
                               << 1LL << none << none;
    QTest::newRow("one field, both names") << "Lat/Longitude\tName"
                                           << HeaderKind::Geographic << 0LL << 1LL << none << none;
    // A field the header names as something else is never a zone: the zone is asked.
    QTest::newRow("elevation") << "Eastings\tNorthings\tElevation"
                               << HeaderKind::UtmAskZone << 0LL << 1LL << none << none;
    QTest::newRow("height and code") << "Eastings\tNorthings\tHeight\tCode" << HeaderKind::UtmAskZone << 0LL << 1LL
                                     << none << none;
    QTest::newRow("name") << "Eastings\tNorthings\tName" << HeaderKind::UtmAskZone << 0LL << 1LL << none << none;
    QTest::newRow("nothing named third") << "Eastings\tNorthings\t"
                                         << HeaderKind::UtmAskZone << 0LL << 1LL << 2LL << none;
    // The zone's hemisphere in a field of its own.
    QTest::newRow("hemisphere") << "Zone\tHemisphere\tEastings\tNorthings" << HeaderKind::UtmZoneFirst << 2LL << 3LL
                                << 0LL << 1LL;
    QTest::newRow("hemi") << "Eastings\tNorthings\tZone\tHemi" << HeaderKind::UtmZoneLast << 0LL << 1LL << 2LL
                          << 3LL;
    QTest::newRow("N/S") << "Zone\tN/S\tEastings\tNorthings" << HeaderKind::UtmZoneFirst << 2LL << 3LL << 0LL
                         << 1LL;
    QTest::newRow("band") << "Zone\tBand\tEastings\tNorthings" << HeaderKind::UtmZoneFirst << 2LL << 3LL << 0LL
                          << 1LL;
    QTest::newRow("hemisphere, no zone named") << "Eastings\tNorthings\tHemisphere" << HeaderKind::UtmAskZone << 0LL
                                               << 1LL << none << none;
}

void PointFileTest::readsNamedFields()
{
    QFETCH(QString, header);
    QFETCH(HeaderKind, kind);
    QFETCH(qint64, first);
    QFETCH(qint64, second);
    QFETCH(qint64, zone);
    QFETCH(qint64, hemisphere);

    const pointfiles::Header result = pointfiles::classifyHeader(header.toStdString());
    QCOMPARE(result.kind, kind);
    QCOMPARE(result.hemisphereField, hemisphere);
    if (kind == HeaderKind::Geographic) {
        QCOMPARE(result.longitudeField, first);
        QCOMPARE(result.latitudeField, second);
        QCOMPARE(result.latitudeFirst, second < first);
    } else {
        QCOMPARE(result.eastingField, first);
        QCOMPARE(result.northingField, second);
        QCOMPARE(result.zoneField, zone);
    }
}

void PointFileTest::readsUtmLine_data()
{
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("hasZone");
    QTest::addColumn<qint64>("zone");
    QTest::addColumn<QString>("easting");
    QTest::addColumn<QString>("northing");

    const QString zoneFirst = "Zone\tEastings\tNorthings";
    const QString zoneLast = "Eastings\tNorthings\tZone";
    const QString twoFields = "Eastings\tNorthings";
    QTest::newRow("zone first") << zoneFirst << "18\t584482.352\t4505935.87" << true << qint64(18) << "584482.352"
                                << "4505935.87";
    QTest::newRow("zone last") << zoneLast << "584482.352\t4505935.87\t-19" << true << qint64(-19) << "584482.352"
                               << "4505935.87";
    QTest::newRow("zone truncated toward zero") << zoneFirst << "-12.9\t1\t2" << true << qint64(-12) << "1" << "2";
    QTest::newRow("band letter H: south") << zoneFirst << "56H\t1\t2" << true << qint64(-56) << "1" << "2";
    QTest::newRow("N: north") << zoneLast << "1\t2\t33N" << true << qint64(33) << "1" << "2";
    QTest::newRow("S: refused") << zoneFirst << "56S\t1\t2" << true << qint64(0) << "1" << "2";
    QTest::newRow("two fields") << zoneFirst << "500000\t100" << false << qint64(0) << "500000" << "100";
    // A spreadsheet's empty last column, or a name after the point: the layout's fields are read.
    QTest::newRow("trailing tab") << zoneFirst << "18\t500000\t100\t" << true << qint64(18) << "500000" << "100";
    QTest::newRow("a name after") << zoneFirst << "-56\t333568.941\t6247473.337\tSydney" << true << qint64(-56)
                                  << "333568.941" << "6247473.337";
    QTest::newRow("two-field layout, empty third") << twoFields << "500000\t100\t" << false << qint64(0) << "500000"
                                                   << "100";
    QTest::newRow("two-field layout, zone third") << twoFields << "500000\t100\t-19\tx" << true << qint64(-19)
                                                  << "500000" << "100";
    QTest::newRow("named, swapped") << "Northings\tEastings\tZone" << "4505935.87\t584482.352\t18" << true
                                    << qint64(18) << "584482.352" << "4505935.87";
    // Where the header's layout is not the usual one, a short line lacks the named fields.
    QTest::newRow("named, short line") << "ID\tZone\tEastings\tNorthings" << "500000\t100" << true << qint64(100)
                                       << "" << "";
    QTest::newRow("blank") << zoneFirst << "" << false << qint64(0) << "" << "";
    QTest::newRow("no numbers") << zoneFirst << "a\tb\tc" << true << qint64(0) << "b" << "c";
    QTest::newRow("huge zone clamped") << zoneFirst << "99999999999999999999\t1\t2" << true
                                       << std::numeric_limits<qint64>::max() << "1" << "2";

    // A field the header names otherwise is no zone: the zone asked for holds.
    QTest::newRow("elevation") << "Eastings\tNorthings\tElevation" << "1\t2\t35.2" << false << qint64(0) << "1"
                               << "2";
    // The hemisphere in a field of its own: N, North, S, South; or the band letter, S among them.
    const QString hemisphere = "Zone\tHemisphere\tEastings\tNorthings";
    const QString band = "Zone\tBand\tEastings\tNorthings";
    QTest::newRow("hemisphere S") << hemisphere << "56\tS\t1\t2" << true << qint64(-56) << "1" << "2";
    QTest::newRow("hemisphere South") << hemisphere << "56\t South \t1\t2" << true << qint64(-56) << "1" << "2";
    QTest::newRow("hemisphere north") << hemisphere << "18\tnorth\t1\t2" << true << qint64(18) << "1" << "2";
    QTest::newRow("hemisphere agrees with the sign") << hemisphere << "-56\tS\t1\t2" << true << qint64(-56) << "1"
                                                     << "2";
    QTest::newRow("hemisphere against the sign") << hemisphere << "-56\tN\t1\t2" << true << qint64(0) << "1" << "2";
    QTest::newRow("hemisphere against the band") << hemisphere << "56H\tN\t1\t2" << true << qint64(0) << "1" << "2";
    QTest::newRow("hemisphere X") << hemisphere << "56\tX\t1\t2" << true << qint64(0) << "1" << "2";
    QTest::newRow("hemisphere empty") << hemisphere << "56\t\t1\t2" << true << qint64(0) << "1" << "2";
    QTest::newRow("band H") << band << "56\tH\t1\t2" << true << qint64(-56) << "1" << "2";
    QTest::newRow("band S is north") << band << "33\ts\t1\t2" << true << qint64(33) << "1" << "2";
    QTest::newRow("band X") << band << "33\tX\t1\t2" << true << qint64(33) << "1" << "2";
    QTest::newRow("no band O") << band << "33\tO\t1\t2" << true << qint64(0) << "1" << "2";
    QTest::newRow("no band A") << band << "33\tA\t1\t2" << true << qint64(0) << "1" << "2";
    QTest::newRow("band, a word") << band << "33\tNorth\t1\t2" << true << qint64(0) << "1" << "2";
}

void PointFileTest::readsUtmLine()
{
    QFETCH(QString, header);
    QFETCH(QString, line);
    QFETCH(bool, hasZone);
    QFETCH(qint64, zone);
    QFETCH(QString, easting);
    QFETCH(QString, northing);

    const std::string text = line.toStdString();
    const pointfiles::UtmLine result = pointfiles::readUtmLine(text, pointfiles::classifyHeader(header.toStdString()));
    QCOMPARE(result.hasZone, hasZone);
    QCOMPARE(result.zone, zone);
    QCOMPARE(QString::fromStdString(std::string(result.easting)), easting);
    QCOMPARE(QString::fromStdString(std::string(result.northing)), northing);
}

void PointFileTest::padsLabel_data()
{
    QTest::addColumn<qint64>("row");
    QTest::addColumn<QString>("label");

    QTest::newRow("1") << qint64(1) << "  1";
    QTest::newRow("9") << qint64(9) << "  9";
    QTest::newRow("10") << qint64(10) << " 10";
    QTest::newRow("99") << qint64(99) << " 99";
    QTest::newRow("100") << qint64(100) << "100";
    QTest::newRow("1000") << qint64(1000) << "1000";
}

void PointFileTest::padsLabel()
{
    QFETCH(qint64, row);
    QFETCH(QString, label);
    QCOMPARE(QString::fromStdString(pointfiles::paddedLabel(row)), label);
}

void PointFileTest::signsZone_data()
{
    QTest::addColumn<qint64>("zone");
    QTest::addColumn<double>("latitude");
    QTest::addColumn<qint64>("shown");
    QTest::newRow("north") << 18LL << 40.7 << 18LL;
    QTest::newRow("south") << 56LL << -33.9 << -56LL;
    QTest::newRow("just south of the equator") << 31LL << -1e-9 << -31LL;
    QTest::newRow("on the equator") << 31LL << 0.0 << 31LL;
    QTest::newRow("latitude not a number") << 31LL << std::numeric_limits<double>::quiet_NaN() << 31LL;
    QTest::newRow("east of 180, south") << 62LL << -5.0 << -62LL;
    // West of -180: zone 2 or -2 would read back as a real zone half a world away; 0 is refused.
    QTest::newRow("west of -180, north") << -2LL << 10.0 << 0LL;
    QTest::newRow("west of -180, south") << -2LL << -10.0 << 0LL;
    QTest::newRow("zone 0") << 0LL << -10.0 << 0LL;
}

void PointFileTest::signsZone()
{
    QFETCH(qint64, zone);
    QFETCH(double, latitude);
    QFETCH(qint64, shown);
    QCOMPARE(PointRow::signedZone(zone, latitude), shown);
}

void PointFileTest::convertsInGivenZone_data()
{
    QTest::addColumn<double>("longitude");
    QTest::addColumn<double>("latitude");
    QTest::addColumn<qint64>("fixedZone"); // 0: the point's own zone
    QTest::addColumn<qint64>("shown");     // the zone cell, and the zone the expected figures use
    QTest::newRow("own zone, south") << 151.2 << -33.9 << 0LL << -56LL;
    QTest::newRow("own zone, north") << -74.0 << 40.7 << 0LL << 18LL;
    // Within 3.1 degrees of the fixed zone's meridian, where the series is good to a millimetre.
    QTest::newRow("fixed zone east of the point, south") << 11.9 << -5.0 << 33LL << -33LL;
    QTest::newRow("fixed zone west of the point") << 12.0 << 20.0 << 32LL << 32LL;
}

// The zone given says whether the point goes into a fixed zone, whatever fixed-zone mode the
// conversion module is in, and the mode is left as it was.
void PointFileTest::convertsInGivenZone()
{
    QFETCH(double, longitude);
    QFETCH(double, latitude);
    QFETCH(qint64, fixedZone);
    QFETCH(qint64, shown);
    GeoGrid::a = reference::wgs84A;
    GeoGrid::b = reference::wgs84B;
    const bool fixed = fixedZone != 0;
    const PointRow::UtmZone zone = fixed ? PointRow::UtmZone::fixedAt(fixedZone) : PointRow::OwnZone;

    for (const bool moduleMode : {false, true}) {
        GeoGrid::FixedUTMZone = moduleMode;
        PointRow::UtmCells cells;
        PointRow::UtmZone converted;
        QCOMPARE(PointRow::toUtm(platform::Str(longitude), platform::Str(latitude), zone, cells, &converted),
                 PointRow::Outcome::Converted);
        QCOMPARE(GeoGrid::FixedUTMZone, moduleMode);
        QCOMPARE(QString::fromStdString(cells.zone), QString::number(shown));
        QCOMPARE(converted.number, std::abs(shown));
        QCOMPARE(converted.south, shown < 0);
        QCOMPARE(converted.fixed, fixed);
        const reference::Grid expected = reference::forward(longitude, latitude, static_cast<int>(shown));
        QVERIFY(std::abs(platform::Val(cells.easting) - expected.easting) < 0.002);
        QVERIFY(std::abs(platform::Val(cells.northing) - expected.northing) < 0.002);
    }
    GeoGrid::FixedUTMZone = false;
}

void PointFileTest::readsCoordinateCell_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<bool>("holdsNumber");
    QTest::addColumn<double>("number");

    QTest::newRow("whole number") << "-74" << true << -74.0;
    QTest::newRow("decimal point") << "40.7" << true << 40.7;
    QTest::newRow("spaces and tabs around") << " \t151.2 " << true << 151.2;
    QTest::newRow("plus sign, no leading digit") << "+.5" << true << 0.5;
    QTest::newRow("trailing point") << "5." << true << 5.0;
    QTest::newRow("exponent") << "6.2E+5" << true << 620000.0;
    QTest::newRow("below the Double range is zero") << "1e-400" << true << 0.0;
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("only spaces") << "   " << false << 0.0;
    QTest::newRow("n/a") << "n/a" << false << 0.0;
    QTest::newRow("decimal comma") << "40,7" << false << 0.0;
    QTest::newRow("hemisphere letter") << "33.9S" << false << 0.0;
    QTest::newRow("degrees and minutes") << "74°00'W" << false << 0.0;
    QTest::newRow("minus sign U+2212") << "\u2212" "33.9" << false << 0.0;
    QTest::newRow("two numbers") << "1 2" << false << 0.0;
    QTest::newRow("lone point") << "." << false << 0.0;
    QTest::newRow("exponent without digits") << "1e" << false << 0.0;
    QTest::newRow("two signs") << "+-1" << false << 0.0;
    QTest::newRow("NaN") << "NaN" << false << 0.0;
    QTest::newRow("INF") << "-INF" << false << 0.0;
    QTest::newRow("beyond the Double range") << "1e400" << false << 0.0;
    QTest::newRow("hex") << "0x10" << false << 0.0;
}

// The one reading of coordinate cells: a number only where the whole cell is one.
void PointFileTest::readsCoordinateCell()
{
    QFETCH(QString, cell);
    QFETCH(bool, holdsNumber);
    QFETCH(double, number);

    const std::optional<double> read = PointRow::readCoordinate(cell.toStdString());
    QCOMPARE(read.has_value(), holdsNumber);
    if (holdsNumber)
        QCOMPARE(*read, number);
}

Q_DECLARE_METATYPE(PointRow::Outcome)

void PointFileTest::noPointOffTheEarth_data()
{
    using PointRow::Outcome;
    QTest::addColumn<bool>("toUtm");
    QTest::addColumn<double>("first");  // longitude, or easting
    QTest::addColumn<double>("second"); // latitude, or northing
    QTest::addColumn<qint64>("zone");   // the fixed zone (0: the point's own), or the zone read
    QTest::addColumn<Outcome>("outcome");

    QTest::newRow("latitude 91") << true << 10.0 << 91.0 << 0LL << Outcome::NotOnEarth;
    QTest::newRow("latitude -90.5") << true << 10.0 << -90.5 << 0LL << Outcome::NotOnEarth;
    QTest::newRow("the pole") << true << 10.0 << 90.0 << 0LL << Outcome::Converted;
    QTest::newRow("fixed zone on the far side") << true << 179.0 << 10.0 << 31LL << Outcome::BeyondReach;
    QTest::newRow("30.1 degrees from the meridian") << true << 33.1 << 10.0 << 31LL << Outcome::BeyondReach;
    QTest::newRow("29.9 degrees from the meridian") << true << 32.9 << 10.0 << 31LL << Outcome::Converted;
    // The polar caps' projection has no reach.
    QTest::newRow("polar cap, any fixed zone") << true << 179.0 << 85.0 << 31LL << Outcome::Converted;
    QTest::newRow("a longitude no zone reaches") << true << 1e300 << 10.0 << 0LL << Outcome::BeyondReach;
    // A northing with a digit too many reads as latitude 472.
    QTest::newRow("northing with a digit too many") << false << 333568.941 << 62474733.0 << -56LL
                                                    << Outcome::NotOnEarth;
    QTest::newRow("published example") << false << 584482.352 << 4505935.870 << 18LL << Outcome::Converted;
    QTest::newRow("easting with a digit too many") << false << 5844823.52 << 4505935.870 << 18LL
                                                   << Outcome::BeyondReach;
    // Zone 61's meridian is 183: its answer comes back at -177, 6 degrees round the globe from it.
    QTest::newRow("zone 61") << false << 500000.0 << 4000000.0 << 61LL << Outcome::Converted;
}

// A latitude beyond the poles, or a point beyond the series' reach, has no grid coordinates; a grid
// reading that lands there has no point. Either way the cells stay empty.
void PointFileTest::noPointOffTheEarth()
{
    QFETCH(bool, toUtm);
    QFETCH(double, first);
    QFETCH(double, second);
    QFETCH(qint64, zone);
    QFETCH(PointRow::Outcome, outcome);
    GeoGrid::a = reference::wgs84A;
    GeoGrid::b = reference::wgs84B;

    if (toUtm) {
        const PointRow::UtmZone given = zone != 0 ? PointRow::UtmZone::fixedAt(zone) : PointRow::OwnZone;
        PointRow::UtmCells cells{"stale", "stale", "stale"};
        QCOMPARE(PointRow::toUtm(first, second, given, cells), outcome);
        QCOMPARE(cells.easting.empty(), outcome != PointRow::Outcome::Converted);
        QCOMPARE(cells.zone.empty(), outcome != PointRow::Outcome::Converted);
    } else {
        PointRow::GeographicCells cells{"stale", "stale"};
        QCOMPARE(PointRow::toGeographic(PointRow::UtmZone::typed(zone), first, second, cells), outcome);
        QCOMPARE(cells.latitude.empty(), outcome != PointRow::Outcome::Converted);
    }
}

// A message quotes a cell's first line, at most 40 characters of it, so that a field note or a
// megabyte on one line never makes a message taller than the screen.
void PointFileTest::quotesCellInMessage_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("quoted");

    const QString forty(40, QChar('x'));
    QTest::newRow("short") << "40,7" << "\"40,7\"";
    QTest::newRow("empty") << "" << "\"\"";
    QTest::newRow("exactly forty") << forty << "\"" + forty + "\"";
    QTest::newRow("forty-one") << forty + "y" << "\"" + forty + "\u2026\"";
    QTest::newRow("a megabyte") << QString(1 << 20, QChar('z')) << "\"" + QString(40, QChar('z')) + "\u2026\"";
    QTest::newRow("lines") << "Harbour\nentrance\nnorth side" << "\"Harbour\u2026\"";
    QTest::newRow("carriage return") << "Camp\r\n7" << "\"Camp\u2026\"";
    // Characters, not bytes: no character of more than one byte is cut apart.
    QTest::newRow("degree signs") << QString(45, QChar(0x00B0)) << "\"" + QString(40, QChar(0x00B0)) + "\u2026\"";
}

void PointFileTest::quotesCellInMessage()
{
    QFETCH(QString, cell);
    QFETCH(QString, quoted);
    const QByteArray bytes = cell.toUtf8();
    QCOMPARE(QString::fromStdString(MessageText::quoted(std::string_view(bytes.constData(), bytes.size()))), quoted);
}

QTEST_APPLESS_MAIN(PointFileTest)
#include "tst_pointfile.moc"
