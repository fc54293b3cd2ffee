// File > Open of a million-line point file (geographic, and zone-first UTM) and Save Table and
// Save UTM of a million rows, driven through the main window with the test seam answering the
// chooser and the datum dialog; beside them PROJ's cs2cs converting the same million longitudes and
// latitudes to UTM, as the yardstick. Goals: Open at most half of cs2cs's time, Save Table at most
// a third, Save UTM, which reads each line back, at most 0.3 of it; the process's peak resident
// size under 250 MB.
//
// Counters: "peak MB" is the process's peak resident size during the iteration (the peak is reset
// before each one where the kernel allows; Qt and the program's start-up included), "base MB" the
// resident size before it. The base holds Qt and the windows.

#include "../tests/TestApp.h"
#include "ProgramBench.h"
#include "mainwindow/SelectDatumDialog.h"

#include "ProcessMemory.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <string>

namespace {

constexpr int Lines = 1'000'000;

using bench::pathOf;

using bench::resetPeak;
using bench::statusKilobytes;

// Points of zone 33 (12 to 18 degrees east), from the equator to 60 degrees north, with the
// digits a survey file has. The same points serve the geographic file and cs2cs's input.
void writeInputs()
{
    std::mt19937_64 random(33);
    std::uniform_real_distribution<double> longitude(12.0, 18.0), latitude(0.0, 60.0);
    std::uniform_real_distribution<double> easting(200000.0, 800000.0), northing(0.0, 6600000.0);
    std::FILE* geographic = std::fopen(pathOf("geographic.txt").toLocal8Bit().constData(), "w");
    std::FILE* plain = std::fopen(pathOf("cs2cs-input.txt").toLocal8Bit().constData(), "w");
    std::FILE* utm = std::fopen(pathOf("utm.txt").toLocal8Bit().constData(), "w");
    std::fputs("Longitude\tLatitude\n", geographic);
    std::fputs("Zone\tEastings\tNorthings\n", utm);
    for (int i = 0; i < Lines; ++i) {
        const double lon = longitude(random), lat = latitude(random);
        std::fprintf(geographic, "%.6f\t%.6f\n", lon, lat);
        std::fprintf(plain, "%.6f\t%.6f\n", lon, lat);
        std::fprintf(utm, "33\t%.3f\t%.3f\n", easting(random), northing(random));
    }
    std::fclose(geographic);
    std::fclose(plain);
    std::fclose(utm);
}

void answerDatumOkay()
{
    platform::testing::queueModal(
        [](platform::Window& window) { static_cast<SelectDatumDialog&>(window).PushButton1().Push(); });
}

bool openFile(const QString& path)
{
    platform::testing::queueChooser(path.toStdString());
    answerDatumOkay();
    return Window1::instance().RunMenuHandler("FileOpen");
}

// Starts each iteration from an empty table, its memory given back, and the peak reset.
void emptyTable()
{
    Window1::instance().Listbox1().DeleteAllRows();
    GeoGrid::npts = 0;
    malloc_trim(0);
    resetPeak();
}

void reportMemory(benchmark::State& state, double baseKilobytes)
{
    state.counters["base MB"] = baseKilobytes / 1024;
    state.counters["peak MB"] = statusKilobytes("VmHWM") / 1024;
}

void BM_Open(benchmark::State& state, const char* file)
{
    double base = 0;
    for (auto _ : state) {
        state.PauseTiming();
        emptyTable();
        base = statusKilobytes("VmRSS");
        state.ResumeTiming();
        if (!openFile(pathOf(file)) || Window1::instance().Listbox1().ListCount() != Lines
            || !platform::testing::messages().empty())
            state.SkipWithError("the file did not open as expected");
    }
    reportMemory(state, base);
    state.counters["rows"] = static_cast<double>(Window1::instance().Listbox1().ListCount());
}
BENCHMARK_CAPTURE(BM_Open, Geographic, "geographic.txt")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(BM_Open, ZoneFirstUtm, "utm.txt")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_SaveTable(benchmark::State& state)
{
    emptyTable();
    if (!openFile(pathOf("geographic.txt")))
        state.SkipWithError("the table could not be filled");
    malloc_trim(0);
    const double base = statusKilobytes("VmRSS");
    for (auto _ : state) {
        state.PauseTiming();
        resetPeak();
        state.ResumeTiming();
        platform::testing::queueChooser(pathOf("saved.txt").toStdString());
        Window1::instance().RunMenuHandler("FileSaveTable");
        if (!platform::testing::messages().empty())
            state.SkipWithError("the save reported a message");
    }
    reportMemory(state, base);
    state.counters["bytes"] = static_cast<double>(QFile(pathOf("saved.txt")).size());
}
BENCHMARK(BM_SaveTable)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Save UTM reads every line it writes back, one inverse conversion a row, to name the rows that
// would not come back; every point of this table does.
void BM_SaveUtm(benchmark::State& state)
{
    emptyTable();
    if (!openFile(pathOf("geographic.txt")))
        state.SkipWithError("the table could not be filled");
    for (auto _ : state) {
        platform::testing::queueChooser(pathOf("saved.txt").toStdString());
        Window1::instance().RunMenuHandler("FileSaveUTM");
        if (!platform::testing::messages().empty())
            state.SkipWithError("the save reported a message");
    }
    state.counters["bytes"] = static_cast<double>(QFile(pathOf("saved.txt")).size());
}
BENCHMARK(BM_SaveUtm)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// PROJ's command-line converter on the same million points, input and output in files.
void BM_Cs2cs(benchmark::State& state) { bench::runCs2cs(state, "cs2cs-input.txt", bench::cs2csForward); }
BENCHMARK(BM_Cs2cs)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char** argv) { return bench::runProgramBenchmarks(argc, argv, writeInputs); }
