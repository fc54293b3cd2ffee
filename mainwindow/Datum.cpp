// The datum pop-up: a new ellipsoid, then every row of the data table derived again from its
// input cells on it. A datum is only a pair of semi-axes; nothing is transformed between datums.
#include "geodesy/GeoGrid.h"
#include "mainwindow/DataTable.h"
#include "mainwindow/Window1.h"
#include "platform/VectorState.h"
#include "points/DatumTable.h"
#include "text/Text.h"

#include <algorithm>

using namespace DataTable;

void Window1::PopupMenu1_Change(platform::PopupMenu& popup)
{
    DatumTable::apply(popup.ListIndex());

    platform::Listbox& listbox = instance().Listbox1();
    const bool geographic = geographicMode(instance());
    // The row count can exceed the table's rows (a main window built anew); never visit rows
    // that are not there.
    const std::int64_t rows = std::min(GeoGrid::npts, listbox.ListCount());
    const platform::Listbox::Batch batch(listbox);
    const GeoGrid::OneMessageEach oncePerPass;
    platform::ClearVectorState();
    PointRow::UtmCells utm;
    PointRow::GeographicCells geographicCells;
    GeoGrid::ZoneRecord scratch{};
    for (std::int64_t row = 0; row < rows; ++row) {
        // A row whose input cells hold no number keeps what it has: its other cells are either
        // empty already or what the user typed there.
        if (geographic) {
            if (PointRow::toUtm(listbox.Cell(row, Longitude), listbox.Cell(row, Latitude), GeoGrid::utmZone, utm)
                == PointRow::Outcome::NoNumber)
                continue;
            listbox.SetCell(row, Zone, utm.zone);
            listbox.SetCell(row, Easting, utm.easting);
            listbox.SetCell(row, Northing, utm.northing);
        } else {
            if (PointRow::toGeographic(PointRow::readZone(listbox.Cell(row, Zone)), listbox.Cell(row, Easting),
                                       listbox.Cell(row, Northing), recordForUtmRow(scratch), geographicCells)
                == PointRow::Outcome::NoNumber)
                continue;
            listbox.SetCell(row, Longitude, geographicCells.longitude);
            listbox.SetCell(row, Latitude, geographicCells.latitude);
        }
    }
}
