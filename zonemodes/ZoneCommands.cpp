// UTM Zone > Fixed and Variable: the mode, the menu's check marks, and every point of the shown
// table given its zone, easting and northing again from its longitude and latitude.
#include "mainwindow/Window1.h"

#include "geodesy/GeoGrid.h"
#include "platform/Text.h"
#include "platform/VectorState.h"
#include "pointfiles/PointRow.h"
#include "zonemodes/FixedUTMZoneDialog.h"

namespace {

// Where the points of a table lie: the columns read and written, and the first row that holds a
// point.
struct PointColumns {
    std::int64_t longitude;
    std::int64_t latitude;
    std::int64_t zone;
    std::int64_t easting;
    std::int64_t northing;
    std::int64_t firstRow;
};

// Every row from columns.firstRow on, checked or not: whatever was in the zone, easting and
// northing cells (typed UTM values included) gives way to the values of the row's longitude and
// latitude, computed in the fixed zone or in the point's own as GeoGrid::FixedUTMZone says. A row
// that holds no point keeps what it has.
void recompute(platform::Listbox& table, const PointColumns& columns)
{
    const platform::Listbox::Batch batch(table);
    const GeoGrid::OneMessageEach once;
    platform::ClearVectorState();
    PointRow::UtmCells cells;
    const std::int64_t rows = table.ListCount();
    for (std::int64_t row = columns.firstRow; row < rows; ++row) {
        const std::string longitudeCell = table.Cell(row, columns.longitude);
        const std::string latitudeCell = table.Cell(row, columns.latitude);
        if (!PointRow::holdsPoint(longitudeCell, latitudeCell, table.Cell(row, columns.zone)))
            continue;
        const double longitude = platform::Val(longitudeCell);
        const double latitude = platform::Val(latitudeCell);
        PointRow::toUtm(longitude, latitude, GeoGrid::utmZone, cells);
        table.SetCell(row, columns.zone, cells.zone);
        table.SetCell(row, columns.easting, cells.easting);
        table.SetCell(row, columns.northing, cells.northing);
    }
}

// The table of the page in front; the zone map has none.
void recomputeShownTable(Window1& window)
{
    switch (window.TabPanel1().Value()) {
    case Window1::PageTable:
        recompute(window.Listbox1(), {PointRow::Longitude, PointRow::Latitude, PointRow::Zone, PointRow::Easting,
                                      PointRow::Northing, 0});
        break;
    case Window1::PageParsedFile: {
        const auto& at = window.locColumns;
        // The header row holds the file's column names and stays as it is.
        recompute(window.Listbox2(), {at[PointRow::BlockLongitude], at[PointRow::BlockLatitude], at[PointRow::BlockZone],
                                      at[PointRow::BlockEasting], at[PointRow::BlockNorthing],
                                      window.hasHeaderLine ? 1 : 0});
        break;
    }
    default:
        break;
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
