#pragma once
// The main window: a tab panel with three pages. "Table" (page 0) holds the data table Listbox1,
// where typed points convert at once, with the entry-mode radio buttons, "add row", "delete row"
// and the datum pop-up; "Parsed File" (page 1) holds Listbox2, the table an import fills; "Zone Map"
// (page 2) holds the canvas with the zone picture and its two scroll bars.
//
// Layers: the window and its commands (this class; the commands live in pointfiles/, zonemodes/
// and import/, which include none of each other) read and write the tables' text cells and
// convert them only through the point library (points/) on the GeoGrid module (geodesy/), which
// also keeps the program-wide state: ellipsoid, zone record, fixed-zone flag and row count.
// Everything reaches the screen, the files and the user through platform/.

#include "platform/Controls.h"
#include "platform/Graphics.h"
#include "platform/Listbox.h"
#include "platform/Menu.h"
#include "platform/Window.h"

#include <array>
#include <cstdint>
#include <string>

class Window1 : public platform::Window {
public:
    // The open main window, or a new one built from its designer values.
    static Window1& instance();

    // The pages of TabPanel1.
    enum Page { PageTable = 0, PageParsedFile = 1, PageZoneMap = 2 };

    // The even rows' stripe of the tables that show a file's lines, the parsed-file table and the
    // import grid (odd rows are white).
    static constexpr platform::Color FileRowStripe = 0xF3F6FA;

    // Fields.
    std::int64_t Xscroll = 0; // nothing reads or writes it: the map keeps its offset in shiftX
    std::int64_t Yscroll = 0; // nothing reads or writes it: the map keeps its offset in shiftY
    std::int64_t shiftX = 0;  // offset of the zone picture in the canvas, pixels, 0 or negative
    std::int64_t shiftY = 0;
    // Columns of the coordinate block in the parsed-file table, by PointRow::BlockElement; element 0
    // unused.
    std::array<std::int64_t, 6> locColumns{};
    // Row 0 of the parsed-file table holds the imported file's header line.
    bool hasHeaderLine = false;

    // Construction steps.
    void Layout() override;
    void CreateControls() override;
    void CreateControls0();
    void AddMenuHandlers() override;

    // Controls.
    platform::TabPanel& TabPanel1() const;
    platform::Listbox& Listbox1() const;
    platform::Canvas& Canvas1() const;
    platform::ScrollBar& ScrollBarY() const;
    platform::ScrollBar& ScrollBarx() const;
    platform::PushButton& PushButton1() const;
    platform::PushButton& PushButton2() const;
    platform::PopupMenu& PopupMenu1() const;
    platform::RadioButton& RadioButton2() const;
    platform::RadioButton& RadioButton1() const;
    platform::Label& Label1() const;
    platform::Listbox& Listbox2() const;

    // Control events.
    void Listbox1_Open(platform::Listbox& listbox);
    bool Listbox1_CellBackgroundPaint(platform::Listbox& listbox, platform::Graphics& g, std::int64_t row,
                                      std::int64_t column);
    void Listbox1_CellTextChange(platform::Listbox& listbox, std::int64_t row, std::int64_t column);
    bool Listbox1_CellKeyDown(platform::Listbox& listbox, std::int64_t row, std::int64_t column,
                              const std::string& key);
    void Canvas1_Paint(platform::Canvas& canvas, platform::Graphics& g);
    bool Canvas1_MouseWheel(platform::Canvas& canvas, int x, int y, int deltaX, int deltaY);
    void ScrollBarY_ValueChanged(platform::ScrollBar& scrollBar);
    void ScrollBarx_ValueChanged(platform::ScrollBar& scrollBar);
    void PushButton1_Action(platform::PushButton& button);
    void PushButton2_Action(platform::PushButton& button);
    void PopupMenu1_Change(platform::PopupMenu& popup);
    bool Listbox2_CellBackgroundPaint(platform::Listbox& listbox, platform::Graphics& g, std::int64_t row,
                                      std::int64_t column);
    void Listbox2_Open(platform::Listbox& listbox);

    // Menu items of the window's bar, found by name.
    platform::MenuItem& WindowMenu() const;
    platform::AppleMenuItem& WindowAbout() const;
    platform::MenuItem& WindowUTMZones() const;
    platform::MenuItem& WindowDataTable() const;
    platform::MenuItem& UTMZoneMenu() const;
    platform::MenuItem& UTMZoneVariable() const;
    platform::MenuItem& UTMZoneFixed() const;
    platform::MenuItem& EditMenu() const;
    platform::MenuItem& EditSelectAll() const;
    platform::MenuItem& UntitledMenu0() const;
    platform::MenuItem& EditClear() const;
    platform::MenuItem& EditPaste() const;
    platform::MenuItem& EditCopy() const;
    platform::MenuItem& EditCut() const;
    platform::MenuItem& UntitledMenu1() const;
    platform::MenuItem& EditUndo() const;
    platform::MenuItem& FileMenu() const;
    platform::QuitMenuItem& FileQuit() const;
    platform::MenuItem& UntitledSeparator() const;
    platform::MenuItem& FileSaveLongLatitude() const;
    platform::MenuItem& FileSaveUTM() const;
    platform::MenuItem& FileSaveTable() const;
    platform::MenuItem& UntitledSeparator0() const;
    platform::MenuItem& FileImportDataTable() const;
    platform::MenuItem& FileOpen() const;
    platform::MenuItem& FileNew() const;

    // Commands; each returns true when it handled the command.
    bool FileOpen_Action();
    bool FileNew_Action();
    bool FileSaveTable_Action();
    bool FileSaveUTM_Action();
    bool FileSaveLongLatitude_Action();
    bool UTMZoneFixed_Action();
    bool UTMZoneVariable_Action();
    bool FileImportDataTable_Action();

    // Asks where to save and writes the shown table; kind "all", "UTM" or "LL".
    void writeTextFile(const std::string& kind);

    // "add row" and Return: a checked row numbered with the new row count, its first input cell
    // open for typing.
    void appendRow(platform::Listbox& listbox);

private:
    template <class Item = platform::MenuItem>
    Item& menuItem(const char* name) const;
};
