// File > New, Open, Save Table, Save UTM and Save Long-Latitude.
#include "mainwindow/Window1.h"

#include "geodesy/GeoGrid.h"
#include "mainwindow/DataTable.h"
#include "mainwindow/SelectDatumDialog.h"
#include "mainwindow/SharedZone.h"
#include "platform/FileType.h"
#include "platform/Files.h"
#include "platform/MsgBox.h"
#include "platform/VectorState.h"
#include "pointfiles/UTMZoneDialog.h"
#include "points/ColumnFile.h"
#include "points/PointFile.h"
#include "points/PointRow.h"
#include "text/Text.h"
#include "text/TextLines.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace {

// The choosers' filter: the program's plain-text type, as start-up registered it.
std::string textTypeName()
{
    const auto type = platform::FileType::FindByUTI("public.text");
    return type ? type->Name : "text/plain";
}

void setRowCount(std::int64_t rows) { GeoGrid::npts = rows; }

// What File > Open may change before the file is read and every question answered, as it was:
// put back when the open is abandoned.
class OpenState {
public:
    explicit OpenState(Window1& window)
        : window_(window), datumIndex_(window.PopupMenu1().ListIndex()), a_(GeoGrid::a), b_(GeoGrid::b),
          rows_(GeoGrid::npts), zone_(SharedZone::snapshot())
    {
    }

    void restore() const
    {
        // The pop-up's change recalculates GeoGrid::npts rows: none here, since the rows are as
        // they were. The datum then is exactly the one there was.
        GeoGrid::npts = 0;
        window_.PopupMenu1().SetListIndex(datumIndex_);
        GeoGrid::a = a_;
        GeoGrid::b = b_;
        GeoGrid::npts = rows_;
        SharedZone::restore(zone_);
    }

private:
    Window1& window_;
    int datumIndex_;
    double a_;
    double b_;
    std::int64_t rows_;
    SharedZone::Snapshot zone_;
};

// The rows of a file being opened, kept aside until the file is read and every question
// answered. Each row is its cells Longitude to Northing joined by tabs and ended by a line feed,
// which no cell holds (fields are cut at both), in blocks that go back to the system one by one
// as their rows move into the table: the rows are never held twice over.
class ReadRows {
public:
    // A row, and why it holds no point (0 when it holds one).
    void add(const pointfiles::RowCells& cells, pointfiles::Causes cause)
    {
        const std::string* parts[] = {&cells.geographic.longitude, &cells.geographic.latitude, &cells.utm.zone,
                                      &cells.utm.easting, &cells.utm.northing};
        std::size_t bytes = std::size(parts);
        for (const std::string* part : parts)
            bytes += part->size();
        if (blocks_.empty() || blocks_.back().capacity() - blocks_.back().size() < bytes) {
            blocks_.emplace_back();
            blocks_.back().reserve(std::max(BlockBytes, bytes));
        }
        std::string& block = blocks_.back();
        for (const std::string* part : parts) {
            block += *part;
            block += part == parts[std::size(parts) - 1] ? '\n' : '\t';
        }
        ++count_;
        if (cause != 0) {
            withoutPoint_.add(platform::Str(count_));
            causes_ |= cause;
        }
    }

    std::int64_t count() const { return count_; }
    const pointfiles::RowList& withoutPoint() const { return withoutPoint_; }
    pointfiles::Causes causes() const { return causes_; }

    // Appends the rows to `table`, checked and labelled, giving each block back once it is in.
    void moveInto(platform::Listbox& table)
    {
        std::array<std::string_view, PointRow::ColumnCount> row{};
        std::string label;
        std::int64_t number = 0;
        for (std::string& block : blocks_) {
            std::string_view rest = block;
            while (!rest.empty()) {
                label = pointfiles::paddedLabel(++number);
                row[PointRow::No] = label;
                for (std::size_t column = PointRow::Longitude; column < row.size(); ++column) {
                    const std::size_t end = rest.find(column + 1 < row.size() ? '\t' : '\n');
                    row[column] = rest.substr(0, end);
                    rest.remove_prefix(end + 1);
                }
                table.AddRow(std::span<const std::string_view>(row));
                table.SetCellState(table.ListCount() - 1, PointRow::No, platform::Listbox::Checked);
            }
            std::string().swap(block);
        }
        blocks_.clear();
    }

private:
    static constexpr std::size_t BlockBytes = std::size_t{1} << 20;

    std::vector<std::string> blocks_;
    std::int64_t count_ = 0;
    pointfiles::RowList withoutPoint_;
    pointfiles::Causes causes_ = 0;
};

// Reads every line left in `lines` into `rows`, each converted as `header` says, on the datum in
// force and in the main window's zone, which then holds the zone of the last line converted.
// `zoneInForce` is the zone of UTM lines that carry none, as typed (0 when none was asked).
void readRows(platform::TextLines& lines, const pointfiles::Header& header, std::int64_t zoneInForce, ReadRows& rows)
{
    // A million lines without a valid zone would otherwise bring two million message boxes.
    const GeoGrid::OneMessageEach oncePerFile;
    const PointRow::UtmZone zone = SharedZone::forward();
    std::optional<PointRow::UtmZone> converted;
    std::optional<PointRow::UtmZone> last;
    platform::ClearVectorState();
    pointfiles::RowCells cells;
    pointfiles::Causes cause = 0;
    std::string_view line;
    while (lines.Next(line)) {
        pointfiles::convertLine(header, line, zoneInForce, zone, cells, &converted, &cause);
        if (converted)
            last = converted;
        rows.add(cells, cause);
    }
    if (last)
        SharedZone::remember(*last);
}

// How a cell goes into a line: as it stands, or as ColumnFile::appendField writes it.
using AppendCell = void (*)(std::string& line, std::string_view cell);
void appendAsItStands(std::string& line, std::string_view cell) { line += cell; }

// Writes one line per row of `table`: the cells of `columns` joined by tabs, each put in by
// `appendCell`. With `checkedOnly`, rows whose check box is off are left out; returns how many
// were. Each line written goes through `readBack` too, when there is one, with the cells of its row.
std::int64_t writeRows(platform::TextOutputStream& output, const platform::Listbox& table,
                       const std::vector<int>& columns, bool checkedOnly, pointfiles::UtmReadBack* readBack = nullptr,
                       AppendCell appendCell = appendAsItStands)
{
    using namespace PointRow;
    std::int64_t skipped = 0;
    std::string line;
    for (std::int64_t row = 0; row < table.ListCount(); ++row) {
        if (checkedOnly && table.CellState(row, No) == platform::Listbox::Unchecked) {
            ++skipped;
            continue;
        }
        line.clear();
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (i > 0)
                line += '\t';
            appendCell(line, table.Cell(row, columns[i]));
        }
        output.WriteLine(line);
        if (readBack)
            readBack->add(line, table.Cell(row, Longitude), table.Cell(row, Latitude),
                          [&table, row](Column column) { return table.Cell(row, column); });
    }
    return skipped;
}

} // namespace

bool Window1::FileOpen_Action()
{
    using pointfiles::HeaderKind;

    const std::optional<platform::FolderItem> file = platform::GetOpenFolderItem(textTypeName());
    if (!file)
        return false;
    // Nothing changes until the file is read and every question answered: a file that cannot be
    // read, a cancelled question or memory running out leaves the table, its title, the datum, the
    // entry mode and fixed-zone mode as they were.
    std::string error;
    const std::unique_ptr<platform::TextInputStream> input = platform::TextInputStream::Open(*file, error);
    if (!input) {
        platform::MsgBox(pointfiles::readFailedMessage(file->NativePath(), error));
        return false;
    }

    const OpenState before(*this);
    ReadRows rows;
    pointfiles::Header header;
    try {
        platform::TextLines lines(input->UnreadText());
        std::string_view headerLine;
        lines.Next(headerLine);
        // A comma-separated file holds no point File > Open can read, whatever its header says.
        if (const char separator = pointfiles::otherSeparator(headerLine, input->UnreadText())) {
            platform::MsgBox(pointfiles::otherSeparatorMessage(file->NativePath(), separator));
            return false;
        }
        header = pointfiles::classifyHeader(headerLine);
        if (header.kind == HeaderKind::Unknown) {
            platform::MsgBox(pointfiles::noLayoutMessage(file->NativePath()));
            return false;
        }
        // A datum chosen in the dialog recalculates GeoGrid::npts rows of the table: none, since the
        // table is to be replaced.
        GeoGrid::npts = 0;
        SharedZone::clear();
        SelectDatumDialog::instance().ShowModal();
        GeoGrid::FixedUTMZone = false;
        // The zone dialog's answer, as typed: minus for the south.
        std::int64_t askedZone = 0;
        if (header.kind == HeaderKind::UtmAskZone) {
            UTMZoneDialog::instance().ShowModal();
            askedZone = SharedZone::takeAnswer();
            if (askedZone == 0) {
                before.restore();
                platform::MsgBox("You can't enter UTM data without specifying a zone. Entry is canceled");
                return false;
            }
        }
        readRows(lines, header, askedZone, rows);
        input->Close();
        setRowCount(rows.count());
    } catch (const std::bad_alloc&) {
        rows = ReadRows();
        input->Close();
        before.restore();
        platform::MsgBox(pointfiles::openOutOfMemoryMessage(file->NativePath(), false));
        return false;
    }

    platform::Listbox& table = Listbox1();
    bool filled = true;
    {
        const platform::Listbox::Batch batch(table);
        table.DeleteAllRows();
        try {
            rows.moveInto(table);
        } catch (const std::bad_alloc&) {
            // Nothing half built stays, and the memory goes back before the view sees the table
            // again.
            table.DeleteAllRows();
            rows = ReadRows();
            filled = false;
        }
    }
    if (!filled) {
        before.restore();
        setRowCount(0);
        platform::MsgBox(pointfiles::openOutOfMemoryMessage(file->NativePath(), true));
        return false;
    }
    SetTitle(file->Name());
    GeoGrid::DataAsEntered = pointfiles::dataAsEntered(header.kind);
    if (pointfiles::isUtm(header.kind))
        RadioButton2().SetValue(true);
    else
        RadioButton1().SetValue(true);
    if (!rows.withoutPoint().empty())
        platform::MsgBox(pointfiles::noPointMessage(rows.withoutPoint(), header.kind, rows.causes()));
    return true;
}

bool Window1::FileNew_Action()
{
    auto& table = Listbox1();
    table.DeleteAllRows();
    setRowCount(0);
    SharedZone::clear();
    GeoGrid::FixedUTMZone = false;
    table.AddRow();
    table.ColumnType(PointRow::No, platform::Listbox::TypeCheckbox);
    table.SetCellState(0, PointRow::No, platform::Listbox::Checked);
    table.SetCell(0, PointRow::No, platform::Str(1));
    table.CellType(0, PointRow::Longitude, platform::Listbox::TypeEditable);
    SelectDatumDialog::instance().ShowModal();
    table.EditCell(0, DataTable::firstInputColumn(DataTable::geographicMode(*this)));
    setRowCount(GeoGrid::npts + 1);
    return true;
}

bool Window1::FileSaveTable_Action()
{
    writeTextFile("all");
    return true;
}

bool Window1::FileSaveUTM_Action()
{
    writeTextFile("UTM");
    return true;
}

bool Window1::FileSaveLongLatitude_Action()
{
    writeTextFile("LL");
    return true;
}

void Window1::writeTextFile(const std::string& kind)
{
    const std::optional<platform::FolderItem> file =
        platform::GetSaveFolderItem(textTypeName(), pointfiles::kSuggestedSaveName);
    if (!file)
        return;
    // The stream writes beside the file and puts it in place only when everything is written, so
    // a failure leaves an earlier file of that name as it was.
    std::string error;
    const std::unique_ptr<platform::TextOutputStream> output = platform::TextOutputStream::Create(*file, error);
    if (!output) {
        platform::MsgBox(pointfiles::saveFailedMessage(file->NativePath(), error));
        return;
    }

    std::int64_t skipped = 0;
    std::string tooWide;
    std::optional<pointfiles::UtmReadBack> readBack;
    const platform::Listbox& parsed = Listbox2();
    if (TabPanel1().Value() == Window1::PageParsedFile && parsed.ListCount() > 0) {
        // Every column after the check box, at least one, so that each row gives a line.
        std::vector<int> columns;
        const std::int64_t first = PointRow::No + 1;
        for (std::int64_t column = first; column == first || column < parsed.ColumnCount(); ++column)
            columns.push_back(static_cast<int>(column));
        // A cell that holds a tab or a line break (a quoted field of a spreadsheet's file), or one
        // that the import would read otherwise, goes in quotes: the file imports to the same cells.
        writeRows(*output, parsed, columns, false, nullptr, ColumnFile::appendField);
        tooWide = ColumnFile::savedTooWideMessage(static_cast<std::int64_t>(columns.size()));
    } else {
        const pointfiles::SaveLayout& layout = pointfiles::saveLayout(kind);
        output->WriteLine(pointfiles::joinFields(layout.header));
        // A UTM file says no more than zone, easting and northing; rows whose longitude and
        // latitude these do not give back are named once the file is written.
        if (kind == "UTM")
            readBack.emplace(GeoGrid::FixedUTMZone);
        skipped = writeRows(*output, Listbox1(), layout.columns, true, readBack ? &*readBack : nullptr);
    }
    if (!output->Close(error)) {
        platform::MsgBox(pointfiles::saveFailedMessage(file->NativePath(), error));
        return;
    }
    if (skipped >= 1)
        platform::MsgBox(pointfiles::skippedRowsMessage(skipped));
    if (!tooWide.empty())
        platform::MsgBox(tooWide);
    if (readBack) {
        if (const std::string message = readBack->message(); !message.empty())
            platform::MsgBox(message);
    }
}
