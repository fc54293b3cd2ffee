#pragma once
// Shared set-up for tests of the program's windows: the program started as main() starts it
// (without the event loop), with the test seam answering every dialog.

#include "app/App.h"
#include "geodesy/GeoGrid.h"
#include "mainwindow/Window1.h"
#include "platform/Testing.h"
#include "platform/Window.h"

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

} // namespace testapp
