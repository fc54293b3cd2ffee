#pragma once
// The point file (read by File > Open) and the conversion file (written by the Save commands):
// tab-separated text, one point per line after a header line. These functions know nothing of
// windows; the commands in FileCommands.cpp put their results into the data table.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pointfiles {

// What the header line says the file holds, and where each line's zone comes from.
enum class HeaderKind {
    UtmZoneFirst, // "Zone / UTM Zone, Eastings, Northings": zone in field 1 of 3-field lines
    UtmZoneLast,  // 3 fields, first not a zone: zone in field 3 of 3-field lines
    UtmAskZone,   // "Eastings, Northings": one zone for the file, asked from the user
    UtmNoZone,    // "Eastings" with another field count: only 3-field lines carry a zone
    Geographic,   // "Longitude": longitude and latitude in decimal degrees
    Unknown,      // neither word: lines are listed, not read
};

struct Header {
    HeaderKind kind = HeaderKind::Unknown;
    bool latitudeFirst = false; // Geographic only: field 1 is the latitude
};

// Classifies a header line (trimmed here). Words are matched ignoring letter case, so the header
// Save UTM writes ("UTM Zone", "Eastings", "Northings") reads as zone-first UTM data. A header that
// holds "Eastings" with neither 2 nor 3 fields but also "Longitude" is geographic: that is the
// header Save Table writes, and its lines start with longitude and latitude.
Header classifyHeader(std::string_view line);

// The kind recorded for the file being opened: "UTM", "LL" or "?".
std::string dataAsEntered(HeaderKind kind);

bool isUtm(HeaderKind kind);

// One UTM data line. Exactly 3 fields carry a zone (first or last by the header); any other
// count is easting and northing in the zone already in force.
struct UtmLine {
    bool hasZone = false;
    std::int64_t zone = 0; // truncated toward zero; negative means southern hemisphere
    double easting = 0.0;
    double northing = 0.0;
};
UtmLine readUtmLine(std::string_view line, bool zoneFirst);

// The longitude and latitude fields of a geographic line, as text, in that order.
struct GeographicLine {
    std::string longitude;
    std::string latitude;
};
GeographicLine readGeographicLine(std::string_view line, bool latitudeFirst);

// The row label File > Open writes: the number padded with spaces to three characters.
std::string paddedLabel(std::int64_t rowNumber);

// The header words and data-table columns of each Save command's kind ("all", "UTM", "LL").
struct SaveLayout {
    std::vector<std::string> header;
    std::vector<int> columns;
};
const SaveLayout& saveLayout(std::string_view kind);

// Fields joined by one tab each.
std::string joinFields(const std::vector<std::string_view>& fields);

} // namespace pointfiles
