#pragma once
// The point file (read by File > Open) and the conversion file (written by the Save commands):
// tab-separated text, one point per line after a header line. These functions know nothing of
// windows; the commands in FileCommands.cpp put their results into the data table and the file.
//
// Point file: line 1 is the header, which decides the kind (see classifyHeader); every further
// line is one point, blank lines included. Fields are cut at tabs only; no quoting, no comments.

#include "geodesy/GeoGrid.h"
#include "pointfiles/PointRow.h"

#include <array>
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
    Unknown,      // neither word: lines become rows with nothing but their label
};

struct Header {
    HeaderKind kind = HeaderKind::Unknown;
    bool latitudeFirst = false; // Geographic only: field 1 is the latitude
};

// Classifies a header line after trimming it; the first rule that holds decides:
//   contains "Eastings", 3 fields, field 1 "zone" or "utm zone"   UtmZoneFirst
//   contains "Eastings", 3 fields, field 1 anything else           UtmZoneLast
//   contains "Eastings", 2 fields                                  UtmAskZone
//   contains "Eastings", fields 1 and 2 not Longitude and Latitude  UtmNoZone
//   contains "Longitude"                                           Geographic
//   anything else (an empty line too)                              Unknown
// Words are matched ignoring letter case, so the header Save UTM writes ("UTM Zone", "Eastings",
// "Northings") reads as zone-first UTM data. A header with "Eastings" and neither 2 nor 3 fields
// is geographic only when it starts with "Longitude" and "Latitude" (either order): that is the
// header Save Table writes, whose lines start with longitude and latitude. Geographic data is
// latitude first when field 1 is "Latitude".
Header classifyHeader(std::string_view line);

// The kind recorded for the file being opened: "UTM", "LL" or "?".
std::string dataAsEntered(HeaderKind kind);

bool isUtm(HeaderKind kind);

// The first three fields of a line cut at tabs ("" past the last) and how many fields it has in
// all (an empty line has 1). The views point into `line`.
struct LineFields {
    std::int64_t count = 1;
    std::array<std::string_view, 3> field{};
};
LineFields cutFields(std::string_view line);

// One UTM data line. Exactly 3 fields carry a zone (field 1 when zoneFirst, else field 3, the
// other two easting then northing); any other count is easting and northing in the zone already
// in force. The easting and northing are the fields' texts (views into the line), read with
// PointRow::readCoordinate; a zone that does not parse reads as 0, which the conversion refuses.
struct UtmLine {
    bool hasZone = false;
    std::int64_t zone = 0; // truncated toward zero; negative means southern hemisphere
    std::string_view easting;
    std::string_view northing;
};
UtmLine readUtmLine(std::string_view line, bool zoneFirst);

// Cells Longitude to Northing of the data-table row a data line becomes. Kept between lines so
// that their buffers are reused.
struct RowCells {
    PointRow::GeographicCells geographic;
    PointRow::UtmCells utm;
};

// Fills `cells` from one data line of a file with this header, converting on the ellipsoid in
// force (GeoGrid::a, GeoGrid::b) with `record` (File > Open's is GeoGrid::utmZone). Returns whether
// the line holds a point; the computed cells of a line without one are empty.
// - Geographic: the line's longitude and latitude texts go into their cells unchanged; zone,
//   easting and northing are computed, the zone signed by the hemisphere.
// - UTM: `zoneInForce` is the zone as typed or read (minus for the south); a line with a zone
//   field replaces it, and it stays in force for the lines without one. The zone cell shows it as
//   read; easting and northing show the numbers read (a field without a number as it stands);
//   longitude and latitude are converted. A refused zone brings the conversion's two messages.
// - Unknown: every cell empty.
bool convertLine(const Header& header, std::string_view line, std::int64_t& zoneInForce, GeoGrid::ZoneRecord& record,
                 RowCells& cells);

// The row label File > Open writes: the 1-based row number padded with spaces to three characters
// ("  1", " 10", "100", "1000").
std::string paddedLabel(std::int64_t rowNumber);

// The header words and data-table columns of each Save command's kind:
// "all" (Save Table), "UTM" (Save UTM), "LL" (Save Long-Latitude). Another kind gives "all"'s.
struct SaveLayout {
    std::vector<std::string> header;
    std::vector<int> columns;
};
const SaveLayout& saveLayout(std::string_view kind);

// Fields joined by one tab each.
std::string joinFields(const std::vector<std::string>& fields);

// The name the save chooser suggests.
inline constexpr char kSuggestedSaveName[] = "GeoGrid conversion.txt";

// The message shown after a save that left out unchecked rows ("3 unchecked rows were skipped...").
std::string skippedRowsMessage(std::int64_t skipped);
// The message shown when File > Open cannot read the chosen file, and when a Save cannot write
// it: the file's path as the system writes it, and the system's reason.
std::string readFailedMessage(const std::string& nativePath, const std::string& reason);
std::string saveFailedMessage(const std::string& nativePath, const std::string& reason);

} // namespace pointfiles
