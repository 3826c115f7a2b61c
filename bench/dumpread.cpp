// Reading the drawing into a model through the LISP element dump: the embedded AutoCAD's LISP
// writes the dump of every entity (OV_DUMP) and the dump is read into a model, at 50k and 100k
// entities; the reader alone on the same dumps. Time at 100k should stay within 2.2 times the
// time at 50k.

#include "cadhost/drawing/drawing.h"
#include "cadhost/lisp/interpreter.h"
#include "cadhost/lisp/lisphost.h"
#include "model/dumplines.h"
#include "model/lispdump.h"
#include "model/ovdumplisp.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <memory>

namespace {

using namespace cadhost;

// The CAD around LISP when nobody sits at it.
class QuietHost : public lisp::LispHost
{
public:
    InputAnswer ask(const InputRequest&) override { return InputAnswer::cancel(); }
    std::optional<std::vector<Handle>> selectObjects(const Drawing&, const QString&) override { return std::nullopt; }
    void message(const QString&) override {}
    bool command(const std::vector<lisp::CommandArgument>&) override { return false; }
    std::shared_ptr<platform::AutoObject> application() override { return nullptr; }
};

// A survey base map's mix: lines, closed polylines, texts, block references with an attribute,
// circles, most with the program's extended data.
void fill(Drawing& d, int count)
{
    d.addBlock(QStringLiteral("ZNAK"));
    d.add(Entity::circle({0, 0, 0}, 0.5), QStringLiteral("ZNAK"));
    d.registerApplication(QStringLiteral("OVRA"));
    for (int i = 0; i < count; ++i) {
        const double x = 1000.0 + (i % 500) * 2.5;
        const double y = 2000.0 + (i / 500) * 2.5;
        Entity e = [&] {
            switch (i % 5) {
            case 0: return Entity::line({x, y, 0}, {x + 2, y + 1, 0});
            case 1:
                return Entity::polyline(EntityKind::LwPolyline,
                                        {{x, y, 0}, {x + 1, y, 0}, {x + 1, y + 1, 0}, {x, y + 1, 0}}, true);
            case 2: return Entity::text(QStringLiteral("Dz. %1/2").arg(i), {x, y, 0}, 1.5);
            case 3: {
                Entity insert = Entity::insert(QStringLiteral("ZNAK"), {x, y, 0});
                Entity attribute(EntityKind::Attribute);
                attribute.data<AttributeData>().tag = QStringLiteral("NR");
                attribute.data<AttributeData>().text.text = QString::number(i);
                insert.data<InsertData>().attributes.push_back(attribute);
                return insert;
            }
            default: return Entity::circle({x, y, 0}, 0.25);
            }
        }();
        if (i % 5 != 4)
            e.xdata.push_back({QStringLiteral("OVRA"), {{1000, QStringLiteral("kod=BUD%1;obiekt=%2").arg(i % 97).arg(i)}}});
        d.add(std::move(e));
    }
}

// The dump of a drawing of `count` entities, as the CAD writes it.
void dump(Drawing& d, const QString& file)
{
    QuietHost host;
    lisp::Interpreter lisp(d, host);
    lisp.setStepLimit(2'000'000'000);
    const auto result = lisp.evaluate(OvDumpLisp(0, file, QString()) + QStringLiteral("(OV_DUMP)"));
    if (!result.ok)
        qFatal("OV_DUMP failed: %s", qPrintable(result.error));
}

void BM_DumpAndReadDrawing(benchmark::State& state)
{
    const int count = int(state.range(0));
    Drawing d;
    fill(d, count);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("dump"));
    for (auto _ : state) {
        dump(d, file);
        const auto model = ReadLispDump(file);
        if (!model || model->Count() != count)
            state.SkipWithError("the model lacks entities");
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_ReadLispDump(benchmark::State& state)
{
    const int count = int(state.range(0));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("dump"));
    {
        Drawing d;
        fill(d, count);
        dump(d, file);
    }
    for (auto _ : state) {
        const auto model = ReadLispDump(file);
        benchmark::DoNotOptimize(model.get());
    }
    state.SetItemsProcessed(state.iterations() * count);
}

} // namespace

BENCHMARK(BM_DumpAndReadDrawing)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLispDump)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
