#pragma once
// Expected UTM coordinates from GeographicLib's transverse Mercator (an independent source).

#include <GeographicLib/TransverseMercator.hpp>

#include <cstdlib>

namespace reference {

struct Grid {
    double easting;
    double northing;
};
struct Geographic {
    double longitude;
    double latitude;
};

// The semi-axes of the WGS 84 entry of the datum table.
constexpr double wgs84A = 6378137.0;
constexpr double wgs84B = 6356752.31425;

inline GeographicLib::TransverseMercator utm(double a, double b)
{
    return GeographicLib::TransverseMercator(a, (a - b) / a, 0.9996);
}

inline double centralMeridian(int zone) { return 6.0 * std::abs(zone) - 183.0; }

// Zone negative: southern hemisphere (false northing 10,000,000 m).
inline Grid forward(double longitude, double latitude, int zone, double a = wgs84A, double b = wgs84B)
{
    double x = 0, y = 0;
    utm(a, b).Forward(centralMeridian(zone), latitude, longitude, x, y);
    return {x + 500000.0, y + (zone < 0 ? 10000000.0 : 0.0)};
}

inline Geographic reverse(double easting, double northing, int zone, double a = wgs84A, double b = wgs84B)
{
    double latitude = 0, longitude = 0;
    utm(a, b).Reverse(centralMeridian(zone), easting - 500000.0, northing - (zone < 0 ? 10000000.0 : 0.0),
                      latitude, longitude);
    return {longitude, latitude};
}

} // namespace reference
