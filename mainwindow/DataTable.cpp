// The data table: each edited row converts at once, by the column edited; Tab and Shift-Tab walk
// the input cells of the entry mode; Return and "add row" append a row; "delete row" removes the
// selected rows.
#include "mainwindow/DataTable.h"

#include "geodesy/GeoGrid.h"
#include "mainwindow/TableRows.h"
#include "mainwindow/Window1.h"
#include "platform/Graphics.h"
#include "platform/Keyboard.h"
#include "platform/MsgBox.h"
#include "text/Text.h"

#include <new>

namespace DataTable {

bool geographicMode(const Window1& window) { return window.RadioButton1().Value(); }

std::int64_t firstInputColumn(bool geographic) { return geographic ? Longitude : Zone; }

} // namespace DataTable

using namespace DataTable;

void Window1::Listbox1_Open(platform::Listbox& listbox)
{
    listbox.ColumnType(No, platform::Listbox::TypeCheckbox);
    for (std::int64_t column = Longitude; column <= Northing; ++column)
        listbox.ColumnType(column, platform::Listbox::TypeEditable);
}

bool Window1::Listbox1_CellBackgroundPaint(platform::Listbox&, platform::Graphics& g, std::int64_t row, std::int64_t)
{
    platform::PaintRowStripe(g, row, 0xFFFFFF, 0xF6F6F6);
    return false;
}

void Window1::Listbox1_CellTextChange(platform::Listbox& listbox, std::int64_t row, std::int64_t column)
{
    // Typing converts one row: a rejected zone shows its two messages for that row each time. A row
    // whose input cells hold no number simply has empty computed cells.
    TableRows::Converter converter(listbox, TableRows::DataTableColumns, TableRows::Leave::Nothing);
    if (column == Longitude || column == Latitude) {
        converter.toUtm(row);
        return;
    }
    if (column == Zone || column == Easting || column == Northing) {
        // A zone typed before its easting and northing leaves the row's longitude and latitude be.
        if (listbox.Cell(row, Easting).empty() || listbox.Cell(row, Northing).empty())
            return;
        converter.toGeographic(row);
    }
}

bool Window1::Listbox1_CellKeyDown(platform::Listbox& listbox, std::int64_t row, std::int64_t column,
                                   const std::string& key)
{
    const bool geographic = geographicMode(*this);
    const std::int64_t lastCell = geographic ? Latitude : listbox.ColumnCount() - 1;

    if (key == platform::Chr(9)) {
        if (platform::Keyboard::AsyncShiftKey()) {
            --column;
            if (column <= 0) {
                --row;
                column = lastCell;
            }
            if (row < 0)
                return false;
        } else {
            ++column;
            if (column > lastCell) {
                ++row;
                column = firstInputColumn(geographic);
            }
            if (row > listbox.ListCount() - 1)
                return false;
        }
        listbox.EditCell(row, column);
        return true;
    }
    if (key == platform::Chr(13)) {
        appendRow(listbox);
        return true;
    }
    return false;
}

void Window1::PushButton1_Action(platform::PushButton&) { instance().appendRow(instance().Listbox1()); }

void Window1::PushButton2_Action(platform::PushButton&)
{
    platform::Listbox& listbox = instance().Listbox1();
    // One update of the view at the end: removing rows one by one costs the view a pass over
    // every row each time, minutes for a large selection.
    const platform::Listbox::Batch batch(listbox);
    for (std::int64_t row = listbox.ListCount() - 1; row >= 0; --row) {
        if (!listbox.Selected(row))
            continue;
        GeoGrid::npts -= 1;
        listbox.RemoveRow(row);
    }
}

void Window1::appendRow(platform::Listbox& listbox)
{
    const std::int64_t rows = listbox.ListCount();
    const std::int64_t counted = GeoGrid::npts;
    try {
        listbox.AddRow();
        const std::int64_t row = listbox.ListCount() - 1;
        listbox.ColumnType(No, platform::Listbox::TypeCheckbox);
        listbox.SetCellState(row, No, platform::Listbox::Checked);
        listbox.SetCell(row, No, platform::Str(listbox.ListCount()));
        listbox.CellType(row, Longitude, platform::Listbox::TypeEditable);
        GeoGrid::npts += 1;
        listbox.EditCell(row, firstInputColumn(geographicMode(*this)));
    } catch (const std::bad_alloc&) {
        // No half-made row stays behind: the table and its count are as they were.
        if (listbox.ListCount() > rows)
            listbox.RemoveRow(rows);
        GeoGrid::npts = counted;
        platform::MsgBox("Memory ran out: no row could be added. Save the table, close other programs and try again.");
    }
}
