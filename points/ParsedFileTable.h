#pragma once
// The parsed-file table that the import's Okay builds from the import grid: which table column
// shows which grid column, where the coordinate block lies, what the user's choices in the import
// window mean, and the cells of each row. Knows no window: the import window reads its controls
// into Choices, the main window's Listbox2 takes the rows.
//
// The table is column 0 (check box and the row's own number), then the grid's data columns in
// their order with the two coordinate columns taken out, and the five columns of the coordinate
// block inserted where the leftmost of the two stood. So every grid column shows exactly once, and
// a grid of G columns (row-number column included) gives a table of G + 3. The block:
//   geographic input:  Longitude, Latitude (the grid's texts), Easting, Northing, Zone (computed)
//   UTM input:         Easting, Northing (the grid's texts), Zone (as the file or the user gave
//                      it), Longitude, Latitude (computed)

#include "points/PointFile.h"
#include "points/PointRow.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ParsedFileTable {

// How the file gives its locations: the import window's "Locations in this file are" pop-up.
enum class LocationKind { Geographic = 0, Utm = 1 };

// The choices as the import window shows them: the location kind and the texts of its fields and
// column pop-ups ("" for a pop-up without a selected item).
struct Choices {
    LocationKind kind = LocationKind::Geographic;
    std::string firstRow = "2";
    std::string longitudeColumn; // easting for UTM input
    std::string latitudeColumn;  // northing for UTM input
    std::string zoneColumn = "N/A";
    std::string typedZone;
};

inline constexpr std::int64_t NoColumn = -1;

// The choices as numbers.
struct Settings {
    LocationKind kind = LocationKind::Geographic;
    std::int64_t first = 0;           // grid row (from 0) where the data begin
    std::int64_t longitudeColumn = 0; // grid columns, from 1
    std::int64_t latitudeColumn = 0;
    std::int64_t zoneColumn = NoColumn; // UTM input: the column of each row's zone, or NoColumn
    std::int64_t typedZone = 0;         // UTM input without a zone column: every row's zone
    std::string typedZoneText;          // that zone as typed, blanks around it aside
};

// The grid row where the data begin, from the typed row number (counted from 1):
// trunc(Val(text) - 1), and 0 for anything below ("0", "-4", "1.9" and text that is no number).
std::int64_t firstDataRow(std::string_view text);

// Reads the choices for a grid of `gridColumns` columns (row-number column included). They cannot
// be imported when the grid has fewer than two data columns (the file was not split into columns),
// when a coordinate pop-up names no column of the grid, when both name the same one, or, for UTM
// input without a zone column, when the typed zone is not one that PointRow::readZoneCell reads
// and the conversion takes (1 to 61); then `problem` receives the message saying what to change
// and the result is false.
bool readChoices(const Choices& choices, std::int64_t gridColumns, Settings& settings, std::string& problem);

// Where each table column comes from.
struct Layout {
    std::int64_t blockStart = 0; // table column of the block's first column
    // For each table column, the grid column whose text it shows; NoColumn for the block's three
    // computed columns. Column 0 names grid column 0, whose text only the header row shows.
    std::vector<std::int64_t> source;
};

// The table of a grid of `gridColumns` columns with the two coordinate columns at these grid
// columns (from 1, different, below gridColumns).
Layout layout(std::int64_t gridColumns, std::int64_t longitudeColumn, std::int64_t latitudeColumn);

// The main window's locColumns for that layout: element 1 longitude, 2 latitude, 3 easting,
// 4 northing, 5 zone; element 0 is 0.
std::array<std::int64_t, 6> locColumns(const Layout& layout, LocationKind kind);

// The headings of the block's five columns, in table order.
const std::array<std::string_view, 5>& blockHeadings(LocationKind kind);

// How many fields a data row may show before its columns count as shifted. A name with spaces or
// a number with a thousands separator, unquoted, is cut in two, and every field after it moves one
// column on: such a row shows more fields than the header line names, or, without a header line
// (or with one too short to reach the coordinate columns), than most data rows show.
class FieldLimit {
public:
    explicit FieldLimit(const Settings& settings)
        : reach_(std::max(settings.longitudeColumn, settings.latitudeColumn))
    {
    }

    // The header line's fields, when the table has a header row.
    void header(std::int64_t fields) { header_ = fields; }
    // The fields of a data row (checked, from the first row with data on). Only rows that reach
    // both coordinate columns have a say: notes and blank lines hold no point either way.
    void row(std::int64_t fields);

    // The limit, and whether it is the header line's.
    std::int64_t limit() const;
    bool fromHeader() const { return header_ >= reach_; }

private:
    std::int64_t reach_;
    std::int64_t header_ = 0;
    std::vector<std::int64_t> rows_; // by field count, the data rows that show it
};

// The rows of the table, one at a time. Converts with the one row conversion on the ellipsoid in
// force; the forward conversions put each point in `zone`: its own (PointRow::OwnZone), or in
// fixed-zone mode the fixed zone, as the data table's do. Keeps count of the rows that hold no
// point and of those left out for an empty coordinate cell, for the one message an import ends
// with.
class RowBuilder {
public:
    RowBuilder(const Settings& settings, std::int64_t gridColumns, const PointRow::UtmZone& zone);

    const Layout& tableLayout() const { return layout_; }
    std::int64_t columnCount() const { return static_cast<std::int64_t>(layout_.source.size()); }

    // Whether a grid row is converted: both coordinate cells hold text. `grid` is the grid row's
    // cells from column 0 on; missing cells count as empty.
    bool hasCoordinates(std::span<const std::string> grid) const;

    // A checked grid row from the first row with data on is left out for want of coordinates; it
    // starts on line `line` of the file. Counted for the closing message when its other coordinate
    // cell holds a number: a row with neither (a blank line) or with text in the other (a note
    // under the data, "Exported 2 points") holds nothing that could have been a point.
    void leftOut(std::span<const std::string> grid, std::int64_t line);

    // A checked grid row from the first row with data on, starting on line `line`, has a field
    // that starts with a quote that is text (ColumnFile): the rest of its line is one cell. Named
    // in the closing message by its line.
    void quoteAsText(std::int64_t line);

    // Data rows that show more than `limit` fields have shifted columns (FieldLimit); `fromHeader`
    // says whether the limit is the header line's.
    void limitFields(std::int64_t limit, bool fromHeader);

    // The header row, from the file's first line (`grid`): its texts moved as the layout says, and
    // the computed columns headed "Eastings", "Northings", "UTM Zone" (geographic input) or
    // "UTM Zone", "Longitude", "Latitude" (UTM input). Views into `grid` and this builder, valid
    // until the next call.
    std::span<const std::string_view> headerRow(std::span<const std::string> grid);

    // The table row of a grid row with coordinates, numbered `number`, which shows `fields` fields
    // (ColumnFile::Fields::filled). A row without a point has empty computed cells: one whose
    // columns are shifted (more fields than limitFields allows), a coordinate cell that holds no
    // number (PointRow::readCoordinate), or for UTM input a zone cell that PointRow::readZoneCell
    // refuses or the conversion refuses (its two messages). The zone cell of UTM input shows the
    // zone as the file or the typed zone gave it. Views into `grid` and this builder, valid until
    // the next call.
    std::span<const std::string_view> dataRow(std::span<const std::string> grid, std::int64_t number,
                                              std::int64_t fields = 0);

    // The one message an import ends with: how many of the rows made so far hold no point, which
    // (by their numbers in the table) and why, with an example of each cause and every row whose
    // columns are shifted, or that no row was converted at all; how many rows were left out for an
    // empty coordinate cell, the first few by their line in the file; and the lines with a quote
    // that is text. Empty when every row made holds a point, there is at least one and nothing was
    // left out or read so.
    std::string closingMessage() const;

private:
    // Why a row holds no point.
    enum Cause : std::size_t {
        Shifted,
        NoNumber,
        ZoneWithS,
        NotAZone,
        ZoneOutOfRange,
        NotOnEarth,
        BeyondReach,
        CauseCount
    };
    // The first row that a cause left without a point, and the cell's text (for UTM input that
    // gives no point on the Earth or none within reach, the easting; `second` the northing and
    // `zone` the zone).
    struct Example {
        std::string number;
        std::string text;
        std::string_view cellName; // a static text
        std::string second;
        std::string zone;
    };

    std::string_view gridCell(std::span<const std::string> grid, std::int64_t column) const;
    // UTM input: the row's zone as the file or the typed zone gives it.
    std::string_view zoneText(std::span<const std::string> grid) const;
    // Fills the block's computed cells (and a UTM row's zone cell); false for a row without a point.
    bool convert(std::span<const std::string> grid);
    void noPoint(Cause cause, std::string_view text, std::string_view cellName, std::string_view second = {},
                 std::string_view zone = {});
    std::string causeSentence(Cause cause, const Example& example) const;
    // How many rows were left out for an empty coordinate cell, and on which lines.
    std::string leftOutSentence() const;
    // Which rows have shifted columns, and why that takes their point.
    std::string shiftedSentence() const;
    // Which lines hold a quote that is text.
    std::string quoteAsTextSentence() const;

    Settings settings_;
    Layout layout_;
    PointRow::UtmZone zone_;
    std::string number_;
    PointRow::UtmCells utm_;
    PointRow::GeographicCells geographic_;
    std::vector<std::string_view> cells_;
    std::int64_t converted_ = 0;
    pointfiles::RowList withoutPoint_;
    pointfiles::RowList leftOut_; // by their lines in the file
    pointfiles::RowList shifted_;
    std::int64_t fieldLimit_ = std::numeric_limits<std::int64_t>::max();
    bool limitFromHeader_ = false;
    pointfiles::RowList quoteAsText_; // by their lines in the file
    std::array<std::optional<Example>, CauseCount> examples_;
};

} // namespace ParsedFileTable
