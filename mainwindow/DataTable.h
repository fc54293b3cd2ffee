#pragma once
// The rows of the data table (Listbox1) and the entry mode, shared by the table's own handlers,
// the datum recalculation and the file commands.

#include "geodesy/GeoGrid.h"

#include <cstdint>

class Window1;

namespace DataTable {

// Columns of a data-table row. "No" holds the check box (only checked rows are saved) and the
// row's number at creation.
enum Column : std::int64_t { No = 0, Longitude = 1, Latitude = 2, Zone = 3, Easting = 4, Northing = 5 };

// Entry mode: Geographic when "entered Geographic" is on, else UTM. It decides which cells the
// Tab walk, a new row's editor and the datum recalculation treat as inputs.
bool geographicMode(const Window1& window);
// Where a new row's cell editor opens: Longitude (geographic) or Zone (UTM).
std::int64_t firstInputColumn(bool geographic);

// The zone shown beside a geographic point: negative south of the equator, positive on it.
std::int64_t signedZone(std::int64_t zone, double latitude);
// The zone without its sign (the Integer's lowest value, which has no opposite, gives its highest).
std::int64_t unsignedZone(std::int64_t zone);
// A typed zone into the record: element 1 as typed, element 2 the hemisphere band 5 (south, a
// negative zone) or 15 (north).
void setTypedZone(GeoGrid::ZoneRecord& record, std::int64_t typedZone);

} // namespace DataTable
