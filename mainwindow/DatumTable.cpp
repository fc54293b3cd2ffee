/*
 * Copies the semi-axes of a datum entry into GeoGrid; an index with no entry changes nothing.
 */
#include "mainwindow/DatumTable.h"

#include "geodesy/GeoGrid.h"

namespace DatumTable {

void apply(long long index)
{
    if (const auto entry = lookup(index)) {
        GeoGrid::a = entry->a;
        GeoGrid::b = entry->b;
    }
}

} // namespace DatumTable
