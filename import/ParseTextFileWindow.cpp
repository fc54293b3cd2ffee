/*
 * The Parse Text File window shows a file the program did not recognise as a grid and lets the
 * user say where its coordinates are. ParseTextFile reads the file once, scans it with ColumnFile
 * and fills the column pop-ups. It then fills Listbox1 with one checked, numbered row per record,
 * and stores each record's line and field facts in gridRows. Okay reads the user's choices into
 * Settings and rebuilds the main window's Listbox2 through a RowBuilder: setUpTable, then
 * limitFields, then addRows, then the closing message. ParseTextFile must run before Okay, since
 * nFields, gridRows and the pop-up entries come from it. Both builds run inside a Listbox batch
 * and catch bad_alloc, emptying what they were filling.
 */
#include "import/ParseTextFileWindow.h"

#include "geodesy/GeoGrid.h"
#include "mainwindow/SharedZone.h"
#include "mainwindow/Window1.h"
#include "platform/Graphics.h"
#include "platform/MsgBox.h"
#include "points/ColumnFile.h"
#include "points/ParsedFileTable.h"
#include "points/PointFile.h"
#include "text/Text.h"
#include "text/Utf16.h"

#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Shown when Okay's table build runs out of memory. The window stays open so that rows can be
// unchecked and Okay pressed again.
constexpr char kOutOfMemoryMessage[] =
    "Memory ran out while the Parsed File table was built; the table is left empty. Leave rows out (clear their "
    "check boxes) or close other programs, then press Okay again.";

// These are indices of PopupMenu1's rows, in the order CreateControls0 adds them.
constexpr int kLocationsGeographic = 0;
constexpr int kLocationsUtm = 1;
// Passed to HeaderType for every grid column, the row-number column included.
constexpr int kHeaderKind = 1;

// One checked row per record of `text`, numbered from 1, showing the record's fields cut at
// `separator`; `rows` learns the line each row starts on and what Okay needs of its fields.
void addRecords(platform::Listbox& grid, std::string_view text, char separator, ColumnFile::GridRows& rows)
{
    // The first grid column holds the row number and check box, so the data columns are one fewer.
    // A grid of 4 columns shows at most 3 fields per record.
    const auto dataColumns = static_cast<std::size_t>(grid.ColumnCount() - 1);
    ColumnFile::Records records(text, separator);
    std::string_view record;
    ColumnFile::Fields fields;
    std::vector<std::string_view> cells;
    std::string number;
    std::int64_t rowNumber = 0;
    // Records is constructed with the same separator, and records.line() gives the file line on
    // which the current record starts.
    while (records.Next(record)) {
        ColumnFile::shownFields(record, separator, dataColumns, fields);
        // Grid row r shows record r + 1. gridRows receives one entry per record in the same order,
        // which is why the other functions here ask it for row + 1.
        number = platform::Str(++rowNumber);
        rows.add(records.line(), fields);
        // `cells` and `number` are reused for every record; `number` is only overwritten after
        // AddRow has used the view of it.
        cells.assign(1, number);
        cells.insert(cells.end(), fields.shown.begin(), fields.shown.end());
        grid.AddRow(cells);
        // Every row starts checked; limitFields and addRows pass over rows the user unchecks.
        grid.SetCellState(grid.ListCount() - 1, 0, platform::Listbox::Checked);
    }
}

// Empties the parsed-file table and gives it the columns, headings and widths of `rows`' layout;
// the main window's locColumns follow the block.
void setUpTable(Window1& main, const ParsedFileTable::RowBuilder& rows, ParsedFileTable::LocationKind kind)
{
    platform::Listbox& table = main.Listbox2();
    table.DeleteAllRows();
    table.SetColumnCount(rows.columnCount());
    const ParsedFileTable::Layout& layout = rows.tableLayout();
    // Column 0's heading is left as it is; every other heading is blanked before the block's
    // headings are written.
    for (std::int64_t column = 1; column < rows.columnCount(); ++column)
        table.Heading(column, "");
    const auto& headings = ParsedFileTable::blockHeadings(kind);
    for (std::size_t offset = 0; offset < headings.size(); ++offset)
        table.Heading(layout.blockStart + static_cast<std::int64_t>(offset), headings[offset]);
    // Set together with the headings, so that locColumns names the columns this table was just
    // given.
    main.locColumns = ParsedFileTable::locColumns(layout, kind);
    table.ColumnWidths(ColumnFile::columnWidths(rows.columnCount()));
}

// The most fields a data row may show before its columns count as shifted: the header line's, or
// the count of most checked rows from `first` on.
void limitFields(const platform::Listbox& grid, const ColumnFile::GridRows& gridRows,
                 const ParsedFileTable::Settings& settings, bool headerRow, ParsedFileTable::RowBuilder& rows)
{
    ParsedFileTable::FieldLimit limit(settings);
    // The header record is grid row 0, whose gridRows entry is 1.
    if (headerRow)
        limit.header(gridRows.fieldCount(1));
    // When the header fixes the limit, the data rows are not consulted.
    if (!limit.fromHeader()) {
        for (std::int64_t row = settings.first; row < grid.ListCount(); ++row)
            if (grid.CellState(row, 0) == platform::Listbox::Checked)
                limit.row(gridRows.fieldCount(row + 1));
    }
    // The RowBuilder also learns whether the limit came from the header.
    rows.limitFields(limit.limit(), limit.fromHeader());
}

// Appends the header row (from grid row 0) when asked, then every checked grid row from `first` on
// that has both coordinates, converted and numbered on from the header row. A checked row without
// them is left out, and `rows` told its line in the file (`gridRows`) for the closing message, as
// it is of every checked row with a quote that is text.
void addRows(platform::Listbox& table, const platform::Listbox& grid, ParsedFileTable::RowBuilder& rows,
             std::int64_t first, bool headerRow, const ColumnFile::GridRows& gridRows)
{
    const std::int64_t gridColumns = grid.ColumnCount();
    // One buffer covers every grid column, the row-number column included, and is refilled for
    // each row read.
    std::vector<std::string> gridRow(static_cast<std::size_t>(gridColumns));
    const auto readGridRow = [&](std::int64_t row) {
        for (std::int64_t column = 0; column < gridColumns; ++column)
            gridRow[static_cast<std::size_t>(column)] = grid.Cell(row, column);
    };
    // Starting at -1 makes the first ++number 0. The header row, when there is one, becomes table
    // row 0 and the data rows follow from 1; without a header the data rows start at 0.
    std::int64_t number = -1;
    if (headerRow) {
        // The header always comes from grid row 0, whatever `first` is.
        readGridRow(0);
        table.AddRow(rows.headerRow(gridRow));
        table.SetCellState(++number, 0, platform::Listbox::Checked);
    }
    // A rejected zone in a zone column is told once, not once per row.
    const GeoGrid::OneMessageEach oneMessageEach;
    // `first` is a grid row index, and rows before it are never read as data.
    for (std::int64_t row = first; row < grid.ListCount(); ++row) {
        if (grid.CellState(row, 0) != platform::Listbox::Checked)
            continue;
        readGridRow(row);
        // This is checked before the coordinates, so a row that is then left out is still reported
        // for its quote.
        if (gridRows.quoteAsText(row + 1))
            rows.quoteAsText(gridRows.lineOf(row + 1));
        if (!rows.hasCoordinates(gridRow)) {
            // The row is given by its line in the file rather than its grid row, since records may
            // span lines.
            rows.leftOut(gridRow, gridRows.lineOf(row + 1));
            continue;
        }
        // The data row gets its table row number and its field count in the file.
        table.AddRow(rows.dataRow(gridRow, ++number, gridRows.fieldCount(row + 1)));
        table.SetCellState(number, 0, platform::Listbox::Checked);
    }
}

} // namespace

ParseTextFileWindow& ParseTextFileWindow::instance()
{
    // The window is a single program-wide instance, which FileImportDataTable_Action fills, shows
    // or closes.
    return platform::ImplicitInstance<ParseTextFileWindow>("ParseTextFileWindow.ParseTextFileWindow");
}

void ParseTextFileWindow::Layout()
{
    SetTitle("Parse Text File");
    SetSize(616, 395);
    SetMinSize(64, 64);
    SetMaxSize(32000, 32000);
    SetFrame(FrameMovableModal);
    SetHasCloseButton(true);
    SetResizable(true);
    SetHasMinimizeButton(true);
    SetHasMaximizeButton(false);
    SetVisible(true);
}

void ParseTextFileWindow::CreateControls()
{
    CreateControls0();
    // Assigned after the controls exist, because Event_Open reaches TextField1.
    Open = [this](platform::Window&) { Event_Open(); };
}

void ParseTextFileWindow::CreateControls0()
{
    using namespace platform;

    auto& explanation = AddControl<Label>("Label1");
    DesignPlace(explanation, 20, 14, 576, 21, true, true, true, false, 12);
    explanation.SetText(
        "The program does not recognize the format of this text file, which has been parsed into rows and columns.");
    explanation.SetMultiLine(true);
    // The designer's size 11 is its small text, two points under its ordinary 13: the explanation
    // fits its one line only that small.
    explanation.SetSmallText(true);

    auto& okay = AddControl<PushButton>("PushButton1");
    DesignPlace(okay, 516, 355, 80, 20, false, false, true, true, 7);
    okay.SetCaption("Okay");
    okay.SetDefault(true);
    okay.Action = [this](PushButton& b) { PushButton1_Action(b); };

    auto& cancel = AddControl<PushButton>("PushButton2");
    DesignPlace(cancel, 20, 355, 80, 20, true, false, false, true, 8);
    cancel.SetCaption("Cancel");
    cancel.SetCancel(true);
    cancel.Action = [this](PushButton& b) { PushButton2_Action(b); };

    auto& grid = AddControl<Listbox>("Listbox1");
    DesignPlace(grid, 19, 40, 576, 173, true, true, true, true, 5);
    // These seven columns are only the designed layout: ParseTextFile resets the count to nFields
    // and every width to 80.
    grid.SetColumnCount(7);
    grid.SetHasHeading(true);
    grid.Heading(0, "Row #");
    grid.ColumnWidths("60,80,80,80,80,80,80");
    // Multiple selection lets the user mark several rows; whether a row is imported depends only
    // on its check box in column 0.
    grid.SetSelectionType(Listbox::SelectionMultiple);
    grid.SetGridLinesVertical(Listbox::GridLinesThin);
    grid.SetGridLinesHorizontal(Listbox::GridLinesDefault);
    grid.SetScrollBarHorizontal(true);
    grid.SetScrollBarVertical(true);
    grid.SetAutoHideScrollbars(true);
    grid.SetColumnsResizable(true);
    grid.CellBackgroundPaint = [this](Listbox& l, Graphics& g, std::int64_t r, std::int64_t c) {
        return Listbox1_CellBackgroundPaint(l, g, r, c);
    };
    grid.Open = [this](Listbox& l) { Listbox1_Open(l); };

    auto& firstRowCaption = AddControl<Label>("Label3");
    DesignPlace(firstRowCaption, 385, 226, 126, 20, false, false, true, true, 10);
    firstRowCaption.SetText("First row with data:");

    auto& firstRow = AddControl<TextField>("TextField1");
    DesignPlace(firstRow, 516, 225, 80, 22, false, false, true, true, 4);
    // "2" is the default text of the first row with data.
    firstRow.SetText("2");

    auto& assign = AddControl<GroupBox>("GroupBox1");
    DesignPlace(assign, 20, 258, 575, 85, true, false, true, true, 6);
    assign.SetCaption("Assign Columns");
    assign.SetBold(true);

    // PopupMenu3 picks the latitude or northing column and PopupMenu2 the longitude or easting
    // one. ParseTextFile adds the column numbers to both.
    auto& latitudeColumn = AddControl<PopupMenu>("PopupMenu3", &assign);
    DesignPlace(latitudeColumn, 147, 309, 80, 20, true, true, false, false, 1);
    latitudeColumn.SetListIndex(0);

    auto& longitudeColumn = AddControl<PopupMenu>("PopupMenu2", &assign);
    DesignPlace(longitudeColumn, 147, 281, 80, 20, true, true, false, false, 0);
    longitudeColumn.SetListIndex(0);

    auto& latitudeCaption = AddControl<Label>("Label5", &assign);
    DesignPlace(latitudeCaption, 28, 309, 107, 20, true, true, false, false, 14);
    latitudeCaption.SetText("Latitude:");

    auto& longitudeCaption = AddControl<Label>("Label4", &assign);
    DesignPlace(longitudeCaption, 28, 281, 113, 20, true, true, false, false, 15);
    longitudeCaption.SetText("Longitude:");

    // The zone pop-up, its caption, the typed-zone field and "or" stay hidden until
    // PopupMenu1_Change selects UTM.
    auto& zoneColumn = AddControl<PopupMenu>("PopupMenu7", &assign);
    DesignPlace(zoneColumn, 334, 281, 80, 20, true, true, false, false, 4);
    zoneColumn.SetListIndex(0);
    zoneColumn.SetVisible(false);

    auto& zoneCaption = AddControl<Label>("Label9", &assign);
    DesignPlace(zoneCaption, 259, 281, 70, 20, true, true, false, false, 17);
    zoneCaption.SetText("UTM Zone:");
    zoneCaption.SetVisible(false);

    auto& typedZone = AddControl<TextField>("TextField2", &assign);
    DesignPlace(typedZone, 460, 281, 115, 22, true, false, false, true, 18);
    typedZone.SetCueText("enter UTM zone");
    typedZone.SetVisible(false);

    auto& orCaption = AddControl<Label>("Label11", &assign);
    DesignPlace(orCaption, 426, 282, 22, 20, true, true, false, false, 19);
    orCaption.SetText("or");
    orCaption.SetTextAlign(Label::AlignCenter);
    orCaption.SetVisible(false);

    auto& locations = AddControl<PopupMenu>("PopupMenu1");
    // Wider than designed, so that "Latitude & Longitude" shows whole; it still ends well left of
    // the first-row caption.
    DesignPlace(locations, 160, 225, 190, 20, true, false, false, true, 13);
    // The order of these rows has to match kLocationsGeographic (0) and kLocationsUtm (1).
    locations.AddRow("Latitude & Longitude");
    locations.AddRow("UTM");
    locations.SetListIndex(kLocationsGeographic);
    locations.Change = [this](PopupMenu& p) { PopupMenu1_Change(p); };

    auto& locationsCaption = AddControl<Label>("Label10");
    DesignPlace(locationsCaption, 20, 227, 124, 20, true, false, false, true, 14);
    locationsCaption.SetText("Locations in this file are");
    locationsCaption.SetSmallText(true);
}

// --- Controls ----------------------------------------------------------------------------------

platform::Label& ParseTextFileWindow::Label1() const { return ControlByName<platform::Label>("Label1"); }
platform::PushButton& ParseTextFileWindow::PushButton1() const { return ControlByName<platform::PushButton>("PushButton1"); }
platform::PushButton& ParseTextFileWindow::PushButton2() const { return ControlByName<platform::PushButton>("PushButton2"); }
platform::Listbox& ParseTextFileWindow::Listbox1() const { return ControlByName<platform::Listbox>("Listbox1"); }
platform::Label& ParseTextFileWindow::Label3() const { return ControlByName<platform::Label>("Label3"); }
platform::TextField& ParseTextFileWindow::TextField1() const { return ControlByName<platform::TextField>("TextField1"); }
platform::GroupBox& ParseTextFileWindow::GroupBox1() const { return ControlByName<platform::GroupBox>("GroupBox1"); }
platform::PopupMenu& ParseTextFileWindow::PopupMenu3() const { return ControlByName<platform::PopupMenu>("PopupMenu3"); }
platform::PopupMenu& ParseTextFileWindow::PopupMenu2() const { return ControlByName<platform::PopupMenu>("PopupMenu2"); }
platform::Label& ParseTextFileWindow::Label5() const { return ControlByName<platform::Label>("Label5"); }
platform::Label& ParseTextFileWindow::Label4() const { return ControlByName<platform::Label>("Label4"); }
platform::PopupMenu& ParseTextFileWindow::PopupMenu7() const { return ControlByName<platform::PopupMenu>("PopupMenu7"); }
platform::Label& ParseTextFileWindow::Label9() const { return ControlByName<platform::Label>("Label9"); }
platform::TextField& ParseTextFileWindow::TextField2() const { return ControlByName<platform::TextField>("TextField2"); }
platform::Label& ParseTextFileWindow::Label11() const { return ControlByName<platform::Label>("Label11"); }
platform::PopupMenu& ParseTextFileWindow::PopupMenu1() const { return ControlByName<platform::PopupMenu>("PopupMenu1"); }
platform::Label& ParseTextFileWindow::Label10() const { return ControlByName<platform::Label>("Label10"); }

// --- Events ------------------------------------------------------------------------------------

bool ParseTextFileWindow::Listbox1_CellBackgroundPaint(platform::Listbox&, platform::Graphics& g, std::int64_t row,
                                                       std::int64_t)
{
    // Rows are striped with the main window's file-row colour, which alternates with 0xFFFFFF.
    platform::PaintRowStripe(g, row, Window1::FileRowStripe, 0xFFFFFF);
    return false;
}

void ParseTextFileWindow::Listbox1_Open(platform::Listbox& listbox)
{
    // Column 0 becomes the check-box column whose cell states addRecords sets and the Okay path
    // reads.
    listbox.ColumnType(0, platform::Listbox::TypeCheckbox);
}

void ParseTextFileWindow::PopupMenu1_Change(platform::PopupMenu& popup)
{
    const int kind = popup.ListIndex();
    // Any other index, such as -1 when nothing is selected, leaves the controls as they are.
    if (kind != kLocationsGeographic && kind != kLocationsUtm)
        return;
    const bool utm = kind == kLocationsUtm;
    Label4().SetText(utm ? "Eastings" : "Longitude");
    Label5().SetText(utm ? "Northings" : "Latitude");
    Label9().SetVisible(utm);
    // Label9's text is only rewritten when it is being shown.
    if (utm)
        Label9().SetText("UTM Zone");
    Label11().SetVisible(utm);
    PopupMenu7().SetVisible(utm);
    TextField2().SetVisible(utm);
}

// Selecting the text lets a typed number replace the default first row straight away.
void ParseTextFileWindow::Event_Open() { TextField1().SelectAll(); }

// Cancel closes the window without touching the main window's table.
void ParseTextFileWindow::PushButton2_Action(platform::PushButton&) { Close(); }

// --- Parsing -----------------------------------------------------------------------------------

bool ParseTextFileWindow::ParseTextFile(const platform::FolderItem& file)
{
    std::string error;
    const std::unique_ptr<platform::TextInputStream> input = platform::TextInputStream::Open(file, error);
    if (!input) {
        platform::MsgBox(pointfiles::readFailedMessage(file.NativePath(), error));
        // Returning false makes FileImportDataTable_Action close the window without showing it.
        return false;
    }
    // The chosen file is stored in ff before the text is examined.
    ff = file;
    // Both passes go over the one text read; the rows are views into it until the grid copies them.
    const std::string_view text = input->UnreadText();
    // Read as bytes, such a file would show nothing but texts that hold no number.
    if (platform::LooksLikeUtf16WithoutMark(text)) {
        input->Close();
        platform::MsgBox(ColumnFile::utf16WithoutMarkMessage(file.NativePath()));
        return false;
    }
    // The first pass fixes the grid width before any row is added.
    const ColumnFile::Shape shape = ColumnFile::scan(text);
    nFields = ColumnFile::gridColumns(shape);
    // The message comes first, but the grid is still built, showing the first 60 data columns.
    if (ColumnFile::tooManyColumns(shape))
        platform::MsgBox(ColumnFile::kTooManyColumnsMessage);

    auto& grid = Listbox1();
    bool shown = true;
    {
        // Caught inside the batch: its end then updates the view of an empty grid, not of one that
        // memory ran out on halfway.
        const platform::Listbox::Batch batch(grid);
        try {
            grid.SetColumnCount(nFields);
            grid.HeaderType(0, kHeaderKind);
            // "N/A" is the zone pop-up's index 0. The longitude and latitude pop-ups get column
            // numbers only, so their index 0 is column 1.
            PopupMenu7().AddRow("N/A");
            for (std::int64_t column = 1; column < nFields; ++column) {
                grid.HeaderType(column, kHeaderKind);
                const std::string number = platform::Str(column);
                PopupMenu2().AddRow(number);
                PopupMenu3().AddRow(number);
                PopupMenu7().AddRow(number);
            }
            grid.ColumnWidths(ColumnFile::columnWidths(nFields));
            // The separator of the last line that has one cuts every record.
            addRecords(grid, text, shape.separator, gridRows);
        } catch (const std::bad_alloc&) {
            grid.DeleteAllRows();
            // gridRows is reset together with the grid, so the two stay in step.
            gridRows = ColumnFile::GridRows();
            shown = false;
        }
    }
    // The grid's rows are views into the input's text, so the stream is closed only after
    // addRecords has copied them.
    input->Close();
    if (!shown) {
        platform::MsgBox(
            pointfiles::readFailedMessage(file.NativePath(), "Memory ran out before every line was shown"));
        return false;
    }

    // A file laid out "longitude, latitude" imports with no further choice.
    PopupMenu2().SetListIndex(0);
    // With at least two data columns, latitude defaults to column 2: a 3-column grid lists "1" and
    // "2" and selects "2". With a single data column it stays on column 1.
    PopupMenu3().SetListIndex(PopupMenu3().ListCount() >= 2 ? 1 : 0);
    PopupMenu7().SetListIndex(0);
    TextField1().SetFocus();
    TextField1().SelectAll();
    return true;
}

// --- Okay --------------------------------------------------------------------------------------

void ParseTextFileWindow::PushButton1_Action(platform::PushButton&)
{
    using ParsedFileTable::LocationKind;
    // The choices are passed on as the controls' raw texts; readChoices checks them against the
    // grid width and explains any problem.
    ParsedFileTable::Choices choices;
    choices.kind = PopupMenu1().ListIndex() == kLocationsUtm ? LocationKind::Utm : LocationKind::Geographic;
    choices.firstRow = TextField1().Text();
    choices.longitudeColumn = PopupMenu2().Text();
    choices.latitudeColumn = PopupMenu3().Text();
    choices.zoneColumn = PopupMenu7().Text();
    choices.typedZone = TextField2().Text();

    const platform::Listbox& grid = Listbox1();
    const std::int64_t gridColumns = grid.ColumnCount();
    ParsedFileTable::Settings settings;
    std::string problem;
    if (!ParsedFileTable::readChoices(choices, gridColumns, settings, problem)) {
        platform::MsgBox(problem);
        // On a bad choice the window stays open for correction, and the main table is not touched.
        return;
    }

    Window1& main = Window1::instance();
    platform::Listbox& table = main.Listbox2();
    std::string closing;
    bool built = true;
    {
        // Caught inside the batch, as in ParseTextFile: no half-built table is ever shown.
        const platform::Listbox::Batch batch(table);
        try {
            // The builder is given the settings, the grid width and SharedZone::forward().
            ParsedFileTable::RowBuilder rows(settings, gridColumns, SharedZone::forward());
            setUpTable(main, rows, settings.kind);
            // A header line exists only when data start at grid row 1 and the grid has rows; grid
            // row 0 is then the header.
            main.hasHeaderLine = settings.first == 1 && grid.ListCount() > 0;
            limitFields(grid, gridRows, settings, main.hasHeaderLine, rows);
            addRows(table, grid, rows, settings.first, main.hasHeaderLine, gridRows);
            // The closing message is collected inside the batch but shown only after the window
            // has closed.
            closing = rows.closingMessage();
        } catch (const std::bad_alloc&) {
            table.DeleteAllRows();
            // After a failure the table is empty, so it cannot have a header line.
            main.hasHeaderLine = false;
            built = false;
        }
    }
    if (!built) {
        // The window stays, so that the user can leave rows out and try again.
        platform::MsgBox(kOutOfMemoryMessage);
        return;
    }
    // The Parsed File page is shown before the window closes, and the closing message, if any,
    // comes last.
    main.TabPanel1().SetValue(Window1::PageParsedFile);
    Close();
    if (!closing.empty())
        platform::MsgBox(closing);
}
