#pragma once
// What the benchmarks of whole commands share: a scratch folder for their files, PROJ's cs2cs run
// on a file of points as the yardstick, and a main() that starts the program as the tests do.

#include "../tests/TestApp.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

namespace bench {

inline QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

inline QString pathOf(const char* name) { return folder().filePath(name); }

// cs2cs arguments from geographic WGS 84 to UTM zone 33 north, and back.
inline const QStringList cs2csForward{"+proj=longlat", "+datum=WGS84", "+to", "+proj=utm", "+zone=33", "+datum=WGS84"};
inline const QStringList cs2csInverse{"+proj=utm", "+zone=33", "+datum=WGS84", "+to", "+proj=longlat", "+datum=WGS84"};

// PROJ's command-line converter on the points of `input` (a file of the scratch folder), its
// output into another: the time the benchmark reports is what a user of cs2cs waits.
inline void runCs2cs(benchmark::State& state, const char* input, const QStringList& arguments)
{
    for (auto _ : state) {
        QProcess cs2cs;
        cs2cs.setStandardInputFile(pathOf(input));
        cs2cs.setStandardOutputFile(pathOf("cs2cs-output.txt"));
        cs2cs.start("cs2cs", arguments);
        if (!cs2cs.waitForFinished(-1) || cs2cs.exitCode() != 0)
            state.SkipWithError("cs2cs did not run (Debian package proj-bin)");
    }
}

// The program started as for the tests (offscreen, the seam answering its dialogs), `prepare`
// run once, then the benchmarks.
template <class Prepare>
int runProgramBenchmarks(int argc, char** argv, Prepare prepare)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testapp::startProgram();
    prepare();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    platform::closeAllWindows();
    return 0;
}

} // namespace bench
