#pragma once

#include "bench/support/benchfolders.h"
#include "cadbridge/state/bridgeunits.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>

// The mains of the benchmarks: the registered benchmarks run inside a Qt application.
inline int RunRegisteredBenchmarks(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Without widgets.
inline int RunCoreBenchmarks(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return RunRegisteredBenchmarks(argc, argv);
}

// With widgets, on a window system without a display.
inline int RunGuiBenchmarks(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return RunRegisteredBenchmarks(argc, argv);
}

// Driving the embedded CAD: widgets, the program's folders and the bridge's units, as the tests
// have them.
inline int RunCadBenchmarks(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const BenchFolders folders;
    const BridgeUnits units;
    return RunRegisteredBenchmarks(argc, argv);
}
