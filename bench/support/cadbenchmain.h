#pragma once

#include "bench/support/benchfolders.h"
#include "cadbridge/state/bridgeunits.h"

#include <benchmark/benchmark.h>

#include <QApplication>

// The main of a benchmark that drives the embedded CAD: a window system without a display, the
// program's folders and the bridge's units, as the tests have them.
inline int RunCadBenchmarks(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const BenchFolders folders;
    const BridgeUnits units;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
