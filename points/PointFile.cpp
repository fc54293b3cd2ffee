#include "points/PointFile.h"

#include "points/MessageText.h"

#include "text/Text.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <vector>

namespace pointfiles {

namespace {

const std::string kTab = "\t";

bool isLower(char c) { return c >= 'a' && c <= 'z'; }
bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }
// Bytes beyond ASCII count as letters, so that "Laté" names nothing rather than the latitude.
bool isLetter(char c) { return isLower(c) || isUpper(c) || static_cast<unsigned char>(c) >= 0x80; }

// Whether a name found in `field` at `begin` up to `end` stands there as a word of its own: at the
// field's start, after a non-letter or where lower case turns upper ("StartLatitude"); and at its
// end, before a non-letter, or before a plural s that ends the word ("Latitudes").
bool standsAsWord(std::string_view field, std::size_t begin, std::size_t end)
{
    const bool starts
        = begin == 0 || !isLetter(field[begin - 1]) || (isLower(field[begin - 1]) && isUpper(field[begin]));
    if (!starts)
        return false;
    if (end == field.size() || !isLetter(field[end]))
        return true;
    return (field[end] == 's' || field[end] == 'S') && (end + 1 == field.size() || !isLetter(field[end + 1]));
}

enum class Naming { None, Word, Exact };

// How a header field names a column called `name`, letter case and the blanks around it aside.
Naming naming(std::string_view field, std::string_view name)
{
    field = platform::TrimmedView(field);
    if (platform::TextEquals(field, name))
        return Naming::Exact;
    for (std::size_t at = 0; at + name.size() <= field.size(); ++at) {
        if (platform::TextEquals(field.substr(at, name.size()), name) && standsAsWord(field, at, at + name.size()))
            return Naming::Word;
    }
    return Naming::None;
}

// The field that names one of `names`: the first that is one of them exactly, else the one field
// where one stands as a word; NoField where none does, or where two fields name it only as a word
// (which of them is meant, the header does not say).
std::int64_t namedField(const std::vector<std::string_view>& fields, std::initializer_list<std::string_view> names)
{
    std::int64_t word = NoField;
    int words = 0;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        Naming best = Naming::None;
        for (const std::string_view name : names)
            best = std::max(best, naming(fields[i], name));
        if (best == Naming::Exact)
            return static_cast<std::int64_t>(i);
        if (best == Naming::Word && ++words == 1)
            word = static_cast<std::int64_t>(i);
    }
    return words == 1 ? word : NoField;
}

std::vector<std::string_view> headerFields(std::string_view header)
{
    std::vector<std::string_view> fields;
    std::size_t begin = 0;
    for (;;) {
        const std::size_t tab = header.find('\t', begin);
        fields.push_back(header.substr(begin, tab == std::string_view::npos ? std::string_view::npos : tab - begin));
        if (tab == std::string_view::npos)
            return fields;
        begin = tab + 1;
    }
}

// The UTM fields where the kind puts them, without names.
void placeUtmFields(Header& header)
{
    switch (header.kind) {
    case HeaderKind::UtmZoneFirst:
        header.zoneField = 0;
        header.eastingField = 1;
        header.northingField = 2;
        break;
    case HeaderKind::UtmZoneLast:
        header.zoneField = 2;
        break;
    case HeaderKind::UtmNoZone:
        // The header's fields say nothing of a line's third field: only where it is the last one
        // is it the line's zone.
        header.zoneField = 2;
        header.zoneOnlyOnThreeFields = true;
        break;
    default:
        // A third field, where a line has one with text, gives that line's zone.
        header.zoneField = 2;
        header.zoneOptional = true;
        break;
    }
}

// `field` unless it is one of `taken`: one field holds one column.
std::int64_t unlessTaken(std::int64_t field, std::initializer_list<std::int64_t> taken)
{
    for (const std::int64_t other : taken) {
        if (field == other)
            return NoField;
    }
    return field;
}

// The UTM fields the header names, when it names the easting and the northing.
void nameUtmFields(Header& header, const std::vector<std::string_view>& fields)
{
    const std::int64_t easting = namedField(fields, {"Eastings", "Easting"});
    const std::int64_t northing = namedField(fields, {"Northings", "Northing"});
    if (easting == NoField || northing == NoField || easting == northing)
        return;
    const std::int64_t zone = unlessTaken(namedField(fields, {"UTM Zone", "Zone"}), {easting, northing});
    header.named = true;
    header.eastingField = easting;
    header.northingField = northing;
    header.zoneField = zone;
    header.zoneOptional = false;
    header.zoneOnlyOnThreeFields = false;
    if (zone == NoField) {
        header.kind = HeaderKind::UtmAskZone;
        // The layout of "Eastings, Northings": a third field still gives its line's zone, where the
        // header has nothing there. One it names ("Elevation", "Code") is never a zone: the zone
        // asked for holds.
        if (easting == 0 && northing == 1 && (fields.size() < 3 || platform::TrimmedView(fields[2]).empty())) {
            header.zoneField = 2;
            header.zoneOptional = true;
        }
    } else {
        const std::int64_t hemisphere
            = unlessTaken(namedField(fields, {"Hemisphere", "Hemi", "N/S"}), {easting, northing, zone});
        const std::int64_t band = unlessTaken(namedField(fields, {"Band"}), {easting, northing, zone});
        header.hemisphereField = hemisphere != NoField ? hemisphere : band;
        header.hemisphereIn
            = hemisphere != NoField ? PointRow::HemisphereField::Hemisphere : PointRow::HemisphereField::Band;
        header.kind = zone < easting ? HeaderKind::UtmZoneFirst : HeaderKind::UtmZoneLast;
    }
    // Lines of two fields are easting and northing in the zone in force only where the header's own
    // layout agrees: elsewhere such a line lacks the fields the header names.
    header.shortLines = (easting == 0 && northing == 1) || (zone == 0 && easting == 1 && northing == 2);
}

// The geographic fields the header names, when it names both.
void nameGeographicFields(Header& header, const std::vector<std::string_view>& fields)
{
    const std::int64_t longitude = namedField(fields, {"Longitude", "Lon", "Long", "Lng"});
    const std::int64_t latitude = namedField(fields, {"Latitude", "Lat"});
    if (longitude == NoField || latitude == NoField || longitude == latitude)
        return;
    header.named = true;
    header.longitudeField = longitude;
    header.latitudeField = latitude;
    header.latitudeFirst = latitude < longitude;
}

} // namespace

Header classifyHeader(std::string_view line)
{
    using platform::InStr;
    using platform::TextEquals;

    // The kind is read from the trimmed header; the names from its fields as a data line's are cut.
    const std::string header = platform::Trim(line);
    const std::vector<std::string_view> fields = headerFields(header);
    const std::vector<std::string_view> named = headerFields(line);
    const auto fieldCount = static_cast<std::int64_t>(fields.size());
    const std::string_view first = fields[0];
    const std::string_view second = fields.size() > 1 ? fields[1] : std::string_view();
    Header result;
    if (InStr(header, "Eastings") >= 1) {
        // Save Table's own header starts with the coordinates its lines start with; any other
        // header with eastings is UTM data whatever else it names.
        const bool longitudeLatitude = (TextEquals(first, "Longitude") && TextEquals(second, "Latitude"))
            || (TextEquals(first, "Latitude") && TextEquals(second, "Longitude"));
        if (fieldCount == 3) {
            const bool zoneFirst = TextEquals(first, "zone") || TextEquals(first, "utm zone");
            result.kind = zoneFirst ? HeaderKind::UtmZoneFirst : HeaderKind::UtmZoneLast;
        } else if (fieldCount == 2) {
            result.kind = HeaderKind::UtmAskZone;
        } else if (!longitudeLatitude) {
            result.kind = HeaderKind::UtmNoZone;
        }
        if (isUtm(result.kind)) {
            placeUtmFields(result);
            nameUtmFields(result, named);
            return result;
        }
    }
    if (InStr(header, "Longitude") >= 1) {
        result.kind = HeaderKind::Geographic;
        result.latitudeFirst = TextEquals(first, "Latitude");
        result.longitudeField = result.latitudeFirst ? 1 : 0;
        result.latitudeField = result.latitudeFirst ? 0 : 1;
        nameGeographicFields(result, named);
    }
    return result;
}

std::string dataAsEntered(HeaderKind kind)
{
    if (isUtm(kind))
        return "UTM";
    return kind == HeaderKind::Geographic ? "LL" : "?";
}

bool isUtm(HeaderKind kind)
{
    return kind == HeaderKind::UtmZoneFirst || kind == HeaderKind::UtmZoneLast || kind == HeaderKind::UtmAskZone
        || kind == HeaderKind::UtmNoZone;
}

LineFields cutFields(std::string_view line, const std::array<std::int64_t, 4>& wanted)
{
    LineFields result;
    std::size_t begin = 0;
    for (std::int64_t index = 0;; ++index) {
        const std::size_t tab = line.find('\t', begin);
        const std::size_t end = tab == std::string_view::npos ? line.size() : tab;
        for (std::size_t i = 0; i < wanted.size(); ++i) {
            if (wanted[i] == index)
                result.field[i] = line.substr(begin, end - begin);
        }
        if (tab == std::string_view::npos) {
            result.count = index + 1;
            return result;
        }
        begin = tab + 1;
    }
}

UtmLine readUtmLine(std::string_view line, const Header& header)
{
    const LineFields fields
        = cutFields(line, {header.eastingField, header.northingField, header.zoneField, header.hemisphereField});
    UtmLine result;
    if (header.shortLines && fields.count < 3) {
        const LineFields two = cutFields(line, {0, 1, NoField, NoField});
        result.easting = two.field[0];
        result.northing = two.field[1];
        return result;
    }
    result.easting = fields.field[0];
    result.northing = fields.field[1];
    if (header.zoneField != NoField && header.zoneField < fields.count
        && (!header.zoneOnlyOnThreeFields || fields.count == 3)) {
        const std::string_view zone = fields.field[2];
        if (!header.zoneOptional || !platform::TrimmedView(zone).empty()) {
            result.hasZone = true;
            result.zoneText = zone;
            if (header.hemisphereField == NoField) {
                result.zone = PointRow::readZone(zone);
            } else {
                result.hemisphereText = fields.field[3];
                const PointRow::ZoneCell cell
                    = PointRow::readZoneCell(zone, header.hemisphereIn, result.hemisphereText);
                result.zone = cell.reading == PointRow::ZoneReading::Zone ? cell.zone : 0;
                result.noHemisphere = cell.reading == PointRow::ZoneReading::NoHemisphere;
            }
        }
    }
    return result;
}

namespace {

// The zone cell of a UTM line (see convertLine): it reads back as the zone the line is in, or as
// refused.
void zoneCell(std::string& cell, const UtmReading& point, bool hemisphereField)
{
    const UtmLine& fields = point.fields;
    if (!fields.hasZone) {
        // A zone never read nor asked is no zone 0.
        if (point.zone == 0)
            cell.clear();
        else
            cell = platform::Str(point.zone);
    } else if (fields.noHemisphere) {
        cell = platform::Trim(fields.zoneText) + "/" + platform::Trim(fields.hemisphereText);
    } else if (PointRow::isValidZone(point.zone) && (hemisphereField || PointRow::readCoordinate(fields.zoneText))) {
        cell = platform::Str(point.zone);
    } else {
        // "56H", and what no conversion takes ("1e1", ".5", a zone beyond the Integers): as given.
        cell.assign(fields.zoneText);
    }
}

// A cell of a number read from a file: the number as Str writes it, else the text as it stands.
void numberCell(std::string& cell, std::string_view text, const std::optional<double>& number)
{
    if (number)
        cell = platform::Str(*number);
    else
        cell.assign(text);
}

Header positionalUtm(bool zoneFirst)
{
    Header header;
    header.kind = zoneFirst ? HeaderKind::UtmZoneFirst : HeaderKind::UtmZoneLast;
    placeUtmFields(header);
    return header;
}

} // namespace

UtmReading readUtm(std::string_view line, const Header& header, std::int64_t& zoneInForce)
{
    UtmReading result;
    result.fields = readUtmLine(line, header);
    if (result.fields.hasZone)
        zoneInForce = result.fields.zone;
    result.zone = zoneInForce;
    result.easting = PointRow::readCoordinate(result.fields.easting);
    result.northing = PointRow::readCoordinate(result.fields.northing);
    return result;
}

UtmReading readUtm(std::string_view line, bool zoneFirst, std::int64_t& zoneInForce)
{
    static const Header first = positionalUtm(true);
    static const Header last = positionalUtm(false);
    return readUtm(line, zoneFirst ? first : last, zoneInForce);
}

namespace {

PointRow::Outcome convertRow(const Header& header, std::string_view line, std::int64_t& zoneInForce,
                             const PointRow::UtmZone& zone, RowCells& cells,
                             std::optional<PointRow::UtmZone>* converted, bool& noHemisphere)
{
    using PointRow::Outcome;

    if (header.kind == HeaderKind::Geographic) {
        const LineFields fields = cutFields(line, {header.longitudeField, header.latitudeField, NoField, NoField});
        cells.geographic.longitude.assign(fields.field[0]);
        cells.geographic.latitude.assign(fields.field[1]);
        PointRow::UtmZone pointZone;
        const Outcome outcome
            = PointRow::toUtm(cells.geographic.longitude, cells.geographic.latitude, zone, cells.utm, &pointZone);
        if (outcome == Outcome::Converted && converted)
            *converted = pointZone;
        return outcome;
    }
    if (isUtm(header.kind)) {
        const UtmReading point = readUtm(line, header, zoneInForce);
        zoneCell(cells.utm.zone, point, header.hemisphereField != NoField);
        numberCell(cells.utm.easting, point.fields.easting, point.easting);
        numberCell(cells.utm.northing, point.fields.northing, point.northing);
        if (!point.easting || !point.northing || point.fields.noHemisphere) {
            cells.geographic.longitude.clear();
            cells.geographic.latitude.clear();
            // A zone whose hemisphere is not known is no zone to convert in, and the conversion's
            // messages would blame the zone's number.
            noHemisphere = point.easting && point.northing;
            return noHemisphere ? Outcome::RefusedZone : Outcome::NoNumber;
        }
        const PointRow::UtmZone typed = PointRow::UtmZone::typed(point.zone);
        if (converted)
            *converted = typed;
        return PointRow::toGeographic(typed, *point.easting, *point.northing, cells.geographic);
    }
    cells = RowCells{};
    return Outcome::NoNumber;
}

} // namespace

PointRow::Outcome convertLine(const Header& header, std::string_view line, std::int64_t& zoneInForce,
                              const PointRow::UtmZone& zone, RowCells& cells,
                              std::optional<PointRow::UtmZone>* converted, Causes* cause)
{
    if (converted)
        converted->reset();
    bool noHemisphere = false;
    const PointRow::Outcome outcome = convertRow(header, line, zoneInForce, zone, cells, converted, noHemisphere);
    if (cause) {
        if (noHemisphere)
            *cause = header.hemisphereIn == PointRow::HemisphereField::Band ? NoBandCause : NoHemisphereCause;
        else
            *cause = outcome == PointRow::Outcome::Converted ? 0 : causeOf(outcome);
    }
    return outcome;
}

void RowList::add(std::string_view number)
{
    ++count_;
    if (shown_.size() < Shown)
        shown_.push_back(platform::Trim(number));
}

std::string RowList::counted() const { return platform::Str(count_) + (count_ == 1 ? " row" : " rows"); }

std::string RowList::numbers(std::string_view noun) const
{
    std::vector<std::string> items = shown_;
    const std::int64_t more = count_ - static_cast<std::int64_t>(shown_.size());
    if (more > 0)
        items.push_back(platform::Str(more) + " more");
    return std::string(noun) + (count_ == 1 ? " " : "s ") + MessageText::joined(items);
}

std::string noPointMessage(const RowList& rows, HeaderKind kind, Causes causes)
{
    using PointRow::Outcome;
    const bool utm = isUtm(kind);
    std::vector<std::string> reasons;
    if (causes & causeOf(Outcome::NoNumber))
        reasons.push_back(std::string(utm ? "an easting or northing" : "a longitude or latitude")
                          + " that is empty or not a number written with a decimal point (40.7, not 40,7)");
    if (causes & causeOf(Outcome::RefusedZone))
        reasons.push_back("a zone that is not one from 1 to 61, written as a number with a minus sign for the "
                          "Southern Hemisphere (-56) or with its latitude band letter (56H; 56S is not read, S "
                          "meaning the Southern Hemisphere to some and band S to others)");
    if (causes & NoHemisphereCause)
        reasons.push_back("a hemisphere field that says neither N, North, S nor South, or that contradicts the "
                          "zone's own minus sign or band letter");
    if (causes & NoBandCause)
        reasons.push_back("a band field that holds no latitude band letter (C to M south, N to X north), or that "
                          "contradicts the zone's own minus sign or band letter");
    if (causes & causeOf(Outcome::NotOnEarth))
        reasons.push_back(utm ? "an easting and northing that name no place on the Earth (a latitude beyond 90 "
                                "degrees: a digit too many or too few)"
                              : "a latitude beyond 90 degrees north or south");
    if (causes & causeOf(Outcome::BeyondReach)) {
        const std::string reach = platform::Str(PointRow::SeriesReach);
        reasons.push_back(utm ? "an easting and northing that lie more than " + reach
                                    + " degrees of longitude from the zone's central meridian, beyond the reach of the "
                                      "UTM series"
                              : "a longitude more than " + reach
                                    + " degrees from the central meridian of its zone, beyond the reach of the UTM "
                                      "series");
    }
    if (reasons.empty())
        reasons.push_back(utm ? "an easting or northing without a number, or a refused zone"
                              : "a longitude or latitude without a number");

    const bool one = rows.count() == 1;
    std::string text = rows.counted() + (one ? " holds" : " hold") + " no point (" + rows.numbers() + "): "
        + MessageText::joined(reasons, ", or ");
    text += " gives no point. ";
    text += one ? "The row's " : "The rows' ";
    text += utm ? "longitude and latitude are left empty." : "zone, easting and northing are left empty.";
    return text;
}

std::string beyondReachMessage(const RowList& rows, const PointRow::UtmZone& zone)
{
    const bool one = rows.count() == 1;
    std::string text = rows.counted() + (one ? " lies" : " lie") + " more than "
        + platform::Str(PointRow::SeriesReach) + " degrees of longitude from the central meridian of "
        + (zone.fixed ? "zone " + platform::Str(zone.number) : std::string(one ? "its zone" : "their zones")) + " ("
        + rows.numbers() + "), where the UTM series are kilometres off and give no grid coordinates. "
        + (one ? "Its" : "Their") + " zone, easting and northing are left empty.";
    if (zone.fixed)
        text += " A fixed zone near the points, or UTM Zone > Variable, gives them grid coordinates.";
    return text;
}

char otherSeparator(std::string_view headerLine, std::string_view text)
{
    if (text.find('\t') != std::string_view::npos)
        return 0;
    const auto commas = std::count(headerLine.begin(), headerLine.end(), ',');
    const auto semicolons = std::count(headerLine.begin(), headerLine.end(), ';');
    if (commas == 0 && semicolons == 0)
        return 0;
    return commas >= semicolons ? ',' : ';';
}

std::string otherSeparatorMessage(const std::string& nativePath, char separator)
{
    return "The file \"" + nativePath + "\" is not opened: its lines hold no tab, but "
        + (separator == ';' ? "semicolons" : "commas")
        + ". File > Open reads tab-separated point files; File > Import Data Table reads this one. The table is "
          "left as it was.";
}

std::string noLayoutMessage(const std::string& nativePath)
{
    return "The file \"" + nativePath
        + "\" holds no points Gridwell can read: its first line names neither \"Longitude\" nor \"Eastings\". "
          "Gridwell reads tab-separated text whose first line names the columns: \"Longitude\" and "
          "\"Latitude\" (either first), or \"Zone\", \"Eastings\" and \"Northings\" (the zone first, last "
          "or left out), in UTF-8 or in UTF-16 with a byte-order mark. The table is left as it was.";
}

std::string openOutOfMemoryMessage(const std::string& nativePath, bool tableEmptied)
{
    return "Memory ran out while opening the file \"" + nativePath + "\", which is not opened. "
        + (tableEmptied ? "The table had to be emptied." : "The table is left as it was.");
}

namespace {

// Whether a point lies in `zone`, in an area whose meridian is not the zone's own. Its grid
// coordinates in that zone, on the area's meridian, are those that the zone's own meridian gives a
// point as far from the zone's meridian: a UTM file cannot tell the two apart, and File > Open
// gives back the area's point where that lies in the zone (outside fixed-zone mode the zone means
// the area's meridian there).
bool inSpecialAreaOf(std::int64_t zone, double longitude, double latitude)
{
    const std::optional<double> meridian = GeoGrid::specialAreaMeridian(longitude, latitude);
    return meridian && GeoGrid::zoneOfLongitude(longitude) == zone && *meridian != GeoGrid::meridianOfZone(zone);
}

// "zone 32", "zones 32 and 34", "zones 31, 32 and 34".
std::string zoneList(const std::vector<std::int64_t>& zones)
{
    std::vector<std::string> numbers;
    for (const std::int64_t zone : zones)
        numbers.push_back(platform::Str(zone));
    return (zones.size() == 1 ? "zone " : "zones ") + MessageText::joined(numbers);
}

} // namespace

double groundMetres(double longitude1, double latitude1, double longitude2, double latitude2)
{
    constexpr double degreesToRadians = 3.14159265358979323846 / 180.0;
    double a = GeoGrid::a;
    double b = GeoGrid::b;
    if (!(a > 0 && b > 0 && std::isfinite(a) && std::isfinite(b))) {
        a = 6378137.0;
        b = 6356752.31425;
    }
    const double e2 = 1 - (b / a) * (b / a);
    // Earth-centred coordinates of a point on the ellipsoid: the prime vertical's radius of
    // curvature N turns the latitude into the distance from the axis and the height above the
    // equator's plane.
    auto centred = [&](double longitude, double latitude, double& x, double& y, double& z) {
        const double phi = latitude * degreesToRadians;
        const double lambda = longitude * degreesToRadians;
        const double sinPhi = std::sin(phi);
        const double n = a / std::sqrt(1 - e2 * sinPhi * sinPhi);
        const double fromAxis = n * std::cos(phi);
        x = fromAxis * std::cos(lambda);
        y = fromAxis * std::sin(lambda);
        z = n * (1 - e2) * sinPhi;
    };
    double x1 = 0.0, y1 = 0.0, z1 = 0.0;
    double x2 = 0.0, y2 = 0.0, z2 = 0.0;
    centred(longitude1, latitude1, x1, y1, z1);
    centred(longitude2, latitude2, x2, y2, z2);
    return std::hypot(x1 - x2, y1 - y2, z1 - z2);
}

bool UtmReadBack::add(std::string_view line, std::string_view longitudeCell, std::string_view latitudeCell,
                      const std::function<std::string(PointRow::Column)>& cell)
{
    const UtmReading point = readUtm(line, true, zoneInForce_);
    // A line without an easting and northing moves no point: File > Open names it as a row without
    // a point. So does a row without a point; its zone cell is the line's zone field, unless its
    // cells hold tabs.
    if (!point.easting || !point.northing)
        return true;
    const std::optional<double> longitude = PointRow::readCoordinate(longitudeCell);
    const std::optional<double> latitude = PointRow::readCoordinate(latitudeCell);
    if (!longitude || !latitude
        || (!point.fields.hasZone && !PointRow::holdsPoint(longitudeCell, latitudeCell, cell(PointRow::Zone))))
        return true;
    // A point west of -180 or east of 186 degrees has a zone outside 1 to 61 (0, 62, ...), which
    // File > Open refuses: the row's point would be lost.
    if (!PointRow::isValidZone(point.zone)) {
        failed_.add(cell(PointRow::No));
        ++refusedZones_;
        return false;
    }
    const PointRow::UtmZone zone = PointRow::UtmZone::typed(point.zone);
    double longitudeBack = 0.0;
    double latitudeBack = 0.0;
    // Read as File > Open reads it: a reading that gives no point there loses the row's point.
    const PointRow::Outcome outcome
        = PointRow::toGeographic(zone, *point.easting, *point.northing, longitudeBack, latitudeBack);
    if (outcome == PointRow::Outcome::Converted
        && groundMetres(*longitude, *latitude, longitudeBack, latitudeBack) <= MaxMetres)
        return true;
    failed_.add(cell(PointRow::No));
    // The row's point, or the point its grid coordinates read back as, lies in an area of the
    // zone on a meridian of its own: the grid coordinates are both points', and the file cannot
    // say which. The point read back names the fixed-zone cases whose row lies just outside the
    // areas (in fixed zone 31, the Shetland Islands read back on the meridian 7.5 E).
    if (inSpecialAreaOf(zone.number, *longitude, *latitude)
        || (outcome == PointRow::Outcome::Converted && inSpecialAreaOf(zone.number, longitudeBack, latitudeBack))) {
        ++inSpecialAreas_;
        if (!GeoGrid::specialAreaMeridian(*longitude, *latitude))
            ++besideSpecialAreas_;
        const auto at = std::lower_bound(specialAreaZones_.begin(), specialAreaZones_.end(), zone.number);
        if (at == specialAreaZones_.end() || *at != zone.number)
            specialAreaZones_.insert(at, zone.number);
    }
    return false;
}

std::string UtmReadBack::message() const
{
    if (failed_.empty())
        return {};
    const bool one = failed_.count() == 1;
    const std::int64_t elsewhere = failed_.count() - inSpecialAreas_ - refusedZones_;
    // Where the rows fall under more than one cause, each clause says how many it speaks of.
    const bool oneCause = (inSpecialAreas_ > 0) + (refusedZones_ > 0) + (elsewhere > 0) == 1;
    auto lie = [&](std::int64_t count) {
        if (oneCause)
            return std::string(one ? "it lies" : "they lie");
        return platform::Str(count) + (count == 1 ? " lies" : " lie");
    };
    std::vector<std::string> clauses;
    if (inSpecialAreas_ > 0) {
        const std::string zones = std::string(fixedZones_ ? "fixed " : "") + zoneList(specialAreaZones_);
        if (besideSpecialAreas_ == 0) {
            clauses.push_back(lie(inSpecialAreas_)
                              + " in the Norway or Svalbard areas, where a UTM file cannot say which meridian " + zones
                              + " used, and File > Open puts such points on the area's own meridian");
        } else {
            // Some of them lie outside the areas: what they share is their grid coordinates.
            const std::string whose = oneCause ? (one ? "its grid coordinates are" : "their grid coordinates are")
                                               : "the grid coordinates of " + platform::Str(inSpecialAreas_)
                                                     + " of them are";
            clauses.push_back(whose
                              + " also those of a point of the Norway or Svalbard areas on the area's own meridian, "
                                "and as a UTM file cannot say which meridian "
                              + zones + " used, File > Open gives back the area's point");
        }
    }
    if (refusedZones_ > 0)
        clauses.push_back(lie(refusedZones_)
                          + " west of -180 or east of 186 degrees of longitude, in zone 0 or a zone past 61, which "
                            "File > Open refuses");
    if (elsewhere > 0) {
        std::string whose;
        if (oneCause)
            whose = one ? "its zone, easting and northing read" : "their zone, easting and northing read";
        else
            whose = elsewhere == 1 ? "the zone, easting and northing of the other one read"
                                   : "the zone, easting and northing of the other " + platform::Str(elsewhere)
                    + " read";
        clauses.push_back(whose
                          + " back more than 1 m away (cells typed or pasted in need not be one point, and far from "
                            "a fixed zone's meridian grid coordinates can also be a polar point's)");
    }
    std::string text = "The file is saved, but " + failed_.counted() + " will not come back where "
        + (one ? "it is" : "they are") + " when it is opened (" + failed_.numbers() + "): ";
    for (std::size_t i = 0; i < clauses.size(); ++i)
        text += clauses[i] + (i + 1 < clauses.size() ? "; " : ". ");
    text += "Save Table keeps " + std::string(one ? "its" : "their") + " longitude and latitude.";
    return text;
}

std::string paddedLabel(std::int64_t rowNumber)
{
    std::string label = platform::Str(rowNumber);
    if (rowNumber >= 1 && rowNumber <= 9)
        return "  " + label;
    if (rowNumber >= 10 && rowNumber <= 99)
        return " " + label;
    return label;
}

const SaveLayout& saveLayout(std::string_view kind)
{
    using namespace PointRow;
    static const SaveLayout all{{"Longitude", "Latitude", "UTM Zone", "Eastings", "Northings"},
                                {Longitude, Latitude, Zone, Easting, Northing}};
    static const SaveLayout utm{{"UTM Zone", "Eastings", "Northings"}, {Zone, Easting, Northing}};
    static const SaveLayout ll{{"Longitude", "Latitude"}, {Longitude, Latitude}};
    if (kind == "UTM")
        return utm;
    if (kind == "LL")
        return ll;
    return all;
}

std::string joinFields(const std::vector<std::string>& fields)
{
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += '\t';
        line += fields[i];
    }
    return line;
}

std::string skippedRowsMessage(std::int64_t skipped)
{
    return platform::Str(skipped)
        + " unchecked rows were skipped. To write these rows to a data file, make sure they are checked";
}

std::string readFailedMessage(const std::string& nativePath, const std::string& reason)
{
    return "The file \"" + nativePath + "\" could not be read: " + reason;
}

std::string saveFailedMessage(const std::string& nativePath, const std::string& reason)
{
    return "The file \"" + nativePath + "\" could not be saved: " + reason;
}

} // namespace pointfiles
