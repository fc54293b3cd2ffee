#pragma once
// The rows of the data table (Listbox1) and the entry mode, shared by the table's own handlers,
// the datum recalculation and the file commands.

#include "points/PointRow.h"

#include <cstdint>

class Window1;

namespace DataTable {

// The data table's columns are the row conversion's.
using PointRow::Column;
using PointRow::No;
using PointRow::Longitude;
using PointRow::Latitude;
using PointRow::Zone;
using PointRow::Easting;
using PointRow::Northing;

// Entry mode: Geographic when "entered Geographic" is on, else UTM. It decides which cells the
// Tab walk, a new row's editor and the datum recalculation treat as inputs.
bool geographicMode(const Window1& window);
// Where a new row's cell editor opens: Longitude (geographic) or Zone (UTM).
std::int64_t firstInputColumn(bool geographic);

} // namespace DataTable
