/*
 * Converts one point row between geographic and UTM text cells, carrying the hemisphere in the
 * sign of a typed zone, where negative means southern. toGeographic splits a signed zone into the
 * record's zone number and band index before utm2ll; toUtm reads the zone from the record after
 * ll2utm and signs it from the latitude.
 */
#include "pointfiles/PointRow.h"

#include "platform/Text.h"

#include <limits>

namespace PointRow {

std::int64_t unsignedZone(std::int64_t zone)
{
    if (zone >= 0)
        return zone;
    // Negating the minimum int64 would overflow, so it maps to the maximum, which isValidZone then
    // rejects.
    return zone == std::numeric_limits<std::int64_t>::min() ? std::numeric_limits<std::int64_t>::max() : -zone;
}

std::int64_t signedZone(std::int64_t zone, double latitude)
{
    // Zones below 1 come out as 0, meaning no zone, whatever the latitude.
    if (zone < 1)
        return 0;
    return latitude < 0 ? -zone : zone;
}

bool isValidZone(std::int64_t zone)
{
    const std::int64_t size = unsignedZone(zone);
    // The sign is ignored here: -56 and 56 both pass, while 0 and 62 fail.
    return size >= 1 && size <= 61;
}

bool holdsPoint(std::string_view longitudeCell, std::string_view latitudeCell, std::string_view zoneCell)
{
    // An empty zone cell passes; a filled one must hold a valid zone.
    if (!zoneCell.empty() && !isValidZone(readZone(zoneCell)))
        return false;
    return !(longitudeCell.empty() && latitudeCell.empty());
}

std::int64_t readZone(std::string_view text) { return platform::Trunc(platform::Val(text)); }

std::int64_t hemisphereBand(std::int64_t typedZone)
{
    return typedZone < 0 ? GeoGrid::SouthernHemisphereBand : GeoGrid::NorthernHemisphereBand;
}

void setTypedZone(GeoGrid::ZoneRecord& record, std::int64_t typedZone)
{
    record[GeoGrid::ZoneNumber] = unsignedZone(typedZone);
    record[GeoGrid::BandIndex] = hemisphereBand(typedZone);
}

void toUtm(double longitude, double latitude, GeoGrid::ZoneRecord& record, UtmCells& cells)
{
    double easting = 0.0;
    double northing = 0.0;
    GeoGrid::ll2utm(longitude, latitude, easting, northing, record);
    // For example, zone 56 at latitude -33 gives "-56".
    cells.zone = platform::Str(signedZone(record[GeoGrid::ZoneNumber], latitude));
    cells.easting = platform::Str(easting);
    cells.northing = platform::Str(northing);
}

void toGeographic(std::int64_t typedZone, double easting, double northing, GeoGrid::ZoneRecord& record,
                  GeographicCells& cells)
{
    setTypedZone(record, typedZone);
    // utm2ll writes neither output when it rejects the zone (after its messages): the point is
    // then 0 and 0, never the point of a row converted before.
    double longitude = 0.0;
    double latitude = 0.0;
    GeoGrid::utm2ll(easting, northing, longitude, latitude, record);
    cells.longitude = platform::Str(longitude);
    cells.latitude = platform::Str(latitude);
}

} // namespace PointRow
