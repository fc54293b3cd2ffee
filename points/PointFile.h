#pragma once
// The point file (read by File > Open) and the conversion file (written by the Save commands):
// tab-separated text, one point per line after a header line. These functions know nothing of
// windows; the commands in pointfiles/FileCommands.cpp put their results into the data table and
// the file.
//
// Point file: line 1 is the header, which decides the kind (see classifyHeader); every further
// line is one point, blank lines included. Fields are cut at tabs only; no quoting, no comments.

#include "geodesy/GeoGrid.h"
#include "points/PointRow.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pointfiles {

// What the header line says the file holds, and where each line's zone comes from.
enum class HeaderKind {
    UtmZoneFirst, // "Zone / UTM Zone, Eastings, Northings": the zone before the easting
    UtmZoneLast,  // a zone field after the easting: "Eastings, Northings, Zone"
    UtmAskZone,   // "Eastings, Northings", or no zone among named fields: one zone for the file, asked
    UtmNoZone,    // "Eastings" with another field count: only lines with a third field carry a zone
    Geographic,   // "Longitude": longitude and latitude in decimal degrees
    Unknown,      // neither word: lines become rows with nothing but their label
};

// A field a header does not name.
inline constexpr std::int64_t NoField = -1;

// The header's kind and where a data line's values lie: fields counted from 0.
struct Header {
    HeaderKind kind = HeaderKind::Unknown;
    bool latitudeFirst = false; // Geographic: the latitude's field comes before the longitude's
    bool named = false;         // the fields were found by the names the header gives them
    // Geographic data.
    std::int64_t longitudeField = 0;
    std::int64_t latitudeField = 1;
    // UTM data.
    std::int64_t eastingField = 0;
    std::int64_t northingField = 1;
    std::int64_t zoneField = NoField;
    // A field beside a named zone's that says the zone's hemisphere, and how it says it.
    std::int64_t hemisphereField = NoField;
    PointRow::HemisphereField hemisphereIn = PointRow::HemisphereField::Hemisphere;
    bool zoneOptional = false; // a zone field that holds nothing leaves the zone in force
    bool zoneOnlyOnThreeFields = false; // only a line of exactly 3 fields has a zone field
    bool shortLines = true;    // a line of fewer than 3 fields: easting then northing, in the zone in force
};

// Classifies a header line after trimming it. The kind is decided by the first rule that holds:
//   contains "Eastings", 3 fields, field 1 "zone" or "utm zone"   UtmZoneFirst
//   contains "Eastings", 3 fields, field 1 anything else           UtmZoneLast
//   contains "Eastings", 2 fields                                  UtmAskZone
//   contains "Eastings", fields 1 and 2 not Longitude and Latitude  UtmNoZone
//   contains "Longitude"                                           Geographic
//   anything else (an empty line too)                              Unknown
// Words are matched ignoring letter case, so the header Save UTM writes ("UTM Zone", "Eastings",
// "Northings") reads as zone-first UTM data. A header with "Eastings" and neither 2 nor 3 fields
// is geographic only when it starts with "Longitude" and "Latitude" (either order): that is the
// header Save Table writes, whose lines start with longitude and latitude.
//
// Then the fields, cut at the tabs of the line as it stands, as a data line's are: a blank first
// field (a data frame's index) is a field. A header field names a column when, letter case and the
// blanks around it aside, it is the column's name, or the name stands in it as a word: at its start
// or after a character that is not a letter or a change from lower to upper case, and at its end or
// before a character that is not a letter or a plural s ("Latitude (WGS84)", "lat_deg", "GPS
// Latitude", "StartLatitude", "Y (Latitude)", "Latitudes"). The names: Longitude, Lon, Long or Lng;
// Latitude or Lat; Zone or UTM Zone; Easting(s); Northing(s); beside a zone, Hemisphere, Hemi or N/S,
// or Band. A field that is exactly a name wins over fields where it is only a word; two fields that
// name one column only as a word name none. Where the header names both coordinates of its kind in
// fields of their own, those fields are read, and the zone's (and its hemisphere's) where it is
// named; a UTM header that names no zone then asks for one, as "Eastings, Northings" does (a third
// field after them gives its line's zone only where the header has nothing there: a field the
// header names otherwise, such as "Elevation", is never a zone). Otherwise the fields lie where the
// kind says: longitude then latitude (latitude first when field 1 is "Latitude"); zone, easting,
// northing (zone first) or easting, northing, zone.
Header classifyHeader(std::string_view line);

// The kind recorded for the file being opened: "UTM", "LL" or "?".
std::string dataAsEntered(HeaderKind kind);

bool isUtm(HeaderKind kind);

// How many fields a line cut at tabs has (an empty line has 1) and the texts of four of them,
// asked for by their numbers from 0 ("" past the last, and for NoField). The views point into the
// line.
struct LineFields {
    std::int64_t count = 1;
    std::array<std::string_view, 4> field{};
};
LineFields cutFields(std::string_view line, const std::array<std::int64_t, 4>& wanted = {0, 1, 2, 3});

// One UTM data line, read where `header` says. A line with a zone field (one that holds text, where
// the zone is optional) carries its zone; any other line is easting and northing in the zone
// already in force. A line with more fields than its layout reads the layout's fields and no other.
// The easting and northing are the fields' texts (views into the line), read with
// PointRow::readCoordinate; the zone goes through PointRow::readZoneCell (with the hemisphere
// field, where the header names one), and a text it does not read as a zone gives 0, which the
// conversion refuses.
struct UtmLine {
    bool hasZone = false;
    std::int64_t zone = 0; // negative means southern hemisphere
    std::string_view zoneText; // the zone field, when the line has one
    std::string_view hemisphereText; // its hemisphere field, where the header names one
    bool noHemisphere = false; // the hemisphere field says none (PointRow::ZoneReading::NoHemisphere)
    std::string_view easting;
    std::string_view northing;
};
UtmLine readUtmLine(std::string_view line, const Header& header);

// One line of a UTM file as File > Open reads it. `zoneInForce` is the zone as typed or read
// (minus for the south): the line's zone field replaces it, and it stays for the lines without
// one. The easting and northing are read with PointRow::readCoordinate: none where the field holds
// no number.
struct UtmReading {
    UtmLine fields;
    std::int64_t zone = 0; // the zone the line is in
    std::optional<double> easting;
    std::optional<double> northing;
};
UtmReading readUtm(std::string_view line, const Header& header, std::int64_t& zoneInForce);
// The same for the fields as they lie without names: zone first (as Save UTM writes them) or last.
UtmReading readUtm(std::string_view line, bool zoneFirst, std::int64_t& zoneInForce);

// Why rows hold no point: the outcomes seen, one bit each (1 << Outcome), and two of File > Open's
// own: a UTM line whose hemisphere field, or band field, says no hemisphere.
using Causes = unsigned;
inline Causes causeOf(PointRow::Outcome outcome) { return 1u << static_cast<unsigned>(outcome); }
inline constexpr Causes NoHemisphereCause = 1u << 16;
inline constexpr Causes NoBandCause = 1u << 17;

// Cells Longitude to Northing of the data-table row a data line becomes. Kept between lines so
// that their buffers are reused.
struct RowCells {
    PointRow::GeographicCells geographic;
    PointRow::UtmCells utm;
};

// Fills `cells` from one data line of a file with this header, converting on the ellipsoid in
// force (GeoGrid::a, GeoGrid::b). Returns what the conversion found (Converted: the line holds a
// point); the computed cells of a line without one are empty. `converted`, when given, receives the
// zone the line was converted in (a refused one too), or none for a line with nothing to convert;
// `cause`, when given, why the line holds no point (0 when it holds one).
// - Geographic: the line's longitude and latitude texts go into their cells unchanged; zone,
//   easting and northing are computed in `zone` (the point's own, or a fixed zone), the zone
//   signed by the hemisphere.
// - UTM: `zoneInForce` is the zone as typed or read (minus for the south); a line with a zone
//   field replaces it, and it stays in force for the lines without one. The zone cell shows a zone
//   read from a plain number, or with its hemisphere field, as Str writes it (with its sign); any
//   other zone field as the file gave it ("56H", "1e1", a refused "x"); a zone whose hemisphere
//   field says none, the two fields joined by "/" ("56/X"), which reads back as refused; and for a
//   line in no zone at all (none read, none asked) nothing. Easting and northing show the numbers
//   read (a field without a number as it stands); longitude and latitude are converted. A refused
//   zone brings the conversion's two messages; a refused hemisphere is no conversion (RefusedZone).
// - Unknown: every cell empty.
PointRow::Outcome convertLine(const Header& header, std::string_view line, std::int64_t& zoneInForce,
                              const PointRow::UtmZone& zone, RowCells& cells,
                              std::optional<PointRow::UtmZone>* converted = nullptr, Causes* cause = nullptr);

// Rows that a message names: how many, and the numbers of the first few.
class RowList {
public:
    // How many numbers a message shows; the count says how many more there are.
    static constexpr std::size_t Shown = 5;

    // A row by its number, as the table's "No" column shows it (spaces around it dropped).
    void add(std::string_view number);
    std::int64_t count() const { return count_; }
    bool empty() const { return count_ == 0; }
    // "1 row" or "3 rows".
    std::string counted() const;
    // "row 3", "rows 1, 4 and 7", "rows 1, 4, 7, 9, 12 and 3 more"; `noun` names what the numbers count
    // ("line 4" for lines of a file).
    std::string numbers(std::string_view noun = "row") const;

private:
    std::int64_t count_ = 0;
    std::vector<std::string> shown_;
};

// The one message File > Open ends with when rows of a file with this header hold no point, saying
// each cause that was seen.
std::string noPointMessage(const RowList& rows, HeaderKind kind, Causes causes);

// The one message UTM Zone > Fixed and Variable end with when rows lie more than
// PointRow::SeriesReach degrees of longitude from the meridian of their zone: `zone` the fixed zone,
// or each point's own.
std::string beyondReachMessage(const RowList& rows, const PointRow::UtmZone& zone);

// The separator of a file that File > Open is not to read: no line of `text` holds a tab, and the
// header line holds commas (',') or semicolons (';'), whichever more; 0 for any other file. Such a
// file holds no point a tab-separated reading could find.
char otherSeparator(std::string_view headerLine, std::string_view text);
// File > Open's one message for such a file, which it does not open.
std::string otherSeparatorMessage(const std::string& nativePath, char separator);

// The message of File > Open for a file whose header names no layout (HeaderKind::Unknown):
// the file's path as the system writes it, and the headers the program reads.
std::string noLayoutMessage(const std::string& nativePath);

// The message of File > Open when memory runs out while it reads the file; `tableEmptied` when it
// ran out as the rows were put into the table, which is then empty rather than half filled.
std::string openOutOfMemoryMessage(const std::string& nativePath, bool tableEmptied);

// Save UTM's check that the file gives its rows back: each written line is read as File > Open
// reads a zone-first UTM file (readUtm, then the conversion back), and the point it gives is
// compared with the row's own longitude and latitude. Rows more than MaxMetres away on the ground
// are counted, and so are rows whose longitude and latitude hold a point while their line's zone is
// one File > Open refuses (0 west of -180 degrees, past 61 east of 186). A row holding no point
// (PointRow::holdsPoint), or whose line has no easting and northing (File > Open names those when it
// reads the file), is not compared; its line still counts for the zone in force, as it does when
// the file is read.
class UtmReadBack {
public:
    static constexpr double MaxMetres = 1.0;

    // `fixedZones`: the rows were projected in fixed-zone mode, which the message then names.
    explicit UtmReadBack(bool fixedZones) : fixedZones_(fixedZones) {}

    // One written line and the longitude and latitude cells of its row; false when the row does not
    // come back. `cell` gives the row's other cells, asked only where needed (its number when it
    // does not come back).
    bool add(std::string_view line, std::string_view longitudeCell, std::string_view latitudeCell,
             const std::function<std::string(PointRow::Column)>& cell);

    // One message after the file is written: how many rows do not come back, the first few and
    // why; empty when every row does.
    std::string message() const;

private:
    bool fixedZones_;
    std::int64_t zoneInForce_ = 0;
    RowList failed_;
    // Of the failed rows, those whose grid coordinates are also those of a point of the Norway and
    // Svalbard areas on an area's meridian, and their zones; of those, the rows whose own point
    // lies outside the areas (in fixed zone 31, just west of them).
    std::int64_t inSpecialAreas_ = 0;
    std::int64_t besideSpecialAreas_ = 0;
    std::vector<std::int64_t> specialAreaZones_;
    // Of the failed rows, those whose line's zone File > Open refuses (0, or past 61).
    std::int64_t refusedZones_ = 0;
};

// Distance in metres between two points in degrees on the ellipsoid in force (GeoGrid::a and b;
// axes that are no lengths count as WGS 84's): the straight line between them. For points metres
// apart that is their distance over the ground to far better than a micrometre (the arc is longer
// by about d^3 / 24 R^2), so that a point that comes back 1.002 m away is told from one 0.998 m
// away on every ellipsoid and at every latitude; for points far apart it is shorter than the way
// over the ground, but still far more than a metre. Longitudes a turn apart are the same meridian,
// and every longitude at a pole the same point.
double groundMetres(double longitude1, double latitude1, double longitude2, double latitude2);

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
