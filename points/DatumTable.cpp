/*
 * Sets GeoGrid's semi-axes from a chosen entry and reports which entry is in force, remembering
 * the last index applied.
 */
#include "points/DatumTable.h"

#include "geodesy/GeoGrid.h"

namespace DatumTable {

namespace {
int lastApplied = -1;

bool holdsAxes(const Entry& entry) { return entry.a == GeoGrid::a && entry.b == GeoGrid::b; }
} // namespace

void apply(long long index)
{
    if (const auto entry = lookup(index)) {
        GeoGrid::a = entry->a;
        GeoGrid::b = entry->b;
        lastApplied = static_cast<int>(index);
    }
}

int inForce()
{
    // This is checked first because two entries share their axes, and the axes alone would give
    // the earlier of the two.
    if (const auto entry = lookup(lastApplied); entry && holdsAxes(*entry))
        return lastApplied;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (holdsAxes(entries[i]))
            return static_cast<int>(i);
    return -1;
}

} // namespace DatumTable
