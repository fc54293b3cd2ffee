#include "points/PointFile.h"

#include "text/Text.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace pointfiles {

namespace {
const std::string kTab = "\t";
}

Header classifyHeader(std::string_view line)
{
    using platform::InStr;
    using platform::TextEquals;

    const std::string header = platform::Trim(line);
    const std::int64_t fields = platform::CountFields(header, kTab);
    const std::string first = platform::NthField(header, kTab, 1);
    const std::string second = platform::NthField(header, kTab, 2);
    Header result;
    if (InStr(header, "Eastings") >= 1) {
        if (fields == 3) {
            const bool zoneFirst = TextEquals(first, "zone") || TextEquals(first, "utm zone");
            result.kind = zoneFirst ? HeaderKind::UtmZoneFirst : HeaderKind::UtmZoneLast;
            return result;
        }
        if (fields == 2) {
            result.kind = HeaderKind::UtmAskZone;
            return result;
        }
        // Save Table's own header starts with the coordinates its lines start with; any other
        // header with eastings is UTM data whatever else it names.
        const bool longitudeLatitude = (TextEquals(first, "Longitude") && TextEquals(second, "Latitude"))
            || (TextEquals(first, "Latitude") && TextEquals(second, "Longitude"));
        if (!longitudeLatitude) {
            result.kind = HeaderKind::UtmNoZone;
            return result;
        }
    }
    if (InStr(header, "Longitude") >= 1) {
        result.kind = HeaderKind::Geographic;
        result.latitudeFirst = TextEquals(first, "Latitude");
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

LineFields cutFields(std::string_view line)
{
    LineFields result;
    std::size_t begin = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', begin);
        const std::size_t end = tab == std::string_view::npos ? line.size() : tab;
        if (result.count <= 3)
            result.field[static_cast<std::size_t>(result.count - 1)] = line.substr(begin, end - begin);
        if (tab == std::string_view::npos)
            return result;
        ++result.count;
        begin = tab + 1;
    }
}

UtmLine readUtmLine(std::string_view line, bool zoneFirst)
{
    const LineFields fields = cutFields(line);
    UtmLine result;
    std::size_t eastingField = 0;
    if (fields.count == 3) {
        const std::size_t zoneField = zoneFirst ? 0 : 2;
        eastingField = zoneFirst ? 1 : 0;
        result.hasZone = true;
        result.zoneText = fields.field[zoneField];
        result.zone = PointRow::readZone(result.zoneText);
    }
    result.easting = fields.field[eastingField];
    result.northing = fields.field[eastingField + 1];
    return result;
}

namespace {

// A cell of a number read from a file: the number as Str writes it, else the text as it stands.
void numberCell(std::string& cell, std::string_view text, const std::optional<double>& number)
{
    if (number)
        cell = platform::Str(*number);
    else
        cell.assign(text);
}

} // namespace

UtmReading readUtm(std::string_view line, bool zoneFirst, std::int64_t& zoneInForce)
{
    UtmReading result;
    result.fields = readUtmLine(line, zoneFirst);
    if (result.fields.hasZone)
        zoneInForce = result.fields.zone;
    result.zone = zoneInForce;
    result.easting = PointRow::readCoordinate(result.fields.easting);
    result.northing = PointRow::readCoordinate(result.fields.northing);
    return result;
}

bool convertLine(const Header& header, std::string_view line, std::int64_t& zoneInForce, const PointRow::UtmZone& zone,
                 RowCells& cells, std::optional<PointRow::UtmZone>* converted)
{
    using PointRow::Outcome;

    if (converted)
        converted->reset();
    if (header.kind == HeaderKind::Geographic) {
        const LineFields fields = cutFields(line);
        cells.geographic.longitude.assign(fields.field[header.latitudeFirst ? 1 : 0]);
        cells.geographic.latitude.assign(fields.field[header.latitudeFirst ? 0 : 1]);
        PointRow::UtmZone pointZone;
        if (PointRow::toUtm(cells.geographic.longitude, cells.geographic.latitude, zone, cells.utm, &pointZone)
            != Outcome::Converted)
            return false;
        if (converted)
            *converted = pointZone;
        return true;
    }
    if (isUtm(header.kind)) {
        const UtmReading point = readUtm(line, header.kind == HeaderKind::UtmZoneFirst, zoneInForce);
        // A zone field without a number shows as the file gave it, not as a made-up 0.
        if (point.fields.hasZone && !PointRow::readCoordinate(point.fields.zoneText))
            cells.utm.zone.assign(point.fields.zoneText);
        else
            cells.utm.zone = platform::Str(point.zone);
        numberCell(cells.utm.easting, point.fields.easting, point.easting);
        numberCell(cells.utm.northing, point.fields.northing, point.northing);
        if (!point.easting || !point.northing) {
            cells.geographic.longitude.clear();
            cells.geographic.latitude.clear();
            return false;
        }
        const PointRow::UtmZone typed = PointRow::UtmZone::typed(point.zone);
        if (converted)
            *converted = typed;
        return PointRow::toGeographic(typed, *point.easting, *point.northing, cells.geographic) == Outcome::Converted;
    }
    cells = RowCells{};
    return false;
}

void RowList::add(std::string_view number)
{
    ++count_;
    if (shown_.size() < Shown)
        shown_.push_back(platform::Trim(number));
}

std::string RowList::counted() const { return platform::Str(count_) + (count_ == 1 ? " row" : " rows"); }

std::string RowList::numbers() const
{
    std::string text = count_ == 1 ? "row " : "rows ";
    for (std::size_t i = 0; i < shown_.size(); ++i) {
        if (i > 0)
            text += static_cast<std::int64_t>(i) + 1 == count_ ? " and " : ", ";
        text += shown_[i];
    }
    if (count_ > static_cast<std::int64_t>(shown_.size()))
        text += ", ...";
    return text;
}

std::string noPointMessage(const RowList& rows, HeaderKind kind)
{
    const bool one = rows.count() == 1;
    std::string text = rows.counted() + (one ? " holds" : " hold") + " no point (" + rows.numbers() + "): ";
    if (isUtm(kind))
        text += "an easting or northing that is empty or not a number written with a decimal point (40.7, not "
                "40,7), or a zone that is not 1 to 61, gives no point. ";
    else
        text += "a longitude or latitude that is empty or not a number written with a decimal point (40.7, not "
                "40,7) gives no point. ";
    text += one ? "The row's " : "The rows' ";
    text += isUtm(kind) ? "longitude and latitude are left empty." : "zone, easting and northing are left empty.";
    return text;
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

// Whether a point lies in one of the areas around southern Norway and Svalbard that reach into
// `zone`: there File > Open reads the zone's grid coordinates on the area's meridian, as the zone
// means there outside fixed-zone mode. The polar cap above 84 N is no part of them.
bool inSpecialAreaOf(std::int64_t zone, double longitude, double latitude)
{
    constexpr double northernLimit = 84.0;
    if (latitude > northernLimit || longitude <= 0)
        return false;
    const double zoneWest = 6.0 * static_cast<double>(zone) - 186.0;
    for (const GeoGrid::SpecialArea& area : GeoGrid::SpecialAreaMeridians) {
        if (latitude > area.latAbove && latitude < area.latBelow && longitude >= area.lonFrom
            && longitude < area.lonBelow)
            return area.lonFrom < zoneWest + 6.0 && area.lonBelow > zoneWest;
    }
    return false;
}

// "zone 32", "zones 32 and 34", "zones 31, 32 and 34".
std::string zoneList(const std::vector<std::int64_t>& zones)
{
    std::string text = zones.size() == 1 ? "zone " : "zones ";
    for (std::size_t i = 0; i < zones.size(); ++i) {
        if (i > 0)
            text += i + 1 == zones.size() ? " and " : ", ";
        text += platform::Str(zones[i]);
    }
    return text;
}

} // namespace

double groundMetres(double longitude1, double latitude1, double longitude2, double latitude2)
{
    constexpr double metresPerDegree = 111320.0;
    constexpr double degreesToRadians = 3.14159265358979323846 / 180.0;
    double east = std::remainder(longitude1 - longitude2, 360.0);
    east *= std::cos((latitude1 + latitude2) / 2 * degreesToRadians);
    return std::hypot(latitude1 - latitude2, east) * metresPerDegree;
}

bool UtmReadBack::add(std::string_view line, std::string_view longitudeCell, std::string_view latitudeCell,
                      const std::function<std::string(PointRow::Column)>& cell)
{
    const UtmReading point = readUtm(line, true, zoneInForce_);
    // A line that gives no point (a zone File > Open refuses, cells without a number) moves no
    // point: File > Open names it as a row without a point. So does a row without a point; its
    // zone cell is the line's zone field, unless its cells hold tabs.
    if (!point.easting || !point.northing || !PointRow::isValidZone(point.zone))
        return true;
    const std::optional<double> longitude = PointRow::readCoordinate(longitudeCell);
    const std::optional<double> latitude = PointRow::readCoordinate(latitudeCell);
    if (!longitude || !latitude
        || (!point.fields.hasZone && !PointRow::holdsPoint(longitudeCell, latitudeCell, cell(PointRow::Zone))))
        return true;
    const PointRow::UtmZone zone = PointRow::UtmZone::typed(point.zone);
    double longitudeBack = 0.0;
    double latitudeBack = 0.0;
    GeoGrid::utm2ll(*point.easting, *point.northing, longitudeBack, latitudeBack, PointRow::inverseRecord(zone));
    if (groundMetres(*longitude, *latitude, longitudeBack, latitudeBack) <= MaxMetres)
        return true;
    failed_.add(cell(PointRow::No));
    if (inSpecialAreaOf(zone.number, *longitude, *latitude)) {
        ++inSpecialAreas_;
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
    const std::int64_t elsewhere = failed_.count() - inSpecialAreas_;
    std::string text = "The file is saved, but " + failed_.counted() + " will not come back where "
        + (one ? "it is" : "they are") + " when it is opened (" + failed_.numbers() + "): ";
    if (inSpecialAreas_ > 0) {
        if (elsewhere == 0)
            text += one ? "it lies" : "they lie";
        else
            text += platform::Str(inSpecialAreas_) + (inSpecialAreas_ == 1 ? " lies" : " lie");
        text += " in the Norway or Svalbard areas, where a UTM file cannot say which meridian "
            + std::string(fixedZones_ ? "fixed " : "") + zoneList(specialAreaZones_)
            + " used, and File > Open puts such points on the area's own meridian";
        text += elsewhere > 0 ? "; " : ". ";
    }
    if (elsewhere > 0) {
        if (inSpecialAreas_ == 0)
            text += one ? "its zone, easting and northing read" : "their zone, easting and northing read";
        else
            text += elsewhere == 1 ? "the zone, easting and northing of the other one read"
                                   : "the zone, easting and northing of the other " + platform::Str(elsewhere)
                    + " read";
        text += " back more than 1 m away (far from a zone's central meridian the UTM series loses its accuracy, and "
                "grid coordinates there can be another point's too). ";
    }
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
