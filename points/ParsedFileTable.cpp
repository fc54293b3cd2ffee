/*
 * Turns the import window's choices into settings, lays out the parsed table around a five-cell
 * coordinate block, and builds the table's rows with computed coordinates. readChoices checks the
 * chosen columns and zone, and it fills Settings only when every check passes. layout and
 * locColumns place the block where the leftmost coordinate column stood. A RowBuilder made from
 * those settings fills one reused cell buffer per row, through headerRow or dataRow; the views it
 * returns point into the grid row or into the builder's own strings. Rows without a point are
 * gathered by cause, each with its first example, and closingMessage turns them and the left-out
 * and quote notes into the message shown at the end.
 */
#include "points/ParsedFileTable.h"

#include "points/MessageText.h"

#include "text/Text.h"

#include <algorithm>

namespace ParsedFileTable {

namespace {

// Offsets in the coordinate block.
enum BlockOffset : std::int64_t { First = 0, Second = 1, Third = 2, Fourth = 3, Fifth = 4 };

bool isUtm(LocationKind kind) { return kind == LocationKind::Utm; }

// These are the capitalised names that readChoices puts into its problems.
std::string longitudeName(LocationKind kind) { return isUtm(kind) ? "Eastings" : "Longitude"; }
std::string latitudeName(LocationKind kind) { return isUtm(kind) ? "Northings" : "Latitude"; }
// The two coordinates as a sentence names them.
std::string_view firstCoordinate(LocationKind kind) { return isUtm(kind) ? "easting" : "longitude"; }
std::string_view secondCoordinate(LocationKind kind) { return isUtm(kind) ? "northing" : "latitude"; }
std::string_view bothCoordinates(LocationKind kind)
{
    return isUtm(kind) ? "an easting and a northing" : "a longitude and a latitude";
}

// A pop-up's column number; 0 when it names no data column of the grid.
std::int64_t columnOf(std::string_view text, std::int64_t gridColumns)
{
    const std::int64_t column = platform::Trunc(platform::Val(text));
    // Column 0 is the grid's row-number column, and gridColumns is one past the last data column,
    // so either of them, or any number outside, gives 0.
    return column >= 1 && column < gridColumns ? column : 0;
}

using MessageText::quoted;

} // namespace

std::int64_t firstDataRow(std::string_view text)
{
    // The pop-up counts rows from 1 and the result counts from 0: "3" gives 2, and "0" gives -1,
    // which becomes 0.
    const std::int64_t first = platform::Trunc(platform::Val(text) - 1);
    return first <= -1 ? 0 : first;
}

// It works on a local Settings and copies it into `settings` only at the end, so a refused choice
// leaves the caller's settings unchanged; the checks run in order and `problem` holds the first
// one that fails.
bool readChoices(const Choices& choices, std::int64_t gridColumns, Settings& settings, std::string& problem)
{
    Settings read;
    read.kind = choices.kind;
    read.first = firstDataRow(choices.firstRow);
    read.longitudeColumn = columnOf(choices.longitudeColumn, gridColumns);
    read.latitudeColumn = columnOf(choices.latitudeColumn, gridColumns);
    const std::string longitude = longitudeName(choices.kind);
    const std::string latitude = latitudeName(choices.kind);
    // gridColumns counts the row-number column, so fewer than 3 means at most one data column, too
    // few for two coordinates.
    if (gridColumns < 3) {
        problem = "The file was not split into columns: none of its lines holds two values separated by a tab, a "
                  "comma or a space, the separators the import knows (a semicolon, for one, is not). Save the file "
                  "with tabs or commas between its values, then import it again.";
        return false;
    }
    // When neither coordinate is assigned, the longitude is named first.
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
        // An empty choice or "N/A" means the zone is typed; a number that names no data column
        // falls back to the typed zone as well, since columnOf gives 0.
        const bool noZoneColumn = choices.zoneColumn.empty() || choices.zoneColumn == "N/A";
        read.zoneColumn = noZoneColumn ? NoColumn : columnOf(choices.zoneColumn, gridColumns);
        if (read.zoneColumn == 0)
            read.zoneColumn = NoColumn;
        if (read.zoneColumn == NoColumn) {
            // The typed zone is trimmed and kept as text for every row to show, and it must read
            // as one valid zone before any row is built.
            read.typedZoneText = platform::Trim(choices.typedZone);
            const PointRow::ZoneCell typed = PointRow::readZoneCell(read.typedZoneText);
            if (typed.reading != PointRow::ZoneReading::Zone || !PointRow::isValidZone(typed.zone)) {
                problem = PointRow::whyNotAZone(read.typedZoneText)
                    + " Choose the column that holds the UTM zone of each row, or enter the UTM zone of every row.";
                return false;
            }
            read.typedZone = typed.zone;
        }
    }
    settings = read;
    return true;
}

// Maps each table column to the grid column it copies: grid columns in order, with the two
// coordinate columns taken out and five block cells put at the leftmost of them (longitude,
// latitude, then three NoColumn cells for computed values). Example: gridColumns 5, longitude 3,
// latitude 2 gives source 0, 1, 3, 2, NoColumn ×3, 4 with blockStart 2.
Layout layout(std::int64_t gridColumns, std::int64_t longitudeColumn, std::int64_t latitudeColumn)
{
    Layout result;
    const std::int64_t leftmost = std::min(longitudeColumn, latitudeColumn);
    // With both coordinate columns in the grid, five block cells replace two grid columns, so the
    // table has three more columns than the grid.
    result.source.reserve(static_cast<std::size_t>(std::max<std::int64_t>(gridColumns + 3, 0)));
    for (std::int64_t column = 0; column < gridColumns; ++column) {
        if (column == leftmost) {
            result.blockStart = static_cast<std::int64_t>(result.source.size());
            result.source.insert(result.source.end(), {longitudeColumn, latitudeColumn, NoColumn, NoColumn, NoColumn});
        }
        if (column != longitudeColumn && column != latitudeColumn)
            result.source.push_back(column);
    }
    return result;
}

// The first two block cells hold the coordinates as typed. For UTM input, easting and northing
// come first and the computed longitude and latitude come last; geographic input is the reverse.
// Example: blockStart 2, UTM gives easting 2, northing 3, zone 4, longitude 5, latitude 6.
std::array<std::int64_t, 6> locColumns(const Layout& layout, LocationKind kind)
{
    using namespace PointRow;
    const std::int64_t b = layout.blockStart;
    std::array<std::int64_t, 6> at{};
    const bool utm = isUtm(kind);
    at[BlockLongitude] = b + (utm ? Fourth : First);
    at[BlockLatitude] = b + (utm ? Fifth : Second);
    at[BlockEasting] = b + (utm ? First : Third);
    at[BlockNorthing] = b + (utm ? Second : Fourth);
    at[BlockZone] = b + (utm ? Third : Fifth);
    return at;
}

// These headings follow the same order as locColumns.
const std::array<std::string_view, 5>& blockHeadings(LocationKind kind)
{
    static const std::array<std::string_view, 5> geographic{"Longitude", "Latitude", "Easting", "Northing", "Zone"};
    static const std::array<std::string_view, 5> utm{"Easting", "Northing", "Zone", "Longitude", "Latitude"};
    return isUtm(kind) ? utm : geographic;
}

// Counts rows by their field count, one slot per count and grown to the largest count seen; counts
// below reach_ are not counted.
void FieldLimit::row(std::int64_t fields)
{
    if (fields < reach_)
        return;
    const auto count = static_cast<std::size_t>(fields);
    if (rows_.size() <= count)
        rows_.resize(count + 1);
    ++rows_[count];
}

std::int64_t FieldLimit::limit() const
{
    if (fromHeader())
        return header_;
    // The count most rows show; of two as common, the smaller, which gives no row a made-up point.
    const auto most = std::max_element(rows_.begin(), rows_.end());
    // With no row counted there is no limit, since no field count exceeds the largest int64.
    return most == rows_.end() ? std::numeric_limits<std::int64_t>::max() : most - rows_.begin();
}

// The layout depends only on the settings, so the buffer is sized once, and every row then refills
// all of it.
RowBuilder::RowBuilder(const Settings& settings, std::int64_t gridColumns, const PointRow::UtmZone& zone)
    : settings_(settings), layout_(layout(gridColumns, settings.longitudeColumn, settings.latitudeColumn)), zone_(zone)
{
    cells_.resize(layout_.source.size());
}

// A column outside the row reads as an empty cell, so a row with fewer cells than the grid has
// columns gives empty cells past its end.
std::string_view RowBuilder::gridCell(std::span<const std::string> grid, std::int64_t column) const
{
    if (column < 0 || static_cast<std::size_t>(column) >= grid.size())
        return {};
    return grid[static_cast<std::size_t>(column)];
}

// Without a zone column, every row reads the same typed zone text kept in the settings.
std::string_view RowBuilder::zoneText(std::span<const std::string> grid) const
{
    return settings_.zoneColumn == NoColumn ? std::string_view(settings_.typedZoneText)
                                            : gridCell(grid, settings_.zoneColumn);
}

// Both cells only need to hold text here; whether that text reads as a number is for convert to
// find out.
bool RowBuilder::hasCoordinates(std::span<const std::string> grid) const
{
    return !gridCell(grid, settings_.longitudeColumn).empty() && !gridCell(grid, settings_.latitudeColumn).empty();
}

// A row with an empty coordinate cell is listed as left out only when the cell checked reads as a
// coordinate: the latitude when the longitude is empty, otherwise the longitude. The list holds
// the file's line number, not the table row.
void RowBuilder::leftOut(std::span<const std::string> grid, std::int64_t line)
{
    const std::string_view first = gridCell(grid, settings_.longitudeColumn);
    const std::string_view other = first.empty() ? gridCell(grid, settings_.latitudeColumn) : first;
    if (PointRow::readCoordinate(other))
        leftOut_.add(platform::Str(line));
}

void RowBuilder::quoteAsText(std::int64_t line) { quoteAsText_.add(platform::Str(line)); }

// dataRow compares each row's field count with the limit set here, and shiftedSentence names where
// it came from.
void RowBuilder::limitFields(std::int64_t limit, bool fromHeader)
{
    fieldLimit_ = limit;
    limitFromHeader_ = fromHeader;
}

// The header line's cells are copied through the layout, so the first two block cells keep the
// header's own coordinate names; the three computed cells from Third on are then overwritten with
// fixed headings.
std::span<const std::string_view> RowBuilder::headerRow(std::span<const std::string> grid)
{
    static const std::array<std::string_view, 3> geographic{"Eastings", "Northings", "UTM Zone"};
    static const std::array<std::string_view, 3> utm{"UTM Zone", "Longitude", "Latitude"};
    const auto& computed = isUtm(settings_.kind) ? utm : geographic;
    for (std::size_t column = 0; column < cells_.size(); ++column)
        cells_[column] = gridCell(grid, layout_.source[column]);
    const auto block = static_cast<std::size_t>(layout_.blockStart);
    std::copy(computed.begin(), computed.end(), cells_.begin() + static_cast<std::ptrdiff_t>(block + Third));
    return cells_;
}

std::span<const std::string_view> RowBuilder::dataRow(std::span<const std::string> grid, std::int64_t number,
                                                      std::int64_t fields)
{
    for (std::size_t column = 0; column < cells_.size(); ++column)
        cells_[column] = gridCell(grid, layout_.source[column]);
    // number_ owns the row number's text, so cell 0's view stays valid until the next row.
    number_ = platform::Str(number);
    cells_[0] = number_;
    // A row with more fields than the limit has its computed cells emptied (a UTM row keeps its
    // zone text) and is listed as shifted instead of being converted.
    if (fields > fieldLimit_) {
        // Its coordinate cells hold what stood beside them: a point made of them would be made up.
        const auto block = static_cast<std::size_t>(layout_.blockStart);
        cells_[block + Third] = isUtm(settings_.kind) ? zoneText(grid) : std::string_view();
        cells_[block + Fourth] = {};
        cells_[block + Fifth] = {};
        shifted_.add(number_);
        // The shifted sentence lists the rows itself, so the example needs no text.
        noPoint(Shifted, {}, {});
        return cells_;
    }
    // converted_ counts only rows that gave a point; closingMessage needs it to tell "none
    // converted" from the rest.
    if (convert(grid))
        ++converted_;
    return cells_;
}

// Writes the three computed block cells and reports any problem through noPoint; it returns true
// only for Outcome::Converted. The cells are views into utm_ and geographic_, so they hold only
// until the next row is converted.
bool RowBuilder::convert(std::span<const std::string> grid)
{
    using PointRow::Outcome;
    const auto block = static_cast<std::size_t>(layout_.blockStart);
    const std::string_view first = gridCell(grid, settings_.longitudeColumn);
    const std::string_view second = gridCell(grid, settings_.latitudeColumn);
    Outcome outcome = Outcome::Converted;
    if (!isUtm(settings_.kind)) {
        // Geographic input: toUtm writes the easting, northing and zone it computes into utm_,
        // given zone_.
        outcome = PointRow::toUtm(first, second, zone_, utm_);
        cells_[block + Third] = utm_.easting;
        cells_[block + Fourth] = utm_.northing;
        cells_[block + Fifth] = utm_.zone;
    } else {
        const std::string_view zoneText = this->zoneText(grid);
        // UTM input: the zone cell shows the zone text as it stands, even when it reads as no
        // zone.
        cells_[block + Third] = zoneText;
        const PointRow::ZoneCell zone = PointRow::readZoneCell(zoneText);
        if (zone.reading == PointRow::ZoneReading::Zone) {
            outcome = PointRow::toGeographic(PointRow::UtmZone::typed(zone.zone), first, second, geographic_);
        } else {
            // The previous row's values are cleared so that this row's geographic cells show
            // nothing.
            geographic_.longitude.clear();
            geographic_.latitude.clear();
            noPoint(zone.reading == PointRow::ZoneReading::LetterS ? ZoneWithS : NotAZone, zoneText, "zone");
        }
        cells_[block + Fourth] = geographic_.longitude;
        cells_[block + Fifth] = geographic_.latitude;
        // outcome still holds its starting value Converted here, so without this return a row with
        // no readable zone would count as converted.
        if (zone.reading != PointRow::ZoneReading::Zone)
            return false;
        // toGeographic refused the zone number; the switch below adds nothing more for
        // RefusedZone.
        if (outcome == Outcome::RefusedZone)
            noPoint(ZoneOutOfRange, zoneText, "zone");
    }
    const bool utm = isUtm(settings_.kind);
    switch (outcome) {
    case Outcome::NoNumber: {
        // The longitude or easting cell is blamed when it reads as no coordinate; otherwise the
        // second cell is.
        const bool firstHoldsNone = !PointRow::readCoordinate(first);
        noPoint(NoNumber, firstHoldsNone ? first : second,
                firstHoldsNone ? firstCoordinate(settings_.kind) : secondCoordinate(settings_.kind));
        break;
    }
    case Outcome::NotOnEarth:
    case Outcome::BeyondReach: {
        const Cause cause = outcome == Outcome::NotOnEarth ? NotOnEarth : BeyondReach;
        // Geographic input: only a latitude beyond 90 degrees gives no place, only a longitude lies
        // beyond reach.
        if (utm)
            noPoint(cause, first, "easting", second, cells_[block + Third]);
        else if (cause == NotOnEarth)
            noPoint(cause, second, "latitude");
        else
            noPoint(cause, first, "longitude");
        break;
    }
    case Outcome::Converted:
    case Outcome::RefusedZone:
        break;
    }
    return outcome == Outcome::Converted;
}

// Every call adds the current row to the rows without a point, but only the first row of each
// cause keeps an example, with its texts copied into owned strings.
void RowBuilder::noPoint(Cause cause, std::string_view text, std::string_view cellName, std::string_view second,
                         std::string_view zone)
{
    withoutPoint_.add(number_);
    if (!examples_[cause])
        examples_[cause] = Example{number_, std::string(text), cellName, std::string(second), std::string(zone)};
}

// One sentence per cause, built from the first row kept for it; the row numbers are the table's.
std::string RowBuilder::causeSentence(Cause cause, const Example& example) const
{
    const std::string row = "Row " + example.number + " has ";
    switch (cause) {
    case NoNumber:
        return row + quoted(example.text) + " as its " + std::string(example.cellName) + ": "
            + std::string(bothCoordinates(settings_.kind))
            + " are each one number written with a decimal point, such as "
            + (isUtm(settings_.kind) ? "583960.5" : "-121.7603") + " (no degree signs, letters or decimal commas).";
    case Shifted:
        return shiftedSentence();
    case ZoneWithS:
    case NotAZone:
    case ZoneOutOfRange:
        return "Row " + example.number + ": " + PointRow::whyNotAZone(example.text);
    case NotOnEarth:
        if (!isUtm(settings_.kind))
            return row + "the latitude " + quoted(example.text) + ", which lies beyond the pole.";
        return row + "the easting " + quoted(example.text) + " and the northing " + quoted(example.second)
            + ", which in zone " + quoted(example.zone) + " give no place on the Earth.";
    case BeyondReach: {
        // SeriesReach is the longest distance from the central meridian that is converted, in
        // degrees.
        const std::string reach = "more than " + platform::Str(PointRow::SeriesReach) + " degrees of longitude";
        constexpr char noGrid[] = ", where UTM gives no grid coordinates.";
        if (!isUtm(settings_.kind))
            return row + "the longitude " + quoted(example.text) + ", which lies " + reach
                + " from the central meridian of "
                + (zone_.fixed ? "the fixed zone " + platform::Str(zone_.number) : std::string("its zone"))
                + noGrid;
        return row + "the easting " + quoted(example.text) + " and the northing " + quoted(example.second)
            + ", which in zone " + quoted(example.zone) + " would lie " + reach
            + " from the zone's central meridian" + noGrid;
    }
    // CauseCount only sizes examples_ and has no sentence of its own.
    case CauseCount:
        break;
    }
    return {};
}

std::string RowBuilder::leftOutSentence() const
{
    const bool one = leftOut_.count() == 1;
    const std::string cells = std::string(firstCoordinate(settings_.kind)) + " or "
        + std::string(secondCoordinate(settings_.kind)) + " cell";
    // The list names the lines of the file the rows start on.
    return leftOut_.counted() + (one ? " was" : " were") + " left out because " + (one ? "its " : "their ") + cells
        + " is empty (" + leftOut_.numbers("line") + " of the file).";
}

// The limit named is the header line's field count or the count most rows show, as limitFields was
// told.
std::string RowBuilder::shiftedSentence() const
{
    const bool one = shifted_.count() == 1;
    return shifted_.numbers("Row") + (one ? " has" : " have") + " more fields than "
        + (limitFromHeader_ ? "the header line" : "most rows") + " (" + platform::Str(fieldLimit_)
        + "): a value that holds the separator, such as a name with spaces or a number with a thousands "
          "separator, is cut in two there and moves the columns after it, so "
        + (one ? "its " : "their ") + std::string(firstCoordinate(settings_.kind)) + " and "
        + std::string(secondCoordinate(settings_.kind))
        + " cells hold other values. Put such values in double quotes, then import the file again.";
}

std::string RowBuilder::quoteAsTextSentence() const
{
    const bool one = quoteAsText_.count() == 1;
    return "In " + quoteAsText_.numbers("line") + " of the file, a field starts with a double quote that is not "
        "closed at the end of a field: the quote is read as text, and the rest of " + (one ? "the" : "each such")
        + " line as one cell.";
}

// Built from what the rows gathered: the left-out and quote-as-text notes always come last, each
// after a blank line. When no row lacks a point, those notes alone are given, or the "none
// converted" text when no row gave a point either. Otherwise a count line comes first, then one
// sentence per cause.
std::string RowBuilder::closingMessage() const
{
    std::string after = leftOut_.empty() ? std::string() : "\n\n" + leftOutSentence();
    if (!quoteAsText_.empty())
        after += "\n\n" + quoteAsTextSentence();
    if (withoutPoint_.empty()) {
        if (converted_ > 0)
            return after.empty() ? after : after.substr(2);
        return "No row was converted: no checked row from the first row with data on has both "
            + std::string(bothCoordinates(settings_.kind))
            + ". Check the first row with data and the columns assigned under \"Assign Columns\"." + after;
    }
    const bool one = withoutPoint_.count() == 1;
    std::string message = converted_ == 0
        ? "No row was converted: " + withoutPoint_.numbers() + " of the table " + (one ? "holds" : "hold")
            + " no point, and " + (one ? "its" : "their") + " computed cells are empty."
        : withoutPoint_.counted() + (one ? " was" : " were") + " not converted (" + withoutPoint_.numbers()
            + " of the table); " + (one ? "its" : "their") + " computed cells are empty.";
    // Causes follow their enum order, each stated once from its first row.
    for (std::size_t cause = 0; cause < CauseCount; ++cause)
        if (examples_[cause])
            message += "\n\n" + causeSentence(static_cast<Cause>(cause), *examples_[cause]);
    return message + after;
}

} // namespace ParsedFileTable
