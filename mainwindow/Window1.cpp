/*
 * Builds the main window in three steps. Layout sets the frame and installs the application's menu
 * bar. CreateControls0 adds the tab panel and every control on its pages at their designer
 * positions and wires each event to a Window1 member. CreateControls then brings the shared row
 * count, the datum pop-up and the copy columns into line with the new window. AddMenuHandlers
 * binds the File and UTM Zone commands by menu-item name. The control and menu-item accessors find
 * their object by the name it was added under, so those names must match the strings in
 * CreateControls0 and on the application's bar exactly.
 */
#include "mainwindow/Window1.h"

#include "geodesy/GeoGrid.h"
#include "platform/Application.h"
#include "platform/Graphics.h"
#include "points/DatumTable.h"
#include "points/PointFile.h"
#include "points/PointRow.h"

#include <cstdlib>
#include <iostream>

namespace {

// Both map scroll bars share one setup: range 0 to 100 starting at 0, a line step of 1 and a page
// step of 20, which makes five pages across the range.
void designMapScrollBar(platform::ScrollBar& bar, bool vertical)
{
    bar.SetVertical(vertical);
    bar.SetMinimum(0);
    bar.SetMaximum(100);
    bar.SetValue(0);
    bar.SetLineStep(1);
    bar.SetPageStep(20);
    bar.SetLiveScroll(true);
}

} // namespace

Window1& Window1::instance() { return platform::ImplicitInstance<Window1>("Window1.Window1"); }

void Window1::Layout()
{
    // The application's bar, which start-up installs.
    SetMenuBar(platform::Application::Current() ? platform::Application::Current()->MenuBar() : nullptr);
    SetTitle("Untitled");
    // The tab panel is placed at 20,14 with size 776 by 661, so its right edge at 20+776 = 796 and
    // its bottom at 14+661 = 675 leave a 20-pixel margin inside 816 by 695.
    SetSize(816, 695);
    // Narrower than this, the controls that follow the right edge slide over the ones that stay
    // (the datum pop-up under "delete row", the two radio buttons into each other).
    SetMinSize(700, 300);
    SetMaxSize(32000, 32000);
    SetFrame(FrameDocument);
    SetHasCloseButton(true);
    SetHasMinimizeButton(true);
    SetHasMaximizeButton(false);
    SetResizable(true);
    SetVisible(true);
}

void Window1::CreateControls()
{
    // The controls must exist before the lines below look up Listbox1 and PopupMenu1 by name;
    // either lookup would fail without them.
    CreateControls0();
    // A main window built after the user closed the last one starts with an empty table; the row
    // count the conversions rely on must say so, or a datum change would visit rows that are gone.
    GeoGrid::npts = Listbox1().ListCount();
    // Such a window also shows the datum it computes with, not the designer's first one. Setting
    // the index raises no Change, so nothing is recalculated.
    if (const int datum = DatumTable::inForce(); datum >= 0)
        PopupMenu1().SetListIndex(datum);
    // Edit > Copy and Ctrl+C put the selected rows on the clipboard as Save Table writes them.
    const std::vector<int>& saved = pointfiles::saveLayout("all").columns;
    // The layout's columns are ints while the listbox takes 64-bit column numbers, so they are
    // copied into a new vector of that type.
    Listbox1().SetCopyColumns(std::vector<std::int64_t>(saved.begin(), saved.end()));
}

void Window1::CreateControls0()
{
    using namespace platform;

    auto& tabPanel = AddControl<TabPanel>("TabPanel1");
    DesignPlace(tabPanel, 20, 14, 776, 661, true, true, true, true, 1);
    // The page constants passed to AddControl below, PageTable 0, PageParsedFile 1 and PageZoneMap
    // 2, match the order of these three AppendPage calls, so reordering the pages means changing
    // the enum too.
    tabPanel.AppendPage("Table");
    tabPanel.AppendPage("Parsed File");
    tabPanel.AppendPage("Zone Map");
    // The window opens on the Table page.
    tabPanel.SetValue(PageTable);

    auto& listbox1 = AddControl<Listbox>("Listbox1", &tabPanel, PageTable);
    DesignPlace(listbox1, 34, 75, 748, 551, true, true, true, true, 0);
    listbox1.SetColumnCount(PointRow::ColumnCount);
    listbox1.SetHasHeading(true);
    // The six names fill an array sized by PointRow::ColumnCount, so the list and that count must
    // change together.
    const char* headings[PointRow::ColumnCount] = {"No", "Longitude", "Latitude", "Zone", "Easting", "Northing"};
    for (std::int64_t column = 0; column < PointRow::ColumnCount; ++column)
        listbox1.Heading(column, headings[column]);
    listbox1.ColumnWidths("");
    listbox1.SetSelectionType(Listbox::SelectionMultiple);
    listbox1.SetScrollBarVertical(true);
    listbox1.SetAutoHideScrollbars(false);
    listbox1.SetScrollBarHorizontal(false);
    listbox1.SetColumnsResizable(false);
    listbox1.SetGridLinesVertical(Listbox::GridLinesThin);
    listbox1.SetGridLinesHorizontal(Listbox::GridLinesDefault);
    // Events reach the Window1 members through lambdas that capture this. The bool-returning ones,
    // paint and key-down here, pass their member's result back to the control.
    listbox1.Open = [this](Listbox& l) { Listbox1_Open(l); };
    listbox1.CellBackgroundPaint = [this](Listbox& l, Graphics& g, std::int64_t r, std::int64_t c) {
        return Listbox1_CellBackgroundPaint(l, g, r, c);
    };
    listbox1.CellTextChange = [this](Listbox& l, std::int64_t r, std::int64_t c) { Listbox1_CellTextChange(l, r, c); };
    listbox1.CellKeyDown = [this](Listbox& l, std::int64_t r, std::int64_t c, const std::string& key) {
        return Listbox1_CellKeyDown(l, r, c, key);
    };

    auto& canvas = AddControl<Canvas>("Canvas1", &tabPanel, PageZoneMap);
    DesignPlace(canvas, 27, 52, 763, 616, true, true, true, true, 0);
    canvas.Paint = [this](Canvas& c, Graphics& g) { Canvas1_Paint(c, g); };
    // The wheel handler gets the pointer position and both deltas, and its bool result goes back
    // to the canvas.
    canvas.MouseWheel = [this](Canvas& c, int x, int y, int dx, int dy) { return Canvas1_MouseWheel(c, x, y, dx, dy); };

    // Both scroll bars take the canvas as their parent instead of a tab page.
    auto& scrollY = AddControl<ScrollBar>("ScrollBarY", &canvas);
    DesignPlace(scrollY, 775, 52, 16, 601, false, true, true, true, 0);
    designMapScrollBar(scrollY, true);
    scrollY.ValueChanged = [this](ScrollBar& s) { ScrollBarY_ValueChanged(s); };

    // The name is "ScrollBarx" with a lowercase x, and the accessor ScrollBarx looks it up by that
    // exact string.
    auto& scrollX = AddControl<ScrollBar>("ScrollBarx", &canvas);
    DesignPlace(scrollX, 27, 652, 747, 16, true, false, true, true, 1);
    designMapScrollBar(scrollX, false);
    scrollX.ValueChanged = [this](ScrollBar& s) { ScrollBarx_ValueChanged(s); };

    // PushButton1 is "add row" and PushButton2 is "delete row"; the control names, not the
    // captions, tie them to their accessors and Action members.
    auto& addRow = AddControl<PushButton>("PushButton1", &tabPanel, PageTable);
    DesignPlace(addRow, 34, 644, 88, 20, true, false, false, true, 1);
    addRow.SetCaption("add row");
    addRow.SetHelpTag("Add a new row of data (or you can press Return while editing an existing row)");
    addRow.Action = [this](PushButton& b) { PushButton1_Action(b); };

    auto& deleteRow = AddControl<PushButton>("PushButton2", &tabPanel, PageTable);
    DesignPlace(deleteRow, 691, 644, 91, 20, false, false, true, true, 2);
    deleteRow.SetCaption("delete row");
    deleteRow.SetHelpTag(
        "Delete the selected row(s) of data in the list box, above. This is not undoable!");
    deleteRow.Action = [this](PushButton& b) { PushButton2_Action(b); };

    auto& datum = AddControl<PopupMenu>("PopupMenu1", &tabPanel, PageTable);
    DesignPlace(datum, 373, 643, 176, 20, false, false, false, true, 3);
    // Filled in DatumTable::entries order, the same order the Select Datum dialog uses, so a list
    // index names one datum in both windows.
    for (const auto& entry : DatumTable::entries)
        datum.AddRow(entry.name);
    // CreateControls replaces this starting index when DatumTable::inForce reports a datum of 0 or
    // more.
    datum.SetListIndex(0);
    datum.SetHelpTag("The datum the data were entered in. If you made a mistake on entry, you can choose a new "
                     "datum here and the values will be recalculated.");
    datum.Change = [this](PopupMenu& p) { PopupMenu1_Change(p); };

    // RadioButton2 is "entered UTM" and RadioButton1 is "entered Geographic". Geographic entry
    // starts selected and UTM unselected.
    auto& enteredUtm = AddControl<RadioButton>("RadioButton2", &tabPanel, PageTable);
    DesignPlace(enteredUtm, 529, 49, 108, 20, false, true, true, false, 5);
    enteredUtm.SetCaption("entered UTM");
    enteredUtm.SetValue(false);

    auto& enteredGeographic = AddControl<RadioButton>("RadioButton1", &tabPanel, PageTable);
    DesignPlace(enteredGeographic, 207, 49, 149, 20, false, true, false, false, 4);
    enteredGeographic.SetCaption("entered Geographic");
    enteredGeographic.SetValue(true);

    auto& datumLabel = AddControl<Label>("Label1", &tabPanel, PageTable);
    DesignPlace(datumLabel, 267, 643, 100, 20, false, false, false, true, 6);
    datumLabel.SetText("entered datum:");
    datumLabel.SetMultiLine(false);
    datumLabel.SetTextAlign(Label::AlignLeft);

    auto& listbox2 = AddControl<Listbox>("Listbox2", &tabPanel, PageParsedFile);
    DesignPlace(listbox2, 20, 52, 776, 623, true, true, true, true, 0);
    listbox2.SetColumnCount(6);
    listbox2.SetHasHeading(true);
    // Only column 0 gets a heading here, "Row", and Listbox2_Open turns that column into
    // checkboxes.
    listbox2.Heading(0, "Row");
    listbox2.ColumnWidths("60,80,80,80,80,80,80");
    listbox2.SetSelectionType(Listbox::SelectionSingle);
    listbox2.SetScrollBarVertical(true);
    listbox2.SetScrollBarHorizontal(true);
    listbox2.SetAutoHideScrollbars(true);
    listbox2.SetColumnsResizable(true);
    listbox2.SetGridLinesVertical(Listbox::GridLinesThin);
    listbox2.SetGridLinesHorizontal(Listbox::GridLinesDefault);
    listbox2.CellBackgroundPaint = [this](Listbox& l, Graphics& g, std::int64_t r, std::int64_t c) {
        return Listbox2_CellBackgroundPaint(l, g, r, c);
    };
    listbox2.Open = [this](Listbox& l) { Listbox2_Open(l); };
}

void Window1::AddMenuHandlers()
{
    // Each command's bool result is returned to the platform, which tells it whether the command
    // was handled. The strings are the item names on the application's bar.
    AddMenuHandler("FileOpen", [this] { return FileOpen_Action(); });
    AddMenuHandler("FileNew", [this] { return FileNew_Action(); });
    AddMenuHandler("FileSaveTable", [this] { return FileSaveTable_Action(); });
    AddMenuHandler("FileSaveUTM", [this] { return FileSaveUTM_Action(); });
    AddMenuHandler("FileSaveLongLatitude", [this] { return FileSaveLongLatitude_Action(); });
    AddMenuHandler("UTMZoneFixed", [this] { return UTMZoneFixed_Action(); });
    AddMenuHandler("UTMZoneVariable", [this] { return UTMZoneVariable_Action(); });
    AddMenuHandler("FileImportDataTable", [this] { return FileImportDataTable_Action(); });
}

// --- Controls ----------------------------------------------------------------------------------

platform::TabPanel& Window1::TabPanel1() const { return ControlByName<platform::TabPanel>("TabPanel1"); }
platform::Listbox& Window1::Listbox1() const { return ControlByName<platform::Listbox>("Listbox1"); }
platform::Canvas& Window1::Canvas1() const { return ControlByName<platform::Canvas>("Canvas1"); }
platform::ScrollBar& Window1::ScrollBarY() const { return ControlByName<platform::ScrollBar>("ScrollBarY"); }
platform::ScrollBar& Window1::ScrollBarx() const { return ControlByName<platform::ScrollBar>("ScrollBarx"); }
platform::PushButton& Window1::PushButton1() const { return ControlByName<platform::PushButton>("PushButton1"); }
platform::PushButton& Window1::PushButton2() const { return ControlByName<platform::PushButton>("PushButton2"); }
platform::PopupMenu& Window1::PopupMenu1() const { return ControlByName<platform::PopupMenu>("PopupMenu1"); }
platform::RadioButton& Window1::RadioButton2() const { return ControlByName<platform::RadioButton>("RadioButton2"); }
platform::RadioButton& Window1::RadioButton1() const { return ControlByName<platform::RadioButton>("RadioButton1"); }
platform::Label& Window1::Label1() const { return ControlByName<platform::Label>("Label1"); }
platform::Listbox& Window1::Listbox2() const { return ControlByName<platform::Listbox>("Listbox2"); }

// --- The parsed-file table ---------------------------------------------------------------------

bool Window1::Listbox2_CellBackgroundPaint(platform::Listbox&, platform::Graphics& g, std::int64_t row, std::int64_t)
{
    // PaintRowStripe gets the row number and both colours: FileRowStripe, the constant the header
    // shares with the import grid, and white.
    platform::PaintRowStripe(g, row, FileRowStripe, 0xFFFFFF);
    return false;
}

// The checkbox type is set when the table opens, on column 0 only.
void Window1::Listbox2_Open(platform::Listbox& listbox) { listbox.ColumnType(0, platform::Listbox::TypeCheckbox); }

// --- Menu items --------------------------------------------------------------------------------

template <class Item>
Item& Window1::menuItem(const char* name) const
{
    // The bar is the application's (MenuBar1), which holds every name asked for here.
    auto* item = MenuBar() ? dynamic_cast<Item*>(MenuBar()->Lookup(name)) : nullptr;
    // A missing name, a missing bar, or an item of another kind stops the program: the name goes
    // to standard error and abort runs, so no reference to nothing is ever returned.
    if (!item) {
        std::cerr << "Window1: no menu item " << name << " of the expected kind\n";
        std::abort();
    }
    return *item;
}

// The default template argument makes these plain MenuItem lookups. The About and Quit items ask
// for their own kinds, so if the bar's item of that name is of another kind, menuItem aborts.
platform::MenuItem& Window1::WindowMenu() const { return menuItem("WindowMenu"); }
platform::AppleMenuItem& Window1::WindowAbout() const { return menuItem<platform::AppleMenuItem>("WindowAbout"); }
platform::MenuItem& Window1::WindowUTMZones() const { return menuItem("WindowUTMZones"); }
platform::MenuItem& Window1::WindowDataTable() const { return menuItem("WindowDataTable"); }
platform::MenuItem& Window1::UTMZoneMenu() const { return menuItem("UTMZoneMenu"); }
platform::MenuItem& Window1::UTMZoneVariable() const { return menuItem("UTMZoneVariable"); }
platform::MenuItem& Window1::UTMZoneFixed() const { return menuItem("UTMZoneFixed"); }
platform::MenuItem& Window1::EditMenu() const { return menuItem("EditMenu"); }
platform::MenuItem& Window1::EditSelectAll() const { return menuItem("EditSelectAll"); }
platform::MenuItem& Window1::UntitledMenu0() const { return menuItem("UntitledMenu0"); }
platform::MenuItem& Window1::EditClear() const { return menuItem("EditClear"); }
platform::MenuItem& Window1::EditPaste() const { return menuItem("EditPaste"); }
platform::MenuItem& Window1::EditCopy() const { return menuItem("EditCopy"); }
platform::MenuItem& Window1::EditCut() const { return menuItem("EditCut"); }
platform::MenuItem& Window1::UntitledMenu1() const { return menuItem("UntitledMenu1"); }
platform::MenuItem& Window1::EditUndo() const { return menuItem("EditUndo"); }
platform::MenuItem& Window1::FileMenu() const { return menuItem("FileMenu"); }
platform::QuitMenuItem& Window1::FileQuit() const { return menuItem<platform::QuitMenuItem>("FileQuit"); }
platform::MenuItem& Window1::UntitledSeparator() const { return menuItem("UntitledSeparator"); }
platform::MenuItem& Window1::FileSaveLongLatitude() const { return menuItem("FileSaveLongLatitude"); }
platform::MenuItem& Window1::FileSaveUTM() const { return menuItem("FileSaveUTM"); }
platform::MenuItem& Window1::FileSaveTable() const { return menuItem("FileSaveTable"); }
platform::MenuItem& Window1::UntitledSeparator0() const { return menuItem("UntitledSeparator0"); }
platform::MenuItem& Window1::FileImportDataTable() const { return menuItem("FileImportDataTable"); }
platform::MenuItem& Window1::FileOpen() const { return menuItem("FileOpen"); }
platform::MenuItem& Window1::FileNew() const { return menuItem("FileNew"); }
