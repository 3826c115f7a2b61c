// Lines drawn into the embedded AutoCAD through automation and through the command line (over
// DDE), in batch mode with the link held open as the model writer draws: the cost of one line
// should not grow with the number already in the drawing.

#include "bench/support/benchmain.h"
#include "cadbridge/attach/cadattachment.h"
#include "cadbridge/primitives/lines.h"
#include "cadbridge/state/batchmode.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/bridgeunits.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/operationframe.h"
#include "cadhost/acad/acadhost.h"
#include "cadhost/drawing/drawing.h"
#include "common/appinifile.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <memory>

namespace {

void drawLines(benchmark::State& state, bool automation)
{
    const int lines = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto cad = std::make_unique<cadhost::AcadHost>(cadhost::AcadIdentity::autoCad(19));
        vkCadSwitchOverrides.noOle = !automation;
        vkCadKind = CadKind::Acad;
        if (vkInitialize())
            vkDisconnect();
        {
            const CadOperation link;
            vkSetBatchMode(true);
            state.ResumeTiming();
            for (int i = 0; i < lines; ++i)
                vkDrawLine(i, 0, 0, i, 10, 0);
            state.PauseTiming();
            vkSetBatchMode(false);
        }
        if (cad->activeDrawing()->modelSpace().count() != lines)
            state.SkipWithError("not every line was drawn");
        vkReleaseCadLink();
        vkCadKind = CadKind::None;
        cad.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * lines);
    // A rate inverted is seconds per item: counting the lines in millions gives microseconds.
    state.counters["us_per_line"] =
        benchmark::Counter(double(state.iterations() * lines) / 1e6,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_LinesByAutomation(benchmark::State& state)
{
    drawLines(state, true);
}
BENCHMARK(BM_LinesByAutomation)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_LinesByCommandLine(benchmark::State& state)
{
    drawLines(state, false);
}
BENCHMARK(BM_LinesByCommandLine)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunCadBenchmarks(argc, argv);
}
