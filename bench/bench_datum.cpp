// A datum change over a million geographic rows: every row converted again and three cells
// written. Goal: no slower than PROJ's cs2cs converting the same million points (about 1.5 s here).
#include "app/App.h"
#include "geodesy/GeoGrid.h"
#include "mainwindow/Window1.h"
#include "platform/Testing.h"
#include "text/Text.h"

#include <QApplication>
#include <QComboBox>
#include <benchmark/benchmark.h>

#include <random>

namespace {

constexpr int kRows = 1'000'000;

Window1& windowWithRows()
{
    // Built once on first use, so start-up and filling the rows stay outside the timed loop. The
    // start-up steps run in the program's own order.
    static Window1* window = [] {
        platform::testing::install();
        EarlyStartup();
        LateStartup();
        App::instance().Event_Open();
        Window1& w = Window1::instance();
        platform::Listbox& listbox = w.Listbox1();
        // The fixed seed gives the same rows on every run. Longitudes 12 to 18 all fall in zone
        // 33.
        std::mt19937_64 random(42);
        std::uniform_real_distribution<double> longitude(12.0, 18.0);
        std::uniform_real_distribution<double> latitude(-79.0, 83.0);
        platform::Listbox::Batch batch(listbox);
        for (int row = 0; row < kRows; ++row)
            listbox.AddRow({platform::Str(row + 1), platform::Str(longitude(random)), platform::Str(latitude(random))});
        GeoGrid::npts = kRows;
        return &w;
    }();
    return *window;
}

void BM_DatumChangeGeographic(benchmark::State& state)
{
    Window1& window = windowWithRows();
    auto* combo = qobject_cast<QComboBox*>(window.PopupMenu1().widget());
    int index = 0;
    for (auto _ : state) {
        // The index cycles 1, 2, 3, 4, 0, so every pass selects a different entry than the last;
        // three iterations select 1, 2 and 3.
        index = (index + 1) % 5;
        combo->setCurrentIndex(index);
        // In Qt, setCurrentIndex does not emit activated, so the signal is emitted here by hand to
        // run the datum-change handler.
        emit combo->activated(index);
    }
    // kIsRate divides the number of rows by the time taken, and kInvert turns that into time per
    // row. For example, 4.5 s over 3 × 1,000,000 rows gives 1.5 µs per row.
    state.counters["ns_per_row"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kRows, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DatumChangeGeographic)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    // The offscreen platform needs no display, and QApplication must exist before windowWithRows
    // builds any widgets.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
