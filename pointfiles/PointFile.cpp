#include "pointfiles/PointFile.h"

#include "platform/Text.h"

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
    const bool hasLongitude = InStr(header, "Longitude") >= 1;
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
        if (!hasLongitude) {
            result.kind = HeaderKind::UtmNoZone;
            return result;
        }
        // Save Table's own header: read back as the coordinates its lines start with.
    }
    if (hasLongitude) {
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
    using platform::Val;
    const LineFields fields = cutFields(line);
    UtmLine result;
    if (fields.count == 3) {
        const std::size_t zoneField = zoneFirst ? 0 : 2;
        const std::size_t eastingField = zoneFirst ? 1 : 0;
        result.hasZone = true;
        result.zone = platform::Trunc(Val(fields.field[zoneField]));
        result.easting = Val(fields.field[eastingField]);
        result.northing = Val(fields.field[eastingField + 1]);
        return result;
    }
    result.easting = Val(fields.field[0]);
    result.northing = Val(fields.field[1]);
    return result;
}

void convertLine(const Header& header, std::string_view line, GeoGrid::ZoneRecord& zone, RowCells& cells)
{
    using platform::Str;
    auto& [longitudeCell, latitudeCell, zoneCell, eastingCell, northingCell] = cells.cell;

    if (header.kind == HeaderKind::Geographic) {
        const LineFields fields = cutFields(line);
        longitudeCell.assign(fields.field[header.latitudeFirst ? 1 : 0]);
        latitudeCell.assign(fields.field[header.latitudeFirst ? 0 : 1]);
        double easting = 0.0;
        double northing = 0.0;
        GeoGrid::ll2utm(platform::Val(longitudeCell), platform::Val(latitudeCell), easting, northing, zone);
        zoneCell = Str(zone[1]);
        eastingCell = Str(easting);
        northingCell = Str(northing);
        return;
    }
    if (isUtm(header.kind)) {
        const UtmLine point = readUtmLine(line, header.kind == HeaderKind::UtmZoneFirst);
        if (point.hasZone)
            zone[1] = point.zone;
        zone[2] = zone[1] <= -1 ? 5 : 15;
        zoneCell = Str(zone[1]);
        eastingCell = Str(point.easting);
        northingCell = Str(point.northing);
        // A rejected zone writes nothing here: the row shows 0 and 0, never the point before it.
        double longitude = 0.0;
        double latitude = 0.0;
        GeoGrid::utm2ll(point.easting, point.northing, longitude, latitude, zone);
        longitudeCell = Str(longitude);
        latitudeCell = Str(latitude);
        return;
    }
    for (std::string& cell : cells.cell)
        cell.clear();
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
    static const SaveLayout all{{"Longitude", "Latitude", "UTM Zone", "Eastings", "Northings"}, {1, 2, 3, 4, 5}};
    static const SaveLayout utm{{"UTM Zone", "Eastings", "Northings"}, {3, 4, 5}};
    static const SaveLayout ll{{"Longitude", "Latitude"}, {1, 2}};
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
