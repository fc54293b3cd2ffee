// File > New, Open, Save Table, Save UTM and Save Long-Latitude.
#include "mainwindow/Window1.h"

#include "geodesy/GeoGrid.h"
#include "mainwindow/DataTable.h"
#include "mainwindow/SelectDatumDialog.h"
#include "platform/FileType.h"
#include "platform/Files.h"
#include "platform/MsgBox.h"
#include "platform/Text.h"
#include "platform/VectorState.h"
#include "pointfiles/PointFile.h"
#include "pointfiles/PointRow.h"
#include "pointfiles/UTMZoneDialog.h"

#include <memory>
#include <optional>
#include <vector>

namespace {

// The choosers' filter: the program's plain-text type, as start-up registered it.
std::string textTypeName()
{
    const auto type = platform::FileType::FindByUTI("public.text");
    return type ? type->Name : "text/plain";
}

void setRowCount(std::int64_t rows)
{
    GeoGrid::npts = rows;
    GeoGrid::resizePts();
}

// Appends one checked, labelled row per remaining line of `input`, each converted as `header` says.
// `zoneInForce` is the zone of UTM lines that carry none (0 when none was asked).
void readRows(platform::Listbox& table, platform::TextInputStream& input, const pointfiles::Header& header,
              std::int64_t zoneInForce)
{
    using namespace PointRow;
    const platform::Listbox::Batch batch(table);
    // A million lines without a valid zone would otherwise bring two million message boxes.
    const GeoGrid::OneMessageEach oncePerFile;
    platform::ClearVectorState();
    pointfiles::RowCells cells;
    while (!input.AtEOF()) {
        const std::string line = input.ReadLine();
        // pts follows once, after the loop: nothing reads it, and growing it row by row took about
        // a tenth of the time of a large file.
        ++GeoGrid::npts;
        const std::string label = pointfiles::paddedLabel(GeoGrid::npts);
        pointfiles::convertLine(header, line, zoneInForce, GeoGrid::utmZone, cells);
        table.AddRow({label, cells.geographic.longitude, cells.geographic.latitude, cells.utm.zone, cells.utm.easting,
                      cells.utm.northing});
        table.SetCellState(table.ListCount() - 1, No, 1);
    }
    GeoGrid::resizePts();
}

// Writes one line per row of `table`: the cells of `columns` joined by tabs. With `checkedOnly`,
// rows whose check box is off are left out; returns how many were.
std::int64_t writeRows(platform::TextOutputStream& output, const platform::Listbox& table,
                       const std::vector<int>& columns, bool checkedOnly)
{
    std::int64_t skipped = 0;
    std::string line;
    for (std::int64_t row = 0; row < table.ListCount(); ++row) {
        if (checkedOnly && table.CellState(row, PointRow::No) == 0) {
            ++skipped;
            continue;
        }
        line.clear();
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (i > 0)
                line += '\t';
            line += table.Cell(row, columns[i]);
        }
        output.WriteLine(line);
    }
    return skipped;
}

} // namespace

bool Window1::FileOpen_Action()
{
    const std::optional<platform::FolderItem> file = platform::GetOpenFolderItem(textTypeName());
    if (!file)
        return false;
    // Read before anything changes: a file that cannot be read leaves the table as it was.
    std::string error;
    const std::unique_ptr<platform::TextInputStream> input = platform::TextInputStream::Open(*file, error);
    if (!input) {
        platform::MsgBox(pointfiles::readFailedMessage(file->NativePath(), error));
        return false;
    }

    SetTitle(file->Name());
    Listbox1().DeleteAllRows();
    setRowCount(0);
    GeoGrid::utmZone[GeoGrid::ZoneNumber] = 0;
    SelectDatumDialog::instance().ShowModal();
    GeoGrid::FixedUTMZone = false;

    const pointfiles::Header header = pointfiles::classifyHeader(input->ReadLine());
    GeoGrid::DataAsEntered = pointfiles::dataAsEntered(header.kind);
    if (header.kind == pointfiles::HeaderKind::UtmAskZone) {
        UTMZoneDialog::instance().ShowModal();
        if (GeoGrid::utmZone[GeoGrid::ZoneNumber] == 0) {
            platform::MsgBox("You can't enter UTM data without specifying a zone. Entry is canceled");
            input->Close();
            return false;
        }
    }
    if (pointfiles::isUtm(header.kind))
        RadioButton2().SetValue(true);
    else if (header.kind == pointfiles::HeaderKind::Geographic)
        RadioButton1().SetValue(true);

    // The zone dialog's answer, as typed: minus for the south.
    const std::int64_t askedZone = GeoGrid::utmZone[GeoGrid::ZoneNumber];
    readRows(Listbox1(), *input, header, askedZone);
    input->Close();
    return true;
}

bool Window1::FileNew_Action()
{
    auto& table = Listbox1();
    table.DeleteAllRows();
    setRowCount(0);
    GeoGrid::utmZone[GeoGrid::ZoneNumber] = 0;
    GeoGrid::FixedUTMZone = false;
    table.AddRow();
    table.ColumnType(PointRow::No, platform::Listbox::TypeCheckbox);
    table.SetCellState(0, PointRow::No, 1);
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
    const platform::Listbox& parsed = Listbox2();
    if (TabPanel1().Value() == Window1::PageParsedFile && parsed.ListCount() > 0) {
        // Every column after the check box, at least one, so that each row gives a line.
        std::vector<int> columns;
        const std::int64_t first = PointRow::No + 1;
        for (std::int64_t column = first; column == first || column < parsed.ColumnCount(); ++column)
            columns.push_back(static_cast<int>(column));
        writeRows(*output, parsed, columns, false);
    } else {
        const pointfiles::SaveLayout& layout = pointfiles::saveLayout(kind);
        output->WriteLine(pointfiles::joinFields(layout.header));
        skipped = writeRows(*output, Listbox1(), layout.columns, true);
    }
    if (!output->Close(error)) {
        platform::MsgBox(pointfiles::saveFailedMessage(file->NativePath(), error));
        return;
    }
    if (skipped >= 1)
        platform::MsgBox(pointfiles::skippedRowsMessage(skipped));
}
