#pragma once
// Shared set-up for tests of the program's windows: the program started as main() starts it
// (without the event loop), with the test seam answering every dialog.

#include "app/App.h"
#include "geodesy/GeoGrid.h"
#include "mainwindow/Window1.h"
#include "platform/Listbox.h"
#include "platform/Testing.h"
#include "platform/Window.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace testapp {

// Runs the start-up once per test program: seam installed, EarlyStartup, LateStartup, App's open
// event (WGS 84, variable-zone mode, About window).
inline void startProgram()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    platform::testing::install();
    EarlyStartup();
    LateStartup();
    App::instance().RaiseOpen();
}

// Every window closed and destroyed, the module state back to its start-up values, no message
// or queued answer left over; then a new main window.
inline Window1& freshMainWindow()
{
    startProgram();
    platform::closeAllWindows();
    platform::processDeferredDeletes();
    platform::testing::clearMessages();
    platform::testing::clearQueues();
    GeoGrid::a = 6378137.0;
    GeoGrid::b = 6356752.31425;
    GeoGrid::FixedUTMZone = false;
    GeoGrid::utmZone = {0, 0, 0};
    GeoGrid::DataAsEntered.clear();
    return Window1::instance();
}

// One table row's cell texts, from column 0 on.
using Row = std::vector<std::string>;

namespace detail {
inline void addRows(platform::Listbox& table, const std::vector<Row>& rows, const std::vector<int>& checks)
{
    for (std::size_t i = 0; i < rows.size(); ++i) {
        table.AddRow(rows[i]);
        table.SetCellState(table.ListCount() - 1, 0, i < checks.size() ? checks[i] : platform::Listbox::Checked);
    }
}
} // namespace detail

// Rows appended to the main window's data table, each checked unless `checks` gives its state
// (Listbox::Checked or Unchecked, row by row), with the row count in step as the commands keep it.
inline void fillDataTable(const std::vector<Row>& rows, const std::vector<int>& checks = {})
{
    platform::Listbox& table = Window1::instance().Listbox1();
    detail::addRows(table, rows, checks);
    GeoGrid::npts = table.ListCount();
}

// The parsed-file table as an import leaves it: emptied, `columns` columns wide, its coordinate
// block where `locColumns` says, and row 0 the file's first line when `header`; then `rows`, each
// checked unless `checks` gives its state.
inline void fillParsedTable(std::int64_t columns, const std::array<std::int64_t, 6>& locColumns, bool header,
                            const std::vector<Row>& rows, const std::vector<int>& checks = {})
{
    Window1& window = Window1::instance();
    platform::Listbox& table = window.Listbox2();
    table.DeleteAllRows();
    table.SetColumnCount(columns);
    window.locColumns = locColumns;
    window.hasHeaderLine = header;
    detail::addRows(table, rows, checks);
}

} // namespace testapp
