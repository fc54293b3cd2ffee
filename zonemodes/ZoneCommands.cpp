// UTM Zone > Fixed and Variable: the mode, the menu's check marks, and every point of the shown
// table given its zone, easting and northing again from its longitude and latitude.
#include "mainwindow/Window1.h"

#include "geodesy/GeoGrid.h"
#include "platform/VectorState.h"
#include "points/PointRow.h"
#include "text/Text.h"
#include "zonemodes/FixedUTMZoneDialog.h"
#include "zonemodes/ShownPoints.h"

namespace {

// Every row of the shown table from its first point on, checked or not: whatever was in the zone,
// easting and northing cells (typed UTM values included) gives way to the values of the row's
// longitude and latitude, computed in the fixed zone or in the point's own as GeoGrid::FixedUTMZone
// says. A row that holds no point keeps what it has. The zone map's page has no table.
void recomputeShownTable(const Window1& window)
{
    const zonemodes::ShownPoints shown = zonemodes::shownPoints(window);
    if (!shown.table)
        return;
    platform::Listbox& table = *shown.table;
    const platform::Listbox::Batch batch(table);
    const GeoGrid::OneMessageEach once;
    platform::ClearVectorState();
    PointRow::UtmCells cells;
    const std::int64_t rows = table.ListCount();
    for (std::int64_t row = shown.firstRow; row < rows; ++row) {
        const std::string longitudeCell = table.Cell(row, shown.longitude);
        const std::string latitudeCell = table.Cell(row, shown.latitude);
        if (!PointRow::holdsPoint(longitudeCell, latitudeCell, table.Cell(row, shown.zone)))
            continue;
        PointRow::toUtm(longitudeCell, latitudeCell, GeoGrid::utmZone, cells);
        table.SetCell(row, shown.zone, cells.zone);
        table.SetCell(row, shown.easting, cells.easting);
        table.SetCell(row, shown.northing, cells.northing);
    }
}

void checkMode(Window1& window, bool fixed)
{
    window.UTMZoneFixed().SetChecked(fixed);
    window.UTMZoneVariable().SetChecked(!fixed);
}

} // namespace

bool Window1::UTMZoneFixed_Action()
{
    checkMode(*this, true);
    FixedUTMZoneDialog::instance().ShowModal();
    // A refused entry or Cancel has switched the mode off and left the zone record alone.
    if (!GeoGrid::FixedUTMZone) {
        checkMode(*this, false);
        return true;
    }
    recomputeShownTable(*this);
    return true;
}

bool Window1::UTMZoneVariable_Action()
{
    checkMode(*this, false);
    GeoGrid::FixedUTMZone = false;
    recomputeShownTable(*this);
    return true;
}
