/*
 * Converter reads a row's input cells into string buffers it reuses from row to row, runs the
 * PointRow conversion, writes the computed cells back and reports the zone it used to SharedZone.
 * The forward zone is captured once, at construction, so a whole pass uses the zone in force when
 * the pass began. convertRows wraps a pass in a table batch and a one-message-each guard that both
 * last for the pass. It runs the converter over the half-open row range and collects the column-0
 * labels of rows that came back BeyondReach.
 */
#include "mainwindow/TableRows.h"

#include "geodesy/GeoGrid.h"
#include "mainwindow/SharedZone.h"
#include "platform/Listbox.h"
#include "platform/VectorState.h"

namespace TableRows {

using PointRow::Outcome;

Converter::Converter(platform::Listbox& table, const PointColumns& at, Leave leave)
    : table_(table), at_(at), leave_(leave), forward_(SharedZone::forward())
{
}

Outcome Converter::toUtm(std::int64_t row)
{
    // A refused zone leaves the row as it is; so do cells without numbers, which the conversion
    // finds as it reads them.
    if (leave_ == Leave::RowsWithoutPoint && PointRow::refusedZoneCell(table_.Cell(row, at_.zone)))
        return Outcome::NoNumber;
    first_ = table_.Cell(row, at_.longitude);
    second_ = table_.Cell(row, at_.latitude);
    PointRow::UtmZone converted;
    const Outcome outcome = PointRow::toUtm(first_, second_, forward_, utm_, &converted);
    // With Leave::Nothing a NoNumber row still reaches the writes below, so its computed cells are
    // replaced from utm_.
    if (outcome == Outcome::NoNumber && leave_ != Leave::Nothing)
        return outcome;
    // Only a Converted row updates the shared zone here, whereas toGeographic reports every
    // outcome except NoNumber.
    if (outcome == Outcome::Converted)
        SharedZone::remember(converted);
    table_.SetCell(row, at_.zone, utm_.zone);
    table_.SetCell(row, at_.easting, utm_.easting);
    table_.SetCell(row, at_.northing, utm_.northing);
    return outcome;
}

Outcome Converter::toGeographic(std::int64_t row)
{
    first_ = table_.Cell(row, at_.easting);
    second_ = table_.Cell(row, at_.northing);
    const PointRow::UtmZone zone = PointRow::UtmZone::typed(PointRow::readZone(table_.Cell(row, at_.zone)));
    const Outcome outcome = PointRow::toGeographic(zone, first_, second_, geographic_);
    if (outcome == Outcome::NoNumber && leave_ != Leave::Nothing)
        return outcome;
    if (outcome != Outcome::NoNumber)
        SharedZone::remember(zone);
    table_.SetCell(row, at_.longitude, geographic_.longitude);
    table_.SetCell(row, at_.latitude, geographic_.latitude);
    return outcome;
}

pointfiles::RowList convertRows(platform::Listbox& table, const PointColumns& at, std::int64_t first,
                                std::int64_t end, Direction direction, Leave leave)
{
    const platform::Listbox::Batch batch(table);
    const GeoGrid::OneMessageEach oncePerPass;
    Converter converter(table, at, leave);
    platform::ClearVectorState();
    pointfiles::RowList beyondReach;
    // For first 2 and end 5, rows 2, 3 and 4 convert; with first at or past end nothing converts
    // and the list comes back empty.
    for (std::int64_t row = first; row < end; ++row) {
        const Outcome outcome = direction == Direction::ToUtm ? converter.toUtm(row) : converter.toGeographic(row);
        if (outcome == Outcome::BeyondReach)
            beyondReach.add(table.Cell(row, PointRow::No));
    }
    return beyondReach;
}

} // namespace TableRows
