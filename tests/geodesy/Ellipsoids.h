#pragma once
// The ellipsoids of the program's datum list, for tests that must hold on every one of them.
// Prov. S. American 1956 has the axes of International 1924, so it adds no row.

namespace ellipsoids {

struct Axes {
    const char* name;
    double a;
    double b;
};

inline constexpr Axes all[] = {{"WGS 84", 6378137.0, 6356752.31425},
                               {"GRS 80", 6378137.0, 6356752.3},
                               {"CLARKE 1866", 6378206.4, 6356583.8},
                               {"International 1924", 6378388.0, 6356911.9}};

} // namespace ellipsoids
