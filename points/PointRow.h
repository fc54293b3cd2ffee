#pragma once
// One row of points, both ways: the data table's columns, and the one conversion between a
// longitude/latitude and a zone/easting/northing as the program's tables hold them (text cells
// written with Str). Every command that fills or recomputes a table converts through here, so
// every zone cell follows one hemisphere rule. Knows no window; converts on the ellipsoid in force
// (GeoGrid::a, GeoGrid::b).

#include "geodesy/GeoGrid.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace PointRow {

// Columns of a data-table row. "No" holds the check box (only checked rows are saved) and the
// row's number at creation.
enum Column : std::int64_t { No = 0, Longitude = 1, Latitude = 2, Zone = 3, Easting = 4, Northing = 5 };
inline constexpr std::int64_t ColumnCount = 6;

// Elements of the main window's locColumns: the parsed-file table's column of each coordinate of
// its block. Element 0 is unused.
enum BlockElement : std::size_t {
    BlockLongitude = 1,
    BlockLatitude = 2,
    BlockEasting = 3,
    BlockNorthing = 4,
    BlockZone = 5,
};

// The hemisphere rule: the zone as shown beside a point at `latitude`, with a minus sign south of
// the equator (latitude < 0); latitude 0 and north, and a latitude that is not a number, positive.
// A zone below 1 (from a longitude west of -180) shows as 0: with either sign its number would
// read back as a real zone on the other side of the world, where 0 reads back as refused.
std::int64_t signedZone(std::int64_t zone, double latitude);
// True for a zone (sign ignored) that the conversion back accepts: 1 to 61.
bool isValidZone(std::int64_t zone);
// The one reading of a longitude, latitude, easting or northing cell. The cell holds a number only
// when its whole text, spaces and tabs around it aside, is a decimal number: an optional sign,
// digits with at most one decimal point, an optional exponent ("-74", "40.7", "+.5", "6.2e5").
// Anything else holds none: "", "n/a", "40,7" (a decimal comma), "33.9S", "74°00'W", a minus sign
// other than the ASCII hyphen, "NaN", and numbers beyond the Double range. Reading a part of such a
// text, as Val does, would put a made-up point in the table.
std::optional<double> readCoordinate(std::string_view text);
// Whether a row with these cells holds a point to convert again: its longitude and latitude cells
// hold numbers, and its zone cell, when there is one, is not refused (0, beyond 61 or not a number).
// A row whose zone was refused has no longitude and latitude of its own.
bool holdsPoint(std::string_view longitudeCell, std::string_view latitudeCell, std::string_view zoneCell);
// Whether a zone cell says that its row's zone was refused: it is not empty, and 0, beyond 61 or
// not a number.
bool refusedZoneCell(std::string_view zoneCell);
// The zone without its sign (the Integer's lowest value, which has no opposite, gives its highest).
std::int64_t unsignedZone(std::int64_t zone);
// A zone cell or field as a zone number, minus for the south, through readZoneCell (below): 0, which
// every conversion refuses, for a text that it does not read as a zone.
std::int64_t readZone(std::string_view text);

// A UTM zone as the program means it: its number, its hemisphere, and whether it is fixed-zone
// mode's zone. Where a zone's sign lives, for the whole program:
// - A minus sign on a zone is text the user or a file wrote: a zone cell, a point file's zone
//   field, the import's zone cells and typed zone, and the zone dialog's entry all write the
//   southern hemisphere so ("-56"). UtmZone::typed reads such a zone, signedZone writes one.
// - Everywhere else the number has no sign and the hemisphere is said on its own: `south` here,
//   element 2 of a conversion record (inverseRecord). GeoGrid::utmZone, the record the main window
//   shares, holds its zone that way too (mainwindow/SharedZone.h), but for one hand-over: the zone
//   dialog answers File > Open in it with the zone as typed, minus sign and all, and File > Open
//   takes the answer out at once.
// - The forward conversion's zone formula, which gives a point its own zone and the fixed-zone
//   dialog its span, goes on below 1 west of -180: such a number lies west of zone 1 and says
//   nothing of the hemisphere.
struct UtmZone {
    std::int64_t number = 0; // 1 to 61: a zone the conversion back takes
    bool south = false;      // the southern hemisphere
    bool fixed = false;      // for the forward conversion: every point into `number`, none into its own

    // A zone as typed or read, minus for the south.
    static UtmZone typed(std::int64_t typedZone) { return {unsignedZone(typedZone), typedZone < 0, false}; }
    // Fixed-zone mode's zone.
    static UtmZone fixedAt(std::int64_t number) { return {number, false, true}; }
};
// What the forward conversion takes outside fixed-zone mode: each point in its own zone.
inline constexpr UtmZone OwnZone{};

// The conversion record of a zone for utm2ll: element 1 the number, element 2 the hemisphere code
// (GeoGrid::SouthernHemisphereBand or NorthernHemisphereBand).
GeoGrid::ZoneRecord inverseRecord(const UtmZone& zone);

// The UTM texts of one point.
struct UtmCells {
    std::string zone;
    std::string easting;
    std::string northing;
};
// The geographic texts of one point.
struct GeographicCells {
    std::string longitude;
    std::string latitude;
};

// How far from its central meridian, in degrees of longitude, the UTM series give a point: beyond
// it the series are off by kilometres (0.95 km at 30 degrees on the equator, 18 km at 45), so a
// point there has no grid coordinates and a grid reading that lands there has no point. The polar
// caps' projection has no such limit.
inline constexpr double SeriesReach = 30.0;

// What a conversion of one row found.
enum class Outcome {
    Converted,   // the row holds a point; its computed cells hold its other coordinates
    NoNumber,    // an input cell holds no number (readCoordinate)
    RefusedZone, // utm2ll refused the zone (after its two messages)
    NotOnEarth,  // a latitude beyond 90 degrees either way, or a reading whose answer is none
    BeyondReach, // more than SeriesReach degrees of longitude from the meridian of the conversion
};

// Longitude and latitude (degrees) to the zone, easting and northing texts: in zone.number when
// `zone` is fixed (with the polar caps' meridian as the forward conversion has it), else in the
// point's own zone (the Norway and Svalbard areas' meridians included). `converted`, when given,
// receives the zone the point is in, south below latitude 0; the zone text carries that sign
// (signedZone). A point without grid coordinates gets empty cells and leaves `converted` as it was:
// a latitude beyond 90 degrees either way (NotOnEarth), and outside the polar caps a longitude more
// than SeriesReach degrees from the meridian the conversion would use (BeyondReach): a fixed zone on
// the far side of the globe, or a longitude so large that its zone number has no meridian near it.
Outcome toUtm(double longitude, double latitude, const UtmZone& zone, UtmCells& cells, UtmZone* converted = nullptr);
// The same from a row's longitude and latitude cells, which hold no point when either holds no
// number (readCoordinate).
Outcome toUtm(std::string_view longitudeCell, std::string_view latitudeCell, const UtmZone& zone, UtmCells& cells,
              UtmZone* converted = nullptr);

// A zone (its number and hemisphere), easting and northing to the longitude and latitude texts. A
// row without a point gets empty cells: easting or northing cells that hold no number (no message:
// there is nothing to convert), a zone outside 1..61 (utm2ll shows its two messages), an answer
// that is no place on the Earth (a latitude beyond 90 degrees or no number: NotOnEarth), and outside
// the polar caps an answer more than SeriesReach degrees of longitude from the meridian it was
// read on (BeyondReach): a digit too many or too few in an easting or northing lands there.
Outcome toGeographic(const UtmZone& zone, std::string_view eastingCell, std::string_view northingCell,
                     GeographicCells& cells);
Outcome toGeographic(const UtmZone& zone, double easting, double northing, GeographicCells& cells);
// The same as numbers: `longitude` and `latitude` (degrees) hold the point when Converted.
Outcome toGeographic(const UtmZone& zone, double easting, double northing, double& longitude, double& latitude);

// What a zone cell of a column file says.
enum class ZoneReading {
    Zone,      // a zone
    LetterS,   // a number and S: the southern hemisphere to some, band S (32 to 40 degrees north) to others
    NotAZone,  // anything else: empty, a fraction, another letter, a sign and a letter, words
    NoHemisphere, // a zone whose hemisphere field (HemisphereField) says neither hemisphere, or the other
                  // one than the zone cell's own sign or letter
};
struct ZoneCell {
    ZoneReading reading = ZoneReading::NotAZone;
    std::int64_t zone = 0; // Zone: the zone, minus for the south; LetterS: the number before the S
    bool hemisphereWritten = false; // Zone: a minus sign or a letter in the cell said the hemisphere
};

// The one reading of a zone cell, a point file's zone field, the zone dialog's answer and the
// import's typed zone. Spaces and tabs around the text aside, a zone is a number with an optional
// sign, its decimal part dropped ("56", "-56", "+33", "33.0", "33.7" is 33), or a whole number
// followed by one letter, spaces allowed between ("33N", "56 H"). Of the letters, only those that mean one
// hemisphere both as the hemisphere letter ("UTM zone 33N") and as a latitude band letter (C to X)
// are read: N and P to X but S are north, C to M south; letter case does not matter. S, and every
// other text ("33.7N", "56I", "-56H", "x", ""), is refused: guessing would put the point in the
// wrong hemisphere without a word. The number is not checked against 1 to 61 (isValidZone); one
// too large for an Integer reads as the largest, which isValidZone refuses.
ZoneCell readZoneCell(std::string_view text);

// A field of its own beside the zone's that says the zone's hemisphere.
enum class HemisphereField {
    Hemisphere, // "N", "North", "S" or "South", letter case aside
    Band,       // the latitude band letter: C to M south, N to X north (there are no bands I and O)
};
// The zone that a zone cell and its hemisphere field give together: the cell read as above, in the
// hemisphere that the field says. A field that says neither hemisphere (empty, "Nord", band "A"), or
// the other one than a minus sign or letter in the zone cell itself, gives NoHemisphere: guessing
// would put the point 10,000 km from where it is. A zone cell that is no zone stays what it is.
ZoneCell readZoneCell(std::string_view text, HemisphereField field, std::string_view hemisphere);

// How a zone is written, as the messages that refuse one say it.
inline constexpr char HowToWriteAZone[] = "a whole number from 1 to 61, with a minus sign (-) for the Southern "
                                          "Hemisphere, or the number followed by its latitude band letter C to X (56H)";
// Why a zone `number` followed by S is not read, and what to write instead.
std::string whyNotLetterS(std::int64_t number);
// The one text of every message that refuses a zone (the zone dialog's answer, the import's typed
// zone and zone cells): why readZoneCell does not read `text` as a zone, and how to write one; for
// a text that it reads as a zone outside 1 to 61, that zones run from 1 to 61.
std::string whyNotAZone(std::string_view text);

} // namespace PointRow
