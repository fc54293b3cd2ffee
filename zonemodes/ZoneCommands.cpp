// UTM Zone > Fixed and Variable: the mode, the menu's check marks, and every point of the shown
// table given its zone, easting and northing again from its longitude and latitude.
#include "mainwindow/Window1.h"

#include "geodesy/GeoGrid.h"
#include "mainwindow/SharedZone.h"
#include "mainwindow/TableRows.h"
#include "platform/MsgBox.h"
#include "points/PointFile.h"
#include "zonemodes/FixedUTMZoneDialog.h"
#include "zonemodes/ShownPoints.h"

namespace {

// Every row of the shown table from its first point on, checked or not: whatever was in the zone,
// easting and northing cells (typed UTM values included) gives way to the values of the row's
// longitude and latitude, computed in the fixed zone or in the point's own as fixed-zone mode
// says. A row that holds no point keeps what it has. A point too far from the zone's meridian for
// the series gets empty cells, and one message says which. The zone map's page has no table.
void recomputeShownTable(const Window1& window)
{
    const zonemodes::ShownPoints shown = zonemodes::shownPoints(window);
    if (!shown.table)
        return;
    const pointfiles::RowList beyondReach
        = TableRows::convertRows(*shown.table, shown.at, shown.firstRow, shown.table->ListCount(),
                                 TableRows::Direction::ToUtm, TableRows::Leave::RowsWithoutPoint);
    if (!beyondReach.empty())
        platform::MsgBox(pointfiles::beyondReachMessage(beyondReach, SharedZone::forward()));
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
