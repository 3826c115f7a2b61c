// Reading a MicroStation V8 drawing into a model through the BASIC element dump: the embedded
// MicroStation runs the dump macro over every element and the dump is read into a model, at
// 50k and 100k elements; the reader alone on the same dumps. Time at 100k should stay within
// 2.2 times the time at 50k.

#include "bench/support/benchmain.h"
#include "cadhost/basic/basicinterpreter.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/ustn/elementtypes.h"
#include "cadhost/ustn/ustnhost.h"
#include "model/ustndump.h"
#include "model/ustndumpmacro.h"
#include "platform/codepage.h"

#include <benchmark/benchmark.h>

#include <limits>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

namespace {

using namespace cadhost;

// A survey base map's mix: lines, shapes, texts, cells and circles.
void fill(UstnHost& cad, int count)
{
    Drawing& d = cad.drawing();
    d.addBlock(QStringLiteral("ZNAK"));
    d.add(Entity::circle({0, 0, 0}, 0.5), QStringLiteral("ZNAK"));
    ustn::markCellDefinition(d, QStringLiteral("ZNAK"));
    for (int i = 0; i < count; ++i) {
        const double x = 1000.0 + (i % 500) * 2.5;
        const double y = 2000.0 + (i / 500) * 2.5;
        switch (i % 5) {
        case 0: d.add(Entity::line({x, y, 0}, {x + 2, y + 1, 0})); break;
        case 1: d.add(ustn::shapeEntity({{x, y, 0}, {x + 1, y, 0}, {x + 1, y + 1, 0}, {x, y + 1, 0}, {x, y, 0}})); break;
        case 2: d.add(Entity::text(QStringLiteral("Dz. %1/2").arg(i), {x, y, 0}, 1.5)); break;
        case 3: d.add(Entity::insert(QStringLiteral("ZNAK"), {x, y, 0})); break;
        default: d.add(Entity::circle({x, y, 0}, 0.25)); break;
        }
    }
}

// The dump of every element, as the CAD's macro writes it.
void dump(UstnHost& cad, const QString& macroFile, const QString& dumpFile)
{
    QFile macro(macroFile);
    if (!macro.open(QIODevice::WriteOnly))
        qFatal("cannot write the macro");
    macro.write(platform::toCp1250(UstnDumpMacro(0, dumpFile, 0, 0, false).join(QStringLiteral("\r\n"))));
    macro.close();
    cad.runMacroFile(macroFile);
    if (!cad.macros().back().ran)
        qFatal("the dump macro failed: %s", qPrintable(cad.macros().back().error));
}

struct Setting
{
    explicit Setting(int count)
        : cad(UstnIdentity::v8())
    {
        cad.setMacroLimits({std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::max(), {}});
        fill(cad, count);
    }
    UstnHost cad;
    QTemporaryDir dir;
    const QString macroFile = dir.filePath(QStringLiteral("ovustnc.bas"));
    const QString dumpFile = dir.filePath(QStringLiteral("dump"));
};

void BM_UstnMacroDumpAndRead(benchmark::State& state)
{
    const int count = int(state.range(0));
    Setting s(count);
    for (auto _ : state) {
        dump(s.cad, s.macroFile, s.dumpFile);
        const auto model = ReadUstnDump(s.dumpFile);
        if (!model || model->Count() != count)
            state.SkipWithError("the model lacks elements");
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_ReadUstnDump(benchmark::State& state)
{
    const int count = int(state.range(0));
    Setting s(count);
    dump(s.cad, s.macroFile, s.dumpFile);
    for (auto _ : state) {
        const auto model = ReadUstnDump(s.dumpFile);
        benchmark::DoNotOptimize(model.get());
    }
    state.SetItemsProcessed(state.iterations() * count);
}

} // namespace

BENCHMARK(BM_UstnMacroDumpAndRead)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadUstnDump)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return RunGuiBenchmarks(argc, argv);
}
