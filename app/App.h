#pragma once
// Start-up and the application object. main() runs EarlyStartup, then LateStartup (which builds
// the main window), then App's open event (which shows the About window in front of it), then the
// event loop. Tests run the same steps without the event loop.

#include "platform/Application.h"
#include "platform/Menu.h"

class App : public platform::Application {
public:
    // The application object made by NewAppInstance.
    static App& instance();

    // WGS 84, variable-zone mode with its check mark, and the About window.
    void Event_Open() override;
    bool WindowAbout_Action();
    bool WindowUTMZones_Action();
    bool WindowDataTable_Action();
    void Constructor() {}
};

void EarlyStartup();
void InitFileTypes();
void NewAppInstance();
void ApplicationAddMenuHandlers();
void LateStartup();
void MakeDefaultView();

// Items of the application's bar, found by name.
platform::MenuItem& WindowUTMZones();
platform::MenuItem& WindowDataTable();
platform::MenuItem& UTMZoneVariable();
