// UTM Zone > Fixed (the dialog answered through the test seam) and Variable over a million-row data
// table and a million-row parsed-file table, driven through the main window's menu handlers;
// beside them PROJ's cs2cs converting the same million longitudes and latitudes to UTM, as the
// yardstick. Goal: each command within half of cs2cs's time, one view update per command, and
// no memory beyond the tables.
//
// Counters: "view updates" is how many change signals the table's model sent per command (one
// means the view repainted once); "peak MB" the process's peak resident size during the
// iterations, "base MB" the resident size before them (Qt, the windows and both filled tables),
// "growth MB" the difference.

#include "../tests/TestApp.h"
#include "ProgramBench.h"
#include "geodesy/GeoGrid.h"
#include "text/Text.h"
#include "zonemodes/FixedUTMZoneDialog.h"

#include "ProcessMemory.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <array>
#include <cstdio>
#include <random>
#include <string>

namespace {

constexpr int Rows = 1'000'000;
constexpr int kPageTable = 0;
constexpr int kPageParsedFile = 1;

using bench::pathOf;

using bench::resetPeak;
using bench::statusKilobytes;

// Points from 11.5 to 18.5 degrees east (zones 32 to 34, most in 33), from 60 south to 60 north, with six decimals as a
// survey file has them. Both tables and cs2cs's input get the same points.
void fillTables()
{
    std::mt19937_64 random(33);
    std::uniform_real_distribution<double> longitude(11.5, 18.5), latitude(-60.0, 60.0);
    std::FILE* plain = std::fopen(pathOf("cs2cs-input.txt").toLocal8Bit().constData(), "w");

    Window1& window = Window1::instance();
    platform::Listbox& data = window.Listbox1();
    platform::Listbox& parsed = window.Listbox2();
    const platform::Listbox::Batch dataBatch(data);
    const platform::Listbox::Batch parsedBatch(parsed);
    // The import's layout for geographic input with the longitude in grid column 2, and a header row.
    parsed.SetColumnCount(8);
    window.locColumns = {0, 2, 3, 4, 5, 6};
    window.hasHeaderLine = true;
    parsed.AddRow({"1", "Name", "Lon", "Lat", "Eastings", "Northings", "UTM Zone", "Height"});
    char lon[32], lat[32];
    for (int i = 0; i < Rows; ++i) {
        std::snprintf(lon, sizeof lon, "%.6f", longitude(random));
        std::snprintf(lat, sizeof lat, "%.6f", latitude(random));
        std::fprintf(plain, "%s\t%s\n", lon, lat);
        const std::string number = platform::Str(i + 1);
        data.AddRow({number, lon, lat});
        data.SetCellState(i, 0, 1);
        parsed.AddRow({number, "station", lon, lat, "", "", "", "12.5"});
        parsed.SetCellState(i + 1, 0, 1);
    }
    std::fclose(plain);
    GeoGrid::npts = Rows;
}

// Counts the change signals a table's model sends.
struct ViewUpdates {
    explicit ViewUpdates(const platform::Listbox& table)
    {
        const QAbstractItemModel* model = table.model();
        changed = QObject::connect(model, &QAbstractItemModel::dataChanged, [this] { ++count; });
        reset = QObject::connect(model, &QAbstractItemModel::modelReset, [this] { ++count; });
    }
    ~ViewUpdates()
    {
        QObject::disconnect(changed);
        QObject::disconnect(reset);
    }
    int count = 0;
    QMetaObject::Connection changed, reset;
};

bool runFixed()
{
    platform::testing::queueModal([](platform::Window& window) {
        auto& dialog = static_cast<FixedUTMZoneDialog&>(window);
        // Zone 34: every easting differs from the point's own zone's, so every cell is written.
        dialog.TextField1().SetText("34");
        dialog.PushButton1().Push();
    });
    return Window1::instance().RunMenuHandler("UTMZoneFixed") && GeoGrid::FixedUTMZone;
}

bool runVariable() { return Window1::instance().RunMenuHandler("UTMZoneVariable") && !GeoGrid::FixedUTMZone; }

void BM_ZoneCommand(benchmark::State& state, int page, bool fixed)
{
    Window1& window = Window1::instance();
    window.TabPanel1().SetValue(page);
    const platform::Listbox& table = page == kPageTable ? window.Listbox1() : window.Listbox2();
    // The other command first, untimed, so that every row holds computed cells which the measured
    // command then changes (a write of the text a cell already holds costs next to nothing).
    const auto other = [fixed] { return fixed ? runVariable() : runFixed(); };
    other();
    malloc_trim(0);
    const double base = statusKilobytes("VmRSS");
    resetPeak();
    int updates = 0;
    for (auto _ : state) {
        state.PauseTiming();
        other();
        state.ResumeTiming();
        const ViewUpdates view(table);
        const bool ran = fixed ? runFixed() : runVariable();
        updates = view.count;
        if (!ran || !platform::testing::messages().empty()) {
            state.SkipWithError("the command did not run as expected");
            break;
        }
    }
    const double peak = statusKilobytes("VmHWM");
    state.counters["view updates"] = updates;
    state.counters["base MB"] = base / 1024;
    state.counters["peak MB"] = peak / 1024;
    state.counters["growth MB"] = (peak - base) / 1024;
    state.counters["rows"] = static_cast<double>(table.ListCount());
    // The last row carries the zone the command gives it.
    const std::int64_t last = table.ListCount() - 1;
    // Columns by locColumns' numbering: 1 longitude, 2 latitude, 3 easting, 4 northing, 5 zone.
    const std::array<std::int64_t, 6> dataColumns{0, 1, 2, 4, 5, 3};
    const auto column = [&](int k) { return page == kPageTable ? dataColumns[k] : window.locColumns[k]; };
    const double longitude = platform::Val(table.Cell(last, column(1)));
    const double latitude = platform::Val(table.Cell(last, column(2)));
    const std::int64_t zone = fixed ? 34 : GeoGrid::zoneOfLongitude(longitude);
    if (table.Cell(last, column(5)) != platform::Str(latitude < 0 ? -zone : zone))
        state.SkipWithError("the last row was not recomputed");
}
BENCHMARK_CAPTURE(BM_ZoneCommand, FixedDataTable, kPageTable, true)
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(BM_ZoneCommand, VariableDataTable, kPageTable, false)
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(BM_ZoneCommand, FixedParsedTable, kPageParsedFile, true)
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(BM_ZoneCommand, VariableParsedTable, kPageParsedFile, false)
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// PROJ's command-line converter on the same million points, input and output in files.
void BM_Cs2cs(benchmark::State& state) { bench::runCs2cs(state, "cs2cs-input.txt", bench::cs2csForward); }
BENCHMARK(BM_Cs2cs)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char** argv) { return bench::runProgramBenchmarks(argc, argv, fillTables); }
