#pragma once
// The points of a table converted in place: each row's input cells read, converted with the row
// conversion in the main window's zone (SharedZone), and its computed cells written. Typing in the
// data table, the datum pass and the zone commands all convert through here.

#include "points/PointFile.h"
#include "points/PointRow.h"

#include <cstdint>
#include <string>

namespace platform {
class Listbox;
}

namespace TableRows {

// Where a table's points lie: the data table's columns, or the parsed-file table's block.
struct PointColumns {
    std::int64_t longitude = 0;
    std::int64_t latitude = 0;
    std::int64_t zone = 0;
    std::int64_t easting = 0;
    std::int64_t northing = 0;
};
inline constexpr PointColumns DataTableColumns{PointRow::Longitude, PointRow::Latitude, PointRow::Zone,
                                               PointRow::Easting, PointRow::Northing};

// Which rows a conversion leaves as they are.
enum class Leave {
    Nothing,            // a row without a point gets empty computed cells: no stale point beside new input
    RowsWithoutNumbers, // a row whose input cells hold no number keeps its other cells, empty or typed
    RowsWithoutPoint,   // so does, converting to UTM, a row whose zone cell is refused (PointRow::holdsPoint)
};

enum class Direction { ToUtm, ToGeographic };

// Converts rows of one table, keeping its buffers from row to row.
class Converter {
public:
    Converter(platform::Listbox& table, const PointColumns& at, Leave leave);

    // Longitude and latitude to zone, easting and northing.
    PointRow::Outcome toUtm(std::int64_t row);
    // Zone, easting and northing to longitude and latitude.
    PointRow::Outcome toGeographic(std::int64_t row);

private:
    platform::Listbox& table_;
    PointColumns at_;
    Leave leave_;
    PointRow::UtmZone forward_;
    std::string first_;
    std::string second_;
    PointRow::UtmCells utm_;
    PointRow::GeographicCells geographic_;
};

// Rows `first` up to `end` (not included) converted in one pass: the view updated once at the end,
// each of the conversion module's messages shown once. Returns the rows, by the numbers their column
// 0 shows, that lie beyond the series' reach (PointRow::Outcome::BeyondReach).
pointfiles::RowList convertRows(platform::Listbox& table, const PointColumns& at, std::int64_t first,
                                std::int64_t end, Direction direction, Leave leave);

} // namespace TableRows
