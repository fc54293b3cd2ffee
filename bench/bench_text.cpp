// Throughput of the text-number conversions every table cell goes through, and of reading a
// point file of a million lines.

#include "platform/Files.h"
#include "text/Text.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <random>
#include <string>
#include <vector>

namespace {

// Coordinates as the tables hold them: longitudes, latitudes, eastings, northings.
std::vector<double> sampleCoordinates()
{
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> longitude(-180, 180);
    std::uniform_real_distribution<double> easting(160000, 840000);
    std::uniform_real_distribution<double> northing(0, 9300000);
    std::vector<double> values;
    // Four values per round, 4096 rounds: 16384 in all; halving a longitude gives a latitude
    // between -90 and 90.
    for (int i = 0; i < 4096; ++i)
        values.insert(values.end(), {longitude(random), longitude(random) / 2, easting(random), northing(random)});
    return values;
}

void BM_Str(benchmark::State& state)
{
    const std::vector<double> values = sampleCoordinates();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(platform::Str(values[i]));
        // The index wraps at the end, so each iteration converts the next value and the pool
        // repeats after 16384.
        i = (i + 1) % values.size();
    }
    // One conversion per iteration, so the reported items per second are conversions per second.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Str);

void BM_Val(benchmark::State& state)
{
    // The texts come from Str, so Val parses exactly the form Str writes.
    std::vector<std::string> texts;
    for (double x : sampleCoordinates())
        texts.push_back(platform::Str(x));
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(platform::Val(texts[i]));
        i = (i + 1) % texts.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Val);

// A 1,000,000-line point file read line by line, as File > Open reads it.
void BM_ReadMillionLines(benchmark::State& state)
{
    // The directory and its file are removed when it goes out of scope at the function's end.
    QTemporaryDir dir;
    const QString path = dir.filePath("points.txt");
    {
        // The file closes at the end of the braces, so its bytes are written out before the timed
        // reads.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            state.SkipWithError("cannot write the sample file");
            return;
        }
        file.write("Longitude\tLatitude\r\n");
        const QByteArray line = "-122.419415740000\t37.774929500000\r\n";
        for (int i = 0; i < 1'000'000; ++i)
            file.write(line);
    }
    const platform::FolderItem item(path.toStdString());
    for (auto _ : state) {
        std::string error;
        // If the open fails, input is empty, no line is read, and the count check below reports
        // the error.
        auto input = platform::TextInputStream::Open(item, error);
        std::size_t lines = 0;
        while (input && !input->AtEOF()) {
            benchmark::DoNotOptimize(input->ReadLine());
            ++lines;
        }
        // A header line plus a million point lines.
        if (lines != 1'000'001)
            state.SkipWithError("wrong line count");
    }
    state.SetItemsProcessed(state.iterations() * 1'000'001);
}
BENCHMARK(BM_ReadMillionLines)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
