/*
 * Runs the program's start-up and holds its one application object. EarlyStartup must come first:
 * it turns on HiDPI, routes GeoGrid's messages to message boxes, registers the file type, creates
 * the App and fills in its version data and menu bar, and then binds menu commands by item name.
 * App::instance aborts if anything asks for the object before NewAppInstance has made it.
 * LateStartup builds the main window, and Event_Open resets the datum and the zone mode before it
 * shows About.
 */
#include "app/App.h"

#include "app/About.h"
#include "app/FileTypes1.h"
#include "app/MenuBar1.h"
#include "app/Version.h"
#include "geodesy/GeoGrid.h"
#include "mainwindow/Window1.h"
#include "platform/MsgBox.h"
#include "points/DatumTable.h"

#include <cstdlib>
#include <iostream>
#include <memory>

namespace {

// Holds the only App. Only NewAppInstance sets it, and it is kept until the program exits.
std::unique_ptr<App> theApp;

// A missing bar or an unknown name aborts with a message, so callers get a reference without a
// null check, and a misspelt name stops the program the first time it is used.
platform::MenuItem& applicationItem(const char* name)
{
    platform::MenuBar* bar = App::instance().MenuBar();
    platform::MenuItem* item = bar ? bar->Lookup(name) : nullptr;
    if (!item) {
        std::cerr << "Gridwell: the application's menu bar has no item " << name << '\n';
        std::abort();
    }
    return *item;
}

// Brings a page of the main window to the front (building the window when none is open) and
// moves the Window menu's check mark to the command that did it.
void showPage(Window1::Page page, bool dataTableMarked)
{
    Window1::instance().TabPanel1().SetValue(page);
    // The two marks are always set opposite to each other, so after every call exactly one of Data
    // Table and UTM Zones Map is checked.
    WindowDataTable().SetChecked(dataTableMarked);
    WindowUTMZones().SetChecked(!dataTableMarked);
}

} // namespace

App& App::instance()
{
    if (!theApp) {
        std::cerr << "Gridwell: the application object is used before start-up made it\n";
        std::abort();
    }
    return *theApp;
}

void EarlyStartup()
{
    platform::Application::SetSupportsHiDPI(true);
    // The conversion module knows no windows: its messages reach the user through ours.
    GeoGrid::setMessageFunction(platform::MsgBox);
    InitFileTypes();
    // Must come before ApplicationAddMenuHandlers, which calls App::instance and would abort while
    // theApp is still empty.
    NewAppInstance();
    ApplicationAddMenuHandlers();
}

void InitFileTypes() { FileTypes1::Initialize(); }

void NewAppInstance()
{
    // A second call keeps the existing object and only writes its fields again.
    if (!theApp) {
        theApp = std::make_unique<App>();
        theApp->Constructor();
    }
    App& app = *theApp;
    app.MajorVersion = version::Major;
    app.MinorVersion = version::Minor;
    app.BugVersion = version::Patch;
    app.StageCode = 3;
    app.NonReleaseVersion = 13;
    app.ShortVersion = version::Short;
    app.LongVersion = version::Long;
    app.PackageInfo = "";
    // The bar must be installed before any item lookup, because applicationItem reads it from
    // App::instance().MenuBar() and aborts when it is null.
    app.SetMenuBar(&MenuBar1::instance());
    app.MakeCurrent();
}

void ApplicationAddMenuHandlers()
{
    App& app = App::instance();
    // Each handler looks up App::instance() when it runs rather than capturing app.
    app.AddMenuHandler("WindowAbout", [] { return App::instance().WindowAbout_Action(); });
    app.AddMenuHandler("WindowUTMZones", [] { return App::instance().WindowUTMZones_Action(); });
    app.AddMenuHandler("WindowDataTable", [] { return App::instance().WindowDataTable_Action(); });
    // The Edit menu acts on what has the keyboard focus, in every window.
    app.AddEditMenuHandler("EditUndo", platform::EditAction::Undo);
    app.AddEditMenuHandler("EditCut", platform::EditAction::Cut);
    app.AddEditMenuHandler("EditCopy", platform::EditAction::Copy);
    app.AddEditMenuHandler("EditPaste", platform::EditAction::Paste);
    app.AddEditMenuHandler("EditClear", platform::EditAction::Clear);
    app.AddEditMenuHandler("EditSelectAll", platform::EditAction::SelectAll);
}

void LateStartup() { MakeDefaultView(); }

// Called only so that the main window gets built; the returned reference is discarded.
void MakeDefaultView() { Window1::instance(); }

void App::Event_Open()
{
    DatumTable::apply(0);
    // The zone mode is reset both in GeoGrid and in the menu's check mark, so the UTM Zone menu
    // shows the mode the conversions actually use.
    GeoGrid::FixedUTMZone = false;
    UTMZoneVariable().SetChecked(true);
    About::instance().Show();
}

bool App::WindowAbout_Action()
{
    About::instance().Show();
    return true;
}

bool App::WindowDataTable_Action()
{
    showPage(Window1::PageTable, true);
    return true;
}

bool App::WindowUTMZones_Action()
{
    showPage(Window1::PageZoneMap, false);
    return true;
}

platform::MenuItem& WindowUTMZones() { return applicationItem("WindowUTMZones"); }
platform::MenuItem& WindowDataTable() { return applicationItem("WindowDataTable"); }
platform::MenuItem& UTMZoneVariable() { return applicationItem("UTMZoneVariable"); }
