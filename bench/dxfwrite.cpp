// Writing a drawing model as the DXF file the CAD merges: polylines, polyarcs, texts, symbols
// with an attribute, circles and arcs, each with an attribute string, 10,000 and 100,000 of
// them. Beside it in the same run ezdxf writes the same entities (bench/ezdxf_dxfwrite.py
// builds them by the same recipe) as a whole process: compare the bytes per second. The aim
// is 70 MB/s or more for the program's writer.
//   bench_dxfwrite --write-once=/tmp/a.dxf writes the model once and stops.
#include "cadbridge/state/cadkinds.h"
#include "model/cadmodel.h"
#include "model/dxffilewriter.h"
#include "model/transferstate.h"
#include "bench/support/ezdxfrun.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

namespace {

constexpr int EntityCount = 100'000;

std::unique_ptr<CmEntities> sampleModel(int count)
{
    auto model = std::make_unique<CmEntities>();
    for (int i = 0; i < count; ++i) {
        const double x = 5500000.0 + (i % 500) * 2.5;
        const double y = 7400000.0 + (i / 500) * 2.5;
        const QString layer = QStringLiteral("WARSTWA_%1").arg(i % 20);
        const QString xdata = QStringLiteral("kod=K%1;nr=%2").arg(i % 97).arg(i);
        CmEntity* added = nullptr;
        switch (i % 6) {
        case 0: {
            auto& line = model->Add<CmPolylineEntity>();
            for (const auto& [dx, dy] : {std::pair{0.0, 0.0}, {2.0, 0.0}, {2.0, 1.0}, {1.0, 2.0},
                                         {0.0, 1.0}})
                line.AddVertex(x + dx, y + dy, 0);
            line.Closed = true;
            added = &line;
            break;
        }
        case 1: {
            auto& arcs = model->Add<CmPolyarcEntity>();
            arcs.AddVertexB(x, y, 0, 0.3);
            arcs.AddVertexB(x + 1, y, 0, 0);
            arcs.AddVertexB(x + 1, y + 1, 0, -0.3);
            arcs.AddVertexB(x, y + 1, 0, 0);
            added = &arcs;
            break;
        }
        case 2: {
            auto& text = model->Add<CmTextEntity>();
            text.Text = QStringLiteral("Dz. %1/2").arg(i);
            text.x = x;
            text.y = y;
            text.FontHeight = 2;
            text.rotation = -0.5;
            added = &text;
            break;
        }
        case 3: {
            auto& symbol = model->Add<CmSymbolEntity>();
            symbol.SymbolName = QStringLiteral("ZNAK_%1").arg(i % 10);
            symbol.x = x;
            symbol.y = y;
            auto& number = symbol.Attributes.Add<CmTextEntity>();
            number.Text = QString::number(i);
            number.XDataString = QStringLiteral("AT=NR");
            number.x = x + 1;
            number.y = y;
            number.Layer = layer;
            added = &symbol;
            break;
        }
        case 4: {
            auto& circle = model->Add<CmCircleEntity>();
            circle.x = x;
            circle.y = y;
            circle.radius = 0.5;
            added = &circle;
            break;
        }
        default: {
            auto& arc = model->Add<CmArcEntity>();
            arc.x = x;
            arc.y = y;
            arc.radius = 1.5;
            arc.startAngle = 0.25;
            arc.sweepAngle = 1.5;
            added = &arc;
            break;
        }
        }
        added->Layer = layer;
        added->Color = i % 8;
        added->XDataString = xdata;
    }
    return model;
}

const DxfWriteSettings Settings{CadKind::Acad, QStringLiteral("Standard")};

void BM_WriteDxf(benchmark::State& state)
{
    const auto model = sampleModel(int(state.range(0)));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("model.dxf"));
    for (auto _ : state) {
        DxfHandleCounter = 100;
        if (!WriteDxfFile(*model, path, Settings).ok)
            state.SkipWithError("the file was not written");
    }
    const qint64 size = QFile(path).size();
    state.counters["file_MiB"] = double(size) / (1024.0 * 1024.0);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * size);
}
BENCHMARK(BM_WriteDxf)->Arg(10'000)->Arg(EntityCount)->Unit(benchmark::kMillisecond);

// ezdxf building and writing the same entities, as one process each time.
void BM_EzdxfWriteDxf(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ezdxf.dxf"));
    for (auto _ : state) {
        const std::optional<double> seconds = EzdxfSeconds(
            QStringLiteral("ezdxf_dxfwrite.py"), {QString::number(state.range(0)), path});
        if (!seconds) {
            state.SkipWithError("no python3 with ezdxf");
            return;
        }
        state.SetIterationTime(*seconds);
    }
    const qint64 size = QFile(path).size();
    state.counters["file_MiB"] = double(size) / (1024.0 * 1024.0);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * size);
}
BENCHMARK(BM_EzdxfWriteDxf)
    ->Arg(EntityCount)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

// "--write-once=PATH" builds the model of 100,000 entities, writes it there and stops: the
// whole process to time beside ezdxf's.
int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--write-once=", 13) == 0) {
            const auto model = sampleModel(EntityCount);
            DxfHandleCounter = 100;
            return WriteDxfFile(*model, QString::fromLocal8Bit(argv[i] + 13), Settings).ok ? 0 : 1;
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
