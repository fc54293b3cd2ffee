// The datum pop-up: a new ellipsoid, then every row of the data table derived again from its
// input cells on it. A datum is only a pair of semi-axes; nothing is transformed between datums.
#include "geodesy/GeoGrid.h"
#include "mainwindow/DataTable.h"
#include "mainwindow/DatumTable.h"
#include "mainwindow/Window1.h"
#include "platform/Text.h"
#include "platform/VectorState.h"

#include <algorithm>

using namespace DataTable;

void Window1::PopupMenu1_Change(platform::PopupMenu& popup)
{
    using platform::Str;
    using platform::Val;

    DatumTable::apply(popup.ListIndex());

    platform::Listbox& listbox = instance().Listbox1();
    const bool geographic = geographicMode(instance());
    // The row count can exceed the table's rows (a main window built anew); never visit rows
    // that are not there.
    const std::int64_t rows = std::min(GeoGrid::npts, listbox.ListCount());
    platform::Listbox::Batch batch(listbox);
    platform::ClearVectorState();
    for (std::int64_t row = 0; row < rows; ++row) {
        if (geographic) {
            double easting = 0;
            double northing = 0;
            GeoGrid::ll2utm(Val(listbox.Cell(row, Longitude)), Val(listbox.Cell(row, Latitude)), easting, northing,
                            GeoGrid::utmZone);
            listbox.SetCell(row, Zone, Str(GeoGrid::utmZone[1]));
            listbox.SetCell(row, Easting, Str(easting));
            listbox.SetCell(row, Northing, Str(northing));
        } else {
            setTypedZone(GeoGrid::utmZone, platform::Trunc(Val(listbox.Cell(row, Zone))));
            // A rejected zone leaves these untouched: the row shows 0 and 0, never the point of
            // the row before it.
            double longitude = 0;
            double latitude = 0;
            GeoGrid::utm2ll(Val(listbox.Cell(row, Easting)), Val(listbox.Cell(row, Northing)), longitude, latitude,
                            GeoGrid::utmZone);
            listbox.SetCell(row, Longitude, Str(longitude));
            listbox.SetCell(row, Latitude, Str(latitude));
        }
    }
}
