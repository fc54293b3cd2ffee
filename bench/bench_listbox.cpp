// The list box at the sizes the program meets: a million rows of six cells appended from code,
// a full pass rewriting three cells per row, and painting at the bottom of such a list; a row
// holding one 50 MB field (or three of 5 MB) repainted, and its cell editor opened and left.
// Memory counters: "held MB" is what the filled list adds to the process's resident size,
// "peak MB" the process's peak resident size during the fill (Qt included; the peak is reset
// before each fill where the kernel allows).

#include "platform/Listbox.h"

#include "ProcessMemory.h"

#include <QApplication>
#include <QPixmap>
#include <QTableView>

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using platform::Listbox;

namespace {

constexpr int Rows = 1'000'000;

using bench::resetPeak;
using bench::statusKilobytes;

// Rows like the data table's: a label, longitude, latitude, zone, easting, northing, as the
// program writes them. A pool of distinct rows keeps number formatting out of the timing.
const std::vector<std::array<std::string, 6>>& samples()
{
    static const std::vector<std::array<std::string, 6>> pool = [] {
        std::vector<std::array<std::string, 6>> rows;
        for (int i = 0; i < 1000; ++i)
            rows.push_back({std::to_string(i + 1), "-74.00" + std::to_string(1000 + i) + "5",
                            "40.71" + std::to_string(2000 + i) + "83", "18", "583959.3" + std::to_string(7000 + i),
                            "4507350.99" + std::to_string(1000 + i) + "1"});
        return rows;
    }();
    return pool;
}

std::unique_ptr<Listbox> sixColumns()
{
    auto listbox = std::make_unique<Listbox>();
    listbox->SetColumnCount(6);
    listbox->ColumnType(0, Listbox::TypeCheckbox);
    return listbox;
}

void fillWithCells(Listbox& listbox)
{
    const Listbox::Batch batch(listbox);
    const auto& pool = samples();
    for (int row = 0; row < Rows; ++row) {
        const auto& s = pool[static_cast<std::size_t>(row) % pool.size()];
        listbox.AddRow({s[0], s[1], s[2], s[3], s[4], s[5]});
    }
}

// The way the program's commands fill a table: an empty row, then its cells one by one.
void fillCellByCell(Listbox& listbox)
{
    const Listbox::Batch batch(listbox);
    const auto& pool = samples();
    for (int row = 0; row < Rows; ++row) {
        const auto& s = pool[static_cast<std::size_t>(row) % pool.size()];
        listbox.AddRow();
        listbox.SetCellState(row, 0, 1);
        for (int column = 0; column < 6; ++column)
            listbox.SetCell(row, column, s[static_cast<std::size_t>(column)]);
    }
}

template <void (*Fill)(Listbox&)>
void BM_AppendMillionRows(benchmark::State& state)
{
    double held = 0, peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto listbox = sixColumns();
        const double before = statusKilobytes("VmRSS");
        resetPeak();
        state.ResumeTiming();

        Fill(*listbox);

        state.PauseTiming();
        held = std::max(held, (statusKilobytes("VmRSS") - before) / 1024);
        peak = std::max(peak, statusKilobytes("VmHWM") / 1024);
        benchmark::DoNotOptimize(listbox->Cell(Rows - 1, 5));
        listbox.reset();
        malloc_trim(0); // so that the next fill is measured from a process without the last one
        state.ResumeTiming();
    }
    state.counters["rows"] = Rows;
    state.counters["held MB"] = held;
    state.counters["peak MB"] = peak;
}
BENCHMARK(BM_AppendMillionRows<fillWithCells>)
    ->Name("AppendMillionRows/AddRowWithCells")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_AppendMillionRows<fillCellByCell>)
    ->Name("AppendMillionRows/AddRowThenSetCell")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// A datum recalculation's pass: zone, easting and northing rewritten in every row.
void BM_RewriteThreeCellsPerRow(benchmark::State& state)
{
    auto listbox = sixColumns();
    fillWithCells(*listbox);
    const auto& pool = samples();
    std::size_t shift = 1;
    for (auto _ : state) {
        const Listbox::Batch batch(*listbox);
        for (int row = 0; row < Rows; ++row) {
            const auto& s = pool[(static_cast<std::size_t>(row) + shift) % pool.size()];
            listbox->SetCell(row, 3, s[3]);
            listbox->SetCell(row, 4, s[4]);
            listbox->SetCell(row, 5, s[5]);
        }
        shift += 7;
    }
    state.counters["rows"] = Rows;
    state.counters["peak MB"] = statusKilobytes("VmHWM") / 1024;
}
BENCHMARK(BM_RewriteThreeCellsPerRow)->Unit(benchmark::kMillisecond)->Iterations(3);

// Scrolling to the bottom of a shown million-row list and painting what is visible there.
void BM_PaintAtBottom(benchmark::State& state)
{
    auto listbox = sixColumns();
    fillWithCells(*listbox);
    listbox->SetHasHeading(true);
    listbox->SetBounds(0, 0, 748, 551);
    listbox->CellBackgroundPaint = [](Listbox&, platform::Graphics&, std::int64_t, std::int64_t) { return false; };
    listbox->widget()->show();
    QApplication::processEvents();
    QTableView* view = listbox->view();
    bool bottom = false;
    for (auto _ : state) {
        bottom ? view->scrollToTop() : view->scrollToBottom();
        bottom = !bottom;
        benchmark::DoNotOptimize(view->viewport()->grab());
    }
}
BENCHMARK(BM_PaintAtBottom)->Unit(benchmark::kMillisecond);

// A row of the data table read from a file with one enormous field: a label, then the fields.
std::unique_ptr<Listbox> hugeRow(const std::vector<std::size_t>& fieldBytes)
{
    auto listbox = sixColumns();
    for (int column = 1; column < 6; ++column)
        listbox->ColumnType(column, Listbox::TypeEditable);
    listbox->AddRow({"  1"});
    for (std::size_t i = 0; i < fieldBytes.size(); ++i) {
        std::string field(fieldBytes[i], '7');
        for (std::size_t at = 10; at < field.size(); at += 11)
            field[at] = ' '; // words, so that the text is laid out in many runs, as real text would be
        listbox->SetCell(0, static_cast<std::int64_t>(i + 1), field);
    }
    listbox->SetCell(0, 5, "4505935.870");
    listbox->SetHasHeading(true);
    listbox->SetBounds(0, 0, 748, 551);
    listbox->widget()->show();
    QApplication::processEvents();
    return listbox;
}

const std::vector<std::size_t> oneField50MB{50'000'000};
const std::vector<std::size_t> threeFields5MB{5'000'000, 5'000'000, 5'000'000};

// Every repaint of the row lays out only what the view shows of each cell.
void BM_RepaintHugeRow(benchmark::State& state, const std::vector<std::size_t>& fields)
{
    auto listbox = hugeRow(fields);
    QTableView* view = listbox->view();
    resetPeak();
    const double before = statusKilobytes("VmRSS");
    for (auto _ : state)
        benchmark::DoNotOptimize(view->viewport()->grab());
    state.counters["peak over held MB"] = (statusKilobytes("VmHWM") - before) / 1024;
}
BENCHMARK_CAPTURE(BM_RepaintHugeRow, OneField50MB, oneField50MB)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RepaintHugeRow, ThreeFields5MB, threeFields5MB)->Unit(benchmark::kMillisecond);

// Tab walking through the huge cell: its editor opens, is painted, and is left unchanged.
void BM_EditHugeCellUnchanged(benchmark::State& state)
{
    auto listbox = hugeRow(oneField50MB);
    resetPeak();
    const double before = statusKilobytes("VmRSS");
    for (auto _ : state) {
        listbox->EditCell(0, 1);
        benchmark::DoNotOptimize(listbox->editorWidget()->grab());
        listbox->CommitEdit();
        QApplication::processEvents(); // the closed editor is deleted later
    }
    state.counters["peak over held MB"] = (statusKilobytes("VmHWM") - before) / 1024;
}
BENCHMARK(BM_EditHugeCellUnchanged)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
