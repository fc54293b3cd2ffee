/*
 * Turns the texts of the import choices into checked settings, and each row of the parsed grid
 * into a row of the table. readChoices validates the coordinate, first-row and zone choices and
 * yields Settings. layout maps each output column to a grid column, moving the two coordinate
 * columns into a five-cell block at the place of the leftmost one. RowBuilder, built from those
 * settings, returns header and data rows as views whose last three block cells it fills by
 * converting between geographic and UTM. locColumns and blockHeadings describe that same block
 * order.
 */
#include "import/ParsedFileTable.h"

#include "platform/Text.h"

#include <algorithm>

namespace ParsedFileTable {

namespace {

// Offsets in the coordinate block.
enum BlockOffset : std::int64_t { First = 0, Second = 1, Third = 2, Fourth = 3, Fifth = 4 };

bool isUtm(LocationKind kind) { return kind == LocationKind::Utm; }

std::string longitudeName(LocationKind kind) { return isUtm(kind) ? "Eastings" : "Longitude"; }
std::string latitudeName(LocationKind kind) { return isUtm(kind) ? "Northings" : "Latitude"; }

// A pop-up's column number; 0 when it names no data column of the grid.
std::int64_t columnOf(std::string_view text, std::int64_t gridColumns)
{
    const std::int64_t column = platform::Trunc(platform::Val(text));
    // Column 0 is the row-number column, so data columns run from 1 to gridColumns - 1; with 5
    // grid columns, "4" gives 4 and "5" gives 0.
    return column >= 1 && column < gridColumns ? column : 0;
}

// A zone typed as a whole number, sign allowed, whose size is 1 to 61.
bool readTypedZone(std::string_view text, std::int64_t& zone)
{
    const std::string trimmed = platform::Trim(text);
    std::string_view digits = trimmed;
    // The sign is noted before it is stripped: "-07" leaves the digits "07" and gives zone -7.
    const bool negative = !digits.empty() && digits.front() == '-';
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+'))
        digits.remove_prefix(1);
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    std::int64_t size = 0;
    for (const char c : digits) {
        size = size * 10 + (c - '0');
        // Stopping as soon as the value passes 61 keeps a long string of digits from overflowing.
        if (size > 61)
            return false;
    }
    // A zero such as "0" or "-00" is rejected.
    if (size < 1)
        return false;
    zone = negative ? -size : size;
    return true;
}

} // namespace

std::int64_t firstDataRow(std::string_view text)
{
    // The user counts rows from 1, so "3" gives index 2; any value below 1 gives 0.
    const std::int64_t first = platform::Trunc(platform::Val(text) - 1);
    return first <= -1 ? 0 : first;
}

bool readChoices(const Choices& choices, std::int64_t gridColumns, Settings& settings, std::string& problem)
{
    // The values are built apart from settings, so settings is written only when every check
    // passes and keeps its old contents on failure.
    Settings read;
    read.kind = choices.kind;
    read.first = firstDataRow(choices.firstRow);
    read.longitudeColumn = columnOf(choices.longitudeColumn, gridColumns);
    read.latitudeColumn = columnOf(choices.latitudeColumn, gridColumns);
    const std::string longitude = longitudeName(choices.kind);
    const std::string latitude = latitudeName(choices.kind);
    // When both columns are missing, the message names the longitude (or eastings) column.
    if (read.longitudeColumn == 0 || read.latitudeColumn == 0) {
        problem = "Choose the column that holds the " + (read.longitudeColumn == 0 ? longitude : latitude)
            + " under \"Assign Columns\".";
        return false;
    }
    if (read.longitudeColumn == read.latitudeColumn) {
        problem = "The " + longitude + " and the " + latitude + " are both assigned column "
            + platform::Str(read.longitudeColumn) + ". Choose a different column for each.";
        return false;
    }
    if (isUtm(choices.kind)) {
        // An empty choice, "N/A" or a text that names no data column all mean there is no zone
        // column, and then a valid typed zone is required.
        const bool noZoneColumn = choices.zoneColumn.empty() || choices.zoneColumn == "N/A";
        read.zoneColumn = noZoneColumn ? NoColumn : columnOf(choices.zoneColumn, gridColumns);
        if (read.zoneColumn == 0)
            read.zoneColumn = NoColumn;
        if (read.zoneColumn == NoColumn && !readTypedZone(choices.typedZone, read.typedZone)) {
            problem = "Choose the column that holds the UTM zone of each row, or enter the UTM zone of every row: "
                      "a whole number from 1 to 61, with a minus sign (-) for the Southern Hemisphere.";
            return false;
        }
    }
    settings = read;
    return true;
}

Layout layout(std::int64_t gridColumns, std::int64_t longitudeColumn, std::int64_t latitudeColumn)
{
    Layout result;
    // Expects two different columns in the range 1 to gridColumns - 1, as readChoices ensures.
    const std::int64_t leftmost = std::min(longitudeColumn, latitudeColumn);
    // Two columns leave their places and a block of five comes in, so the result holds gridColumns
    // + 3 entries.
    result.source.reserve(static_cast<std::size_t>(std::max<std::int64_t>(gridColumns + 3, 0)));
    for (std::int64_t column = 0; column < gridColumns; ++column) {
        // Example: 5 grid columns with longitude 3 and latitude 2 give source {0, 1, 3, 2,
        // NoColumn, NoColumn, NoColumn, 4} and blockStart 2.
        if (column == leftmost) {
            result.blockStart = static_cast<std::int64_t>(result.source.size());
            result.source.insert(result.source.end(), {longitudeColumn, latitudeColumn, NoColumn, NoColumn, NoColumn});
        }
        if (column != longitudeColumn && column != latitudeColumn)
            result.source.push_back(column);
    }
    return result;
}

std::array<std::int64_t, 6> locColumns(const Layout& layout, LocationKind kind)
{
    using namespace PointRow;
    const std::int64_t b = layout.blockStart;
    std::array<std::int64_t, 6> at{};
    const bool utm = isUtm(kind);
    // The input pair always leads the block, so in UTM mode easting and northing come first; with
    // blockStart 2, easting is at 2 and latitude is at 6.
    at[BlockLongitude] = b + (utm ? Fourth : First);
    at[BlockLatitude] = b + (utm ? Fifth : Second);
    at[BlockEasting] = b + (utm ? First : Third);
    at[BlockNorthing] = b + (utm ? Second : Fourth);
    at[BlockZone] = b + (utm ? Third : Fifth);
    return at;
}

const std::array<std::string_view, 5>& blockHeadings(LocationKind kind)
{
    static const std::array<std::string_view, 5> geographic{"Longitude", "Latitude", "Easting", "Northing", "Zone"};
    static const std::array<std::string_view, 5> utm{"Easting", "Northing", "Zone", "Longitude", "Latitude"};
    return isUtm(kind) ? utm : geographic;
}

RowBuilder::RowBuilder(const Settings& settings, std::int64_t gridColumns)
    : settings_(settings), layout_(layout(gridColumns, settings.longitudeColumn, settings.latitudeColumn))
{
    // With a fixed UTM zone, the record holds that zone before any row is converted.
    if (GeoGrid::FixedUTMZone)
        record_[GeoGrid::ZoneNumber] = PointRow::unsignedZone(GeoGrid::utmZone[GeoGrid::ZoneNumber]);
    // Sized once here; each row then reuses these cells.
    cells_.resize(layout_.source.size());
}

std::string_view RowBuilder::gridCell(std::span<const std::string> grid, std::int64_t column) const
{
    // A negative or past-the-end column, such as a missing field in a short row, reads as empty.
    if (column < 0 || static_cast<std::size_t>(column) >= grid.size())
        return {};
    return grid[static_cast<std::size_t>(column)];
}

bool RowBuilder::hasCoordinates(std::span<const std::string> grid) const
{
    // Only emptiness is tested; whether the text is a number is not checked here.
    return !gridCell(grid, settings_.longitudeColumn).empty() && !gridCell(grid, settings_.latitudeColumn).empty();
}

std::span<const std::string_view> RowBuilder::headerRow(std::span<const std::string> grid)
{
    static const std::array<std::string_view, 3> geographic{"Eastings", "Northings", "UTM Zone"};
    static const std::array<std::string_view, 3> utm{"UTM Zone", "Longitude", "Latitude"};
    const auto& computed = isUtm(settings_.kind) ? utm : geographic;
    for (std::size_t column = 0; column < cells_.size(); ++column)
        cells_[column] = gridCell(grid, layout_.source[column]);
    const auto block = static_cast<std::size_t>(layout_.blockStart);
    std::copy(computed.begin(), computed.end(), cells_.begin() + static_cast<std::ptrdiff_t>(block + Third));
    // The views point into grid and static texts, so grid must outlive their use.
    return cells_;
}

std::span<const std::string_view> RowBuilder::dataRow(std::span<const std::string> grid, std::int64_t number)
{
    for (std::size_t column = 0; column < cells_.size(); ++column)
        cells_[column] = gridCell(grid, layout_.source[column]);
    number_ = platform::Str(number);
    // The row's number replaces the grid's row-number cell; its text lives in number_, so the next
    // call overwrites it.
    cells_[0] = number_;
    convert(grid);
    return cells_;
}

void RowBuilder::convert(std::span<const std::string> grid)
{
    const auto block = static_cast<std::size_t>(layout_.blockStart);
    const std::string_view first = gridCell(grid, settings_.longitudeColumn);
    const std::string_view second = gridCell(grid, settings_.latitudeColumn);
    if (!isUtm(settings_.kind)) {
        // toUtm fills the easting, northing and zone texts, which stay in utm_ until the next row
        // is converted.
        PointRow::toUtm(first, second, record_, utm_);
        cells_[block + Third] = utm_.easting;
        cells_[block + Fourth] = utm_.northing;
        cells_[block + Fifth] = utm_.zone;
        return;
    }
    // A typed zone applies to every row; otherwise each row's own zone cell is read.
    const std::int64_t zone = settings_.zoneColumn == NoColumn
        ? settings_.typedZone
        : PointRow::readZone(gridCell(grid, settings_.zoneColumn));
    zone_ = platform::Str(zone);
    PointRow::toGeographic(zone, first, second, record_, geographic_);
    // The zone cell shows the signed number, for example -33 for a typed zone of -33.
    cells_[block + Third] = zone_;
    cells_[block + Fourth] = geographic_.longitude;
    cells_[block + Fifth] = geographic_.latitude;
}

} // namespace ParsedFileTable
