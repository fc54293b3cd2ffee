#include "zonemodes/ShownPoints.h"

#include "mainwindow/Window1.h"
#include "points/PointRow.h"

namespace zonemodes {

ShownPoints shownPoints(const Window1& window)
{
    using namespace PointRow;
    switch (window.TabPanel1().Value()) {
    case Window1::PageTable:
        return {&window.Listbox1(), TableRows::DataTableColumns, 0};
    case Window1::PageParsedFile: {
        const auto& at = window.locColumns;
        // The header row holds the file's column names, not a point, and stays as it is.
        return {&window.Listbox2(),
                {at[BlockLongitude], at[BlockLatitude], at[BlockZone], at[BlockEasting], at[BlockNorthing]},
                window.hasHeaderLine ? 1 : 0};
    }
    default:
        return {};
    }
}

} // namespace zonemodes
