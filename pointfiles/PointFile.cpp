#include "pointfiles/PointFile.h"

#include "platform/Text.h"

namespace pointfiles {

namespace {
const std::string kTab = "\t";
}

Header classifyHeader(std::string_view line)
{
    using platform::CountFields;
    using platform::InStr;
    using platform::NthField;
    using platform::TextEquals;

    const std::string header = platform::Trim(line);
    const std::int64_t fields = CountFields(header, kTab);
    const std::string first = NthField(header, kTab, 1);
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
        if (InStr(header, "Longitude") < 1) {
            result.kind = HeaderKind::UtmNoZone;
            return result;
        }
        // Save Table's own header: read back as the coordinates it starts with.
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

UtmLine readUtmLine(std::string_view line, bool zoneFirst)
{
    using platform::NthField;
    using platform::Val;
    UtmLine result;
    if (platform::CountFields(line, kTab) == 3) {
        const int zoneField = zoneFirst ? 1 : 3;
        const int eastingField = zoneFirst ? 2 : 1;
        result.hasZone = true;
        result.zone = platform::Trunc(Val(NthField(line, kTab, zoneField)));
        result.easting = Val(NthField(line, kTab, eastingField));
        result.northing = Val(NthField(line, kTab, eastingField + 1));
        return result;
    }
    result.easting = Val(NthField(line, kTab, 1));
    result.northing = Val(NthField(line, kTab, 2));
    return result;
}

GeographicLine readGeographicLine(std::string_view line, bool latitudeFirst)
{
    std::string first = platform::NthField(line, kTab, 1);
    std::string second = platform::NthField(line, kTab, 2);
    if (latitudeFirst)
        return {std::move(second), std::move(first)};
    return {std::move(first), std::move(second)};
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

std::string joinFields(const std::vector<std::string_view>& fields)
{
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += '\t';
        line += fields[i];
    }
    return line;
}

} // namespace pointfiles
