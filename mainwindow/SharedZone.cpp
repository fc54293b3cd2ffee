/*
 * Each function reads or writes GeoGrid::utmZone or GeoGrid::FixedUTMZone directly. keep takes the
 * number and hemisphere elements from the record that PointRow::inverseRecord builds for a zone,
 * and leaves the record's other elements as they were.
 */
#include "mainwindow/SharedZone.h"

#include "geodesy/GeoGrid.h"

namespace SharedZone {

namespace {

void keep(const PointRow::UtmZone& zone)
{
    const GeoGrid::ZoneRecord record = PointRow::inverseRecord(zone);
    GeoGrid::utmZone[GeoGrid::ZoneNumber] = record[GeoGrid::ZoneNumber];
    GeoGrid::utmZone[GeoGrid::BandIndex] = record[GeoGrid::BandIndex];
}

} // namespace

PointRow::UtmZone forward()
{
    return GeoGrid::FixedUTMZone ? PointRow::UtmZone::fixedAt(GeoGrid::utmZone[GeoGrid::ZoneNumber])
                                 : PointRow::OwnZone;
}

void remember(const PointRow::UtmZone& zone)
{
    if (!GeoGrid::FixedUTMZone)
        keep(zone);
}

void setFixed(std::int64_t zone) { GeoGrid::utmZone[GeoGrid::ZoneNumber] = zone; }

void clear() { GeoGrid::utmZone[GeoGrid::ZoneNumber] = 0; }

std::int64_t proposal() { return GeoGrid::utmZone[GeoGrid::ZoneNumber]; }

void answer(std::int64_t typedZone)
{
    keep(PointRow::UtmZone::typed(typedZone));
    GeoGrid::utmZone[GeoGrid::ZoneNumber] = typedZone;
}

std::int64_t takeAnswer()
{
    const std::int64_t typed = GeoGrid::utmZone[GeoGrid::ZoneNumber];
    // Until this runs after answer, element 1 holds the zone with its sign. The value returned is
    // that signed zone, while the record gets PointRow::unsignedZone's form of it.
    GeoGrid::utmZone[GeoGrid::ZoneNumber] = PointRow::unsignedZone(typed);
    return typed;
}

Snapshot snapshot() { return {GeoGrid::utmZone, GeoGrid::FixedUTMZone}; }

void restore(const Snapshot& saved)
{
    GeoGrid::utmZone = saved.record;
    GeoGrid::FixedUTMZone = saved.fixed;
}

} // namespace SharedZone
