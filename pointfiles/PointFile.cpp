#include "pointfiles/PointFile.h"

#include "platform/Text.h"

#include <optional>

namespace pointfiles {

namespace {
const std::string kTab = "\t";
}

Header classifyHeader(std::string_view line)
{
    using platform::InStr;
    using platform::TextEquals;

    // Trimming comes before counting, so padding at either end changes neither the field count nor
    // field 1.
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
        // Only a header that starts with Longitude and Latitude (either order) falls through here,
        // and then reaches the Longitude test below.
        if (!longitudeLatitude) {
            result.kind = HeaderKind::UtmNoZone;
            return result;
        }
    }
    if (InStr(header, "Longitude") >= 1) {
        result.kind = HeaderKind::Geographic;
        // latitudeFirst is set only here, so every other kind keeps the default false.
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
        // count is the 1-based number of the field being cut. Only the first three are stored;
        // later fields are only counted. For example, "5\t6\t7\t8" stores 5, 6 and 7 and returns
        // count 4.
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
    // With 2 fields, or 4 or more, eastingField stays 0 and no zone is read. For example,
    // zoneFirst false and "500000\t4649776\t33" gives zone from "33", easting "500000" and
    // northing "4649776". A one-field line leaves the northing view empty.
    if (fields.count == 3) {
        const std::size_t zoneField = zoneFirst ? 0 : 2;
        eastingField = zoneFirst ? 1 : 0;
        result.hasZone = true;
        result.zone = PointRow::readZone(fields.field[zoneField]);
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

bool convertLine(const Header& header, std::string_view line, std::int64_t& zoneInForce, GeoGrid::ZoneRecord& record,
                 RowCells& cells)
{
    using PointRow::Outcome;

    if (header.kind == HeaderKind::Geographic) {
        const LineFields fields = cutFields(line);
        cells.geographic.longitude.assign(fields.field[header.latitudeFirst ? 1 : 0]);
        cells.geographic.latitude.assign(fields.field[header.latitudeFirst ? 0 : 1]);
        return PointRow::toUtm(cells.geographic.longitude, cells.geographic.latitude, record, cells.utm)
            == Outcome::Converted;
    }
    if (isUtm(header.kind)) {
        const UtmLine point = readUtmLine(line, header.kind == HeaderKind::UtmZoneFirst);
        // The zone read replaces the caller's value before converting, and stays in force for
        // later lines without a zone field.
        if (point.hasZone)
            zoneInForce = point.zone;
        const std::optional<double> easting = PointRow::readCoordinate(point.easting);
        const std::optional<double> northing = PointRow::readCoordinate(point.northing);
        // The zone cell shows the zone in force even when this line carries none.
        cells.utm.zone = platform::Str(zoneInForce);
        numberCell(cells.utm.easting, point.easting, easting);
        numberCell(cells.utm.northing, point.northing, northing);
        // The clearing is needed because the cells are reused: without it, a line with an
        // unreadable easting or northing would show the previous point's longitude and latitude.
        if (!easting || !northing) {
            cells.geographic.longitude.clear();
            cells.geographic.latitude.clear();
            return false;
        }
        return PointRow::toGeographic(zoneInForce, *easting, *northing, record, cells.geographic)
            == Outcome::Converted;
    }
    // Any kind that is neither geographic nor UTM resets every cell, so nothing from an earlier
    // line remains.
    cells = RowCells{};
    return false;
}

std::string paddedLabel(std::int64_t rowNumber)
{
    std::string label = platform::Str(rowNumber);
    // For example, 7 gives "  7" and 42 gives " 42". Numbers of 100 or more, 0 and negatives come
    // back unpadded.
    if (rowNumber >= 1 && rowNumber <= 9)
        return "  " + label;
    if (rowNumber >= 10 && rowNumber <= 99)
        return " " + label;
    return label;
}

const SaveLayout& saveLayout(std::string_view kind)
{
    using namespace PointRow;
    // The layouts are built on the first call, so the returned references stay valid afterwards.
    // Each layout's column order matches its header words one for one.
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
