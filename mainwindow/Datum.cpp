// The datum pop-up: a new ellipsoid, then every row of the data table derived again from its
// input cells on it. A datum is only a pair of semi-axes; nothing is transformed between datums.
#include "geodesy/GeoGrid.h"
#include "mainwindow/DataTable.h"
#include "mainwindow/TableRows.h"
#include "mainwindow/Window1.h"
#include "points/DatumTable.h"

#include <algorithm>

void Window1::PopupMenu1_Change(platform::PopupMenu& popup)
{
    DatumTable::apply(popup.ListIndex());

    platform::Listbox& listbox = instance().Listbox1();
    // The row count can exceed the table's rows (a main window built anew); never visit rows
    // that are not there.
    const std::int64_t rows = std::min(GeoGrid::npts, listbox.ListCount());
    // A row whose input cells hold no number keeps what it has: its other cells are either empty
    // already or what the user typed there.
    using namespace TableRows;
    convertRows(listbox, DataTableColumns, 0, rows,
                DataTable::geographicMode(instance()) ? Direction::ToUtm : Direction::ToGeographic,
                Leave::RowsWithoutNumbers);
}
