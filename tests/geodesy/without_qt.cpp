// A program made of the conversion module and the text functions alone, without Qt: it converts
// a point there and back, writes and reads its numbers as text, and sees a rejected zone reach
// the message function it installed. Exit status 0 when all of that works.

#include "../WithoutQt.h"
#include "geodesy/GeoGrid.h"
#include "text/Text.h"

#include <cmath>
#include <string>
#include <vector>

using without_qt::check;

int main()
{
    GeoGrid::a = 6378137.0;
    GeoGrid::b = 6356752.31425;

    // New York, with the published WGS 84 figures.
    GeoGrid::ZoneRecord zone{0, 0, 0};
    double easting = 0.0;
    double northing = 0.0;
    GeoGrid::ll2utm(-74.0, 40.7, easting, northing, zone);
    check(zone[GeoGrid::ZoneNumber] == 18 && zone[GeoGrid::BandIndex] == 15, "zone 18, band 15");
    check(std::abs(easting - 584482.352) < 0.0005 && std::abs(northing - 4505935.870) < 0.0005,
          "easting 584482.352, northing 4505935.870");

    // Through text, as the tables hold numbers, and back.
    const double readEasting = platform::Val(platform::Str(easting));
    const double readNorthing = platform::Val(platform::Str(northing));
    double lon = 0.0;
    double lat = 0.0;
    GeoGrid::utm2ll(readEasting, readNorthing, lon, lat,
                    GeoGrid::ZoneRecord{0, 18, GeoGrid::NorthernHemisphereBand});
    check(std::abs(lon + 74.0) < 1e-8 && std::abs(lat - 40.7) < 1e-8, "back to -74, 40.7");

    std::vector<std::string> shown;
    GeoGrid::setMessageFunction([&shown](const std::string& text) { shown.push_back(text); });
    GeoGrid::utm2ll(500000.0, 0.0, lon, lat, GeoGrid::ZoneRecord{0, 0, GeoGrid::NorthernHemisphereBand});
    check(shown == std::vector<std::string>{"Invalid grid zone format", "Unable to translate UTM to LL"},
          "zone 0 shows the two messages through the installed function");
    GeoGrid::setMessageFunction(nullptr);

    return without_qt::result("geodesy and text functions work without Qt");
}
