#pragma once
// The five ellipsoids the user can choose from, in the order of both datum pop-ups. A datum here
// is only a pair of semi-axes: choosing one never transforms coordinates between datums.

#include <array>
#include <optional>

namespace DatumTable {

struct Entry {
    const char* name;
    double a; // semi-major axis, metres
    double b; // semi-minor axis, metres
};

inline constexpr std::array<Entry, 5> entries{{
    {"WGS 84", 6378137.0, 6356752.31425},
    {"GRS 80", 6378137.0, 6356752.3},
    {"CLARKE 1866", 6378206.4, 6356583.8},
    {"International 1924", 6378388.0, 6356911.9},
    {"Prov. S. American 1956", 6378388.0, 6356911.9},
}};

// The entry of a pop-up index; nothing for an index outside 0..4.
inline std::optional<Entry> lookup(long long index)
{
    if (index < 0 || index >= static_cast<long long>(entries.size()))
        return std::nullopt;
    return entries[static_cast<std::size_t>(index)];
}

// Sets GeoGrid::a and GeoGrid::b to the entry of `index`; an index without an entry leaves them.
void apply(long long index);

// The index of the datum in force: the one last applied while the axes still hold its values,
// else the first entry with the axes in force (two entries share theirs); -1 when no entry has
// them (before start-up has set any).
int inForce();

} // namespace DatumTable
