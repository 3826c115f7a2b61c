// The frame generator: sheets framed in the embedded AutoCAD, each with 20 texts, 20 lines and
// 2 reference files, where the time per sheet should not grow with the number of sheets; and
// "Dodaj kilka sekcji" filling the sheet list with every sheet of an area, in linear time.

#include "bench/support/benchmain.h"
#include "cadbridge/attach/cadattachment.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/bridgeunits.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/operationframe.h"
#include "cadhost/acad/acadhost.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/dxf/dxffile.h"
#include "common/ovgrid.h"
#include "tools/frames/framerun.h"
#include "tools/frames/tolvmainfrm.h"
#include "tools/sheets/mapsheet.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <memory>

namespace {

// Sheets lie 40 to a row, 450 apart, with rows 300 apart: the first is at 5,500,000 / 7,500,000,
// and the one with i = 40 opens the second row at 5,500,300 / 7,500,000.
FrameProject benchProject(int sheets, const QString& referenceA, const QString& referenceB)
{
    FrameProject project;
    for (int i = 0; i < sheets; ++i)
        project.sheets.append({QString::number(i + 1), QStringLiteral("\"A%1\"").arg(i),
                               QString::number(5'500'000 + (i / 40) * 300),
                               QString::number(7'500'000 + (i % 40) * 450), {}, {}, {}, {}, {}, {}, QStringLiteral("500")});
    // The same 20 texts and 20 lines serve the whole project, so the work per sheet does not
    // depend on the sheet count. $firma1 in the texts names the constant set below.
    for (int i = 0; i < 20; ++i) {
        project.texts.append({QStringLiteral("Tekst %1 $NAZWA $SKALA $LDX $firma1").arg(i), QString::number(i * 10),
                              QStringLiteral("5"), QStringLiteral("LD"), QStringLiteral("2")});
        project.lines.append({QString::number(i * 10), QStringLiteral("0"), QString::number(i * 10),
                              QStringLiteral("800")});
    }
    project.references = {{referenceA, {}, QStringLiteral("10"), {}, QStringLiteral("N"), QStringLiteral("N")},
                          {referenceB, QStringLiteral("$2"), {}, QStringLiteral("(PDY-LDY)/4"), QStringLiteral("N"),
                           QStringLiteral("N")}};
    project.constants = {QStringLiteral("firma1=GEO")};
    return project;
}

void BM_FrameSheets(benchmark::State& state)
{
    const int sheets = int(state.range(0));
    QTemporaryDir folder;
    cadhost::Drawing base;
    base.add(cadhost::Entity::line({0, 0, 0}, {10, 10, 0}));
    const QString a = folder.path() + QStringLiteral("/podklad_a.dxf");
    const QString b = folder.path() + QStringLiteral("/podklad_b.dxf");
    cadhost::saveDxf(base, a);
    cadhost::saveDxf(base, b);
    const FrameProject project = benchProject(sheets, a, b);
    for (auto _ : state) {
        // The host and the link to it are set up anew in each iteration with the clock stopped, so
        // that only DrawFrames is timed.
        state.PauseTiming();
        auto cad = std::make_unique<cadhost::AcadHost>(cadhost::AcadIdentity::autoCad(19));
        vkCadKind = CadKind::Acad;
        if (vkInitialize())
            vkDisconnect();
        state.ResumeTiming();
        const FrameRunReport report = DrawFrames(project, {});
        state.PauseTiming();
        // The project has two references, so 100 sheets must report 200 of them; a run that drew
        // less would give a flattering time.
        if (report.sheets != sheets || report.references != 2 * sheets)
            state.SkipWithError("not every sheet was framed");
        // The link is released and the kind cleared while the host still exists, so that the link
        // does not outlive what it leads to.
        vkReleaseCadLink();
        vkCadKind = CadKind::None;
        cad.reset();
        state.ResumeTiming();
    }
    // An inverted rate gives time per item, and the division by 1e3 turns seconds into
    // milliseconds: 100 sheets in 2 s are 0.1 / 2 = 0.05, inverted 20 ms per sheet.
    state.counters["ms_per_sheet"] =
        benchmark::Counter(double(state.iterations() * sheets) / 1e3,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameSheets)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The sheets of 1:500 in an area of n sheets, put into the sheet list.
void BM_AddSheetsOfArea(benchmark::State& state)
{
    const int wanted = int(state.range(0));
    // 1:500 sheets of the 2000 system are 250 m by 400 m: a band of 100 sheets along Y.
    const double X1 = 5'547'000 + 1, Y1 = 7'520'000 + 1;
    // The area ends 1 m inside the outer sheet edges, so that no neighbouring sheet is touched.
    // For 1,000 sheets there are 10 rows, and X runs from 5,547,001 to 5,549,499.
    const double X2 = X1 + (wanted / 100) * 250.0 - 2, Y2 = Y1 + 100 * 400.0 - 2;
    qsizetype made = 0;
    for (auto _ : state) {
        // A new window each time means the list starts without the sheets of the previous
        // iteration; making and destroying the window is part of the measured time.
        TTolvMainFrm window(QDir::tempPath());
        const QStringList names = SheetNamesInArea(500, X1, Y1, X2, Y2);
        window.AppendSheetNames(names);
        made = names.size();
        benchmark::DoNotOptimize(window.MLG->gridModel().rowCount());
    }
    state.counters["sheets"] = double(made);
    state.counters["us_per_sheet"] =
        benchmark::Counter(double(state.iterations() * made) / 1e6,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AddSheetsOfArea)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunCadBenchmarks(argc, argv);
}
