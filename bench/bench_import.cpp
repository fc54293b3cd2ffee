// File > Import Data Table of a million-line column file, driven through the main window with the
// test seam answering the chooser and playing the user in the import window: a comma file of
// name, longitude, latitude and height with a header line (geographic), and a comma file of zone,
// easting and northing (UTM, zone column). Beside them PROJ's cs2cs converting the same million
// points, as the yardstick. Goals: the whole import (reading and splitting the file, the grid, the
// Okay that converts every row into the parsed-file table) within cs2cs's time, aiming at half;
// the process's peak resident size under 400 MB.
//
// Counters: "parse ms" is the file read into the import window's grid, "show ms" the grid of a
// million rows shown and painted once, "okay ms" the Okay, "after ms" what a user waits for once
// the Okay is done (the import window and its grid deleted, the parsed-file table of a million
// rows shown and painted); "peak MB" the process's peak resident size during the iteration (reset
// before each one; Qt and the program's start-up included), "base MB" the resident size before it.
// The benchmark's time is the whole import, chooser to the table shown, but for "show ms".

#include "../tests/TestApp.h"
#include "ProgramBench.h"
#include "import/ParseTextFileWindow.h"
#include "points/ColumnFile.h"

#include "ProcessMemory.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <random>
#include <string>

namespace {

constexpr int Lines = 1'000'000;

using bench::pathOf;

using bench::resetPeak;
using bench::statusKilobytes;

// Points of zone 33 (12 to 18 degrees east), from the equator to 60 degrees north, with the
// digits a survey file has; the UTM file holds grid coordinates of the same zone. cs2cs gets the
// same numbers, one point a line. The quoted file is the geographic one as a spreadsheet writes
// names with commas; in the other, each name is a cell of two lines.
void writeInputs()
{
    std::mt19937_64 random(33);
    std::uniform_real_distribution<double> longitude(12.0, 18.0), latitude(0.0, 60.0), height(0.0, 3000.0);
    std::uniform_real_distribution<double> easting(200000.0, 800000.0), northing(0.0, 6600000.0);
    std::FILE* geographic = std::fopen(pathOf("geographic.csv").toLocal8Bit().constData(), "w");
    std::FILE* geographicPlain = std::fopen(pathOf("cs2cs-geographic.txt").toLocal8Bit().constData(), "w");
    std::FILE* utm = std::fopen(pathOf("utm.csv").toLocal8Bit().constData(), "w");
    std::FILE* utmPlain = std::fopen(pathOf("cs2cs-utm.txt").toLocal8Bit().constData(), "w");
    std::FILE* quoted = std::fopen(pathOf("quoted.csv").toLocal8Bit().constData(), "w");
    std::FILE* twoLines = std::fopen(pathOf("two-lines.csv").toLocal8Bit().constData(), "w");
    std::fputs("name,lon,lat,height\n", geographic);
    std::fputs("name,lon,lat,height\n", quoted);
    std::fputs("name,lon,lat,height\r\n", twoLines);
    std::fputs("zone,easting,northing\n", utm);
    for (int i = 0; i < Lines; ++i) {
        const double lon = longitude(random), lat = latitude(random), h = height(random);
        const double e = easting(random), n = northing(random);
        std::fprintf(geographic, "P%07d,%.6f,%.6f,%.2f\n", i, lon, lat, h);
        std::fprintf(quoted, "\"P%07d, \"\"east\"\"\",%.6f,%.6f,%.2f\n", i, lon, lat, h);
        std::fprintf(twoLines, "\"P%07d\nHarbour entrance\",%.6f,%.6f,%.2f\r\n", i, lon, lat, h);
        std::fprintf(geographicPlain, "%.6f\t%.6f\n", lon, lat);
        std::fprintf(utm, "33,%.3f,%.3f\n", e, n);
        std::fprintf(utmPlain, "%.3f\t%.3f\n", e, n);
    }
    for (std::FILE* file : {geographic, geographicPlain, utm, utmPlain, quoted, twoLines})
        std::fclose(file);
}

// Starts each iteration without a parsed table or an import window, their memory given back,
// and the peak reset.
void emptyTable()
{
    Window1::instance().Listbox2().DeleteAllRows();
    platform::processDeferredDeletes();
    malloc_trim(0);
    resetPeak();
}

struct Timings {
    double parse = 0;
    double show = 0;
    double okay = 0;
    double after = 0;
};

// The import window goes (its deletion was deferred) and the main window shows the table.
void showParsedTable(Timings& timings)
{
    QElapsedTimer clock;
    clock.start();
    platform::processDeferredDeletes();
    QWidget* main = Window1::instance().widget();
    main->show();
    QCoreApplication::processEvents();
    main->repaint();
    timings.after = static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

// The import with the user's choices: longitude (easting) and latitude (northing) columns, and for
// UTM the zone column.
bool importFile(const char* file, bool utm, Timings& timings)
{
    QElapsedTimer clock;
    platform::testing::queueChooser(pathOf(file).toStdString());
    platform::testing::queueModal([&](platform::Window& window) {
        timings.parse = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        auto& importWindow = static_cast<ParseTextFileWindow&>(window);
        QElapsedTimer shown;
        shown.start();
        importWindow.widget()->show();
        QCoreApplication::processEvents();
        importWindow.widget()->repaint();
        timings.show = static_cast<double>(shown.nsecsElapsed()) / 1e6;
        clock.restart();
        if (utm) {
            importWindow.PopupMenu1().SetListIndex(1);
            importWindow.PopupMenu1_Change(importWindow.PopupMenu1());
            importWindow.PopupMenu2().SetListIndex(1);
            importWindow.PopupMenu3().SetListIndex(2);
            importWindow.PopupMenu7().SetListIndex(1);
        } else {
            importWindow.PopupMenu2().SetListIndex(1);
            importWindow.PopupMenu3().SetListIndex(2);
        }
        importWindow.PushButton1().Push();
        timings.okay = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    });
    clock.start();
    return Window1::instance().RunMenuHandler("FileImportDataTable");
}

void BM_Import(benchmark::State& state, const char* file, bool utm)
{
    double base = 0;
    Timings timings;
    benchmark::Counter parse(0, benchmark::Counter::kAvgIterations);
    benchmark::Counter show(0, benchmark::Counter::kAvgIterations);
    benchmark::Counter okay(0, benchmark::Counter::kAvgIterations);
    benchmark::Counter after(0, benchmark::Counter::kAvgIterations);
    for (auto _ : state) {
        state.PauseTiming();
        emptyTable();
        base = statusKilobytes("VmRSS");
        state.ResumeTiming();
        QElapsedTimer whole;
        whole.start();
        if (!importFile(file, utm, timings) || Window1::instance().Listbox2().ListCount() != Lines + 1
            || !platform::testing::messages().empty())
            state.SkipWithError("the file did not import as expected");
        showParsedTable(timings);
        // Showing the window is the user's time, not the import's: it is measured apart.
        state.SetIterationTime((static_cast<double>(whole.nsecsElapsed()) / 1e6 - timings.show) / 1e3);
        parse.value += timings.parse;
        show.value += timings.show;
        okay.value += timings.okay;
        after.value += timings.after;
    }
    state.counters["parse ms"] = parse;
    state.counters["show ms"] = show;
    state.counters["okay ms"] = okay;
    state.counters["after ms"] = after;
    state.counters["base MB"] = base / 1024;
    state.counters["peak MB"] = statusKilobytes("VmHWM") / 1024;
}
BENCHMARK_CAPTURE(BM_Import, Geographic, "geographic.csv", false)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_Import, UtmZoneColumn, "utm.csv", true)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

// The import's split of a million records alone, as the two passes over the file make it: the
// separator and the column count, then the fields of each record. Quotes must cost a file without
// any nothing measurable.
void BM_Split(benchmark::State& state, const char* file)
{
    QFile input(pathOf(file));
    if (!input.open(QIODevice::ReadOnly)) {
        state.SkipWithError("no input file");
        return;
    }
    const QByteArray text = input.readAll();
    const std::string_view whole(text.constData(), static_cast<std::size_t>(text.size()));
    ColumnFile::Fields fields;
    for (auto _ : state) {
        const ColumnFile::Shape shape = ColumnFile::scan(whole);
        const auto limit = static_cast<std::size_t>(ColumnFile::gridColumns(shape) - 1);
        ColumnFile::Records records(whole, shape.separator);
        std::string_view record;
        std::size_t shown = 0;
        while (records.Next(record)) {
            ColumnFile::shownFields(record, shape.separator, limit, fields);
            shown += fields.shown.size();
        }
        benchmark::DoNotOptimize(shown);
    }
}
BENCHMARK_CAPTURE(BM_Split, Unquoted, "geographic.csv")->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(BM_Split, QuotedNames, "quoted.csv")->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(BM_Split, NamesOfTwoLines, "two-lines.csv")->Unit(benchmark::kMillisecond)->Iterations(10);

// PROJ's command-line converter on the same million points, input and output in files.
void BM_Cs2cs(benchmark::State& state, const char* input, bool inverse)
{
    bench::runCs2cs(state, input, inverse ? bench::cs2csInverse : bench::cs2csForward);
}
BENCHMARK_CAPTURE(BM_Cs2cs, Geographic, "cs2cs-geographic.txt", false)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_Cs2cs, Utm, "cs2cs-utm.txt", true)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char** argv) { return bench::runProgramBenchmarks(argc, argv, writeInputs); }
