// A model drawn into the embedded MicroStation V8 through its object model, as the GML import
// draws it: 10^4 and 10^5 mixed entities (lines, shapes, texts, cells with attribute texts,
// points, circles, arcs) should cost the same per entity; and one line string of 20,000
// vertices.

#include "bench/support/benchmain.h"
#include "cadbridge/attach/cadattachment.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/operationframe.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/ustn/ustnhost.h"
#include "model/cadmodel.h"
#include "model/drawmodelustn.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <numbers>

namespace {

// The cell the model's symbols name, defined in the design file.
void defineCell(cadhost::Drawing& drawing)
{
    drawing.addBlock(QStringLiteral("ZNAK"));
    drawing.add(cadhost::Entity::circle({0, 0, 0}, 1.0), QStringLiteral("ZNAK"));
}

// Everything follows from the index, so two calls with the same count build the same model. Each
// run of ten holds three lines, one shape, two texts, one cell, one point, one circle and one arc,
// which keeps the mix the same at both sizes.
std::unique_ptr<CmEntities> mixedModel(int count)
{
    auto model = std::make_unique<CmEntities>();
    for (int i = 0; i < count; ++i) {
        // A grid 300 wide with a step of 10, filled row by row: entity 301 is in column 1 of row
        // 1, at 7500010, 5800010.
        const double x = 7500000 + (i % 300) * 10.0, y = 5800000 + (i / 300) * 10.0;
        // Twenty is a multiple of the ten kinds, so a layer holds a single kind of entity: W3 and
        // W13 get only shapes.
        const QString layer = QStringLiteral("W%1").arg(i % 20);
        const QString attrs = QStringLiteral("KOD=K%1;numer=%2;").arg(i % 20).arg(i);
        CmEntity* made = nullptr;
        switch (i % 10) {
        case 0:
        case 1:
        case 2: {
            auto& line = model->Add<CmPolylineEntity>();
            for (int v = 0; v < 4; ++v)
                line.AddVertex(x + v * 2, y + (v % 2) * 3, 100);
            made = &line;
            break;
        }
        case 3: {
            auto& shape = model->Add<CmPolylineEntity>();
            for (const auto& [dx, dy] : {std::pair{0.0, 0.0}, {6.0, 0.0}, {6.0, 6.0}, {0.0, 6.0}})
                shape.AddVertex(x + dx, y + dy, 0);
            // The four corners are given once; the flag closes the ring, with no fifth vertex
            // repeating the first.
            shape.Closed = true;
            made = &shape;
            break;
        }
        case 4:
        case 5: {
            auto& text = model->Add<CmTextEntity>();
            text.x = x;
            text.y = y;
            text.Text = QStringLiteral("opis_%1").arg(i);
            text.FontHeight = 1.5;
            text.FontWidith = 1.2;
            // Only indices ending in 4 or 5 come here, so parity splits them as the mask does: 4
            // gets 25 unmasked, 5 gets 30 masked.
            text.alignment = i % 2 ? 30 : 25;
            text.rotation = 0.3;
            text.mask = i % 10 == 5;
            made = &text;
            break;
        }
        case 6: {
            auto& cell = model->Add<CmSymbolEntity>();
            cell.x = x;
            cell.y = y;
            cell.SymbolName = QStringLiteral("ZNAK");
            cell.rotation = 1.0;
            auto& number = cell.Attributes.Add<CmTextEntity>();
            number.x = x + 1;
            number.y = y + 1;
            number.Text = QString::number(i);
            number.FontHeight = 1.0;
            // The code after the switch reaches only the entity in made, which is the cell, so the
            // nested text has to get its layer and its own data string here.
            number.Layer = layer;
            number.XDataString = QStringLiteral("AL=numer;");
            made = &cell;
            break;
        }
        case 7: {
            // The same class as the cell above, but with SymbolName left unset.
            auto& point = model->Add<CmSymbolEntity>();
            point.x = x;
            point.y = y;
            made = &point;
            break;
        }
        case 8: {
            auto& circle = model->Add<CmCircleEntity>();
            circle.x = x;
            circle.y = y;
            circle.radius = 1.5;
            made = &circle;
            break;
        }
        default: {
            auto& arc = model->Add<CmArcEntity>();
            arc.x = x;
            arc.y = y;
            arc.radius = 4;
            arc.startAngle = 0.25 * std::numbers::pi;
            arc.sweepAngle = 0.5 * std::numbers::pi;
            made = &arc;
            break;
        }
        }
        made->Layer = layer;
        made->XDataString = attrs;
        // Colour is set only on kinds derived from CmGraphicEntity; for others the cast gives
        // null. Seven shares no factor with ten, so the colours rotate through a kind instead of
        // sticking to it.
        if (auto* graphic = dynamic_cast<CmGraphicEntity*>(made))
            graphic->Color = i % 7;
    }
    return model;
}

std::unique_ptr<CmEntities> longLine(int vertices)
{
    auto model = std::make_unique<CmEntities>();
    auto& line = model->Add<CmPolylineEntity>();
    line.Layer = QStringLiteral("GRANICE");
    line.XDataString = QStringLiteral("KOD=GR;");
    // The vertices zigzag by 1 in y, so no three in a row are collinear.
    for (int v = 0; v < vertices; ++v)
        line.AddVertex(7500000 + v * 0.5, 5800000 + (v % 2), 0);
    return model;
}

// Each round draws a fresh model into a fresh V8; only the drawing is timed.
void drawIntoV8(benchmark::State& state, const std::function<std::unique_ptr<CmEntities>()>& make)
{
    int members = 0;
    UstnDrawResult result;
    for (auto _ : state) {
        state.PauseTiming();
        auto cad = std::make_unique<cadhost::UstnHost>(cadhost::UstnIdentity::v8());
        // The kind is set once the host exists and before vkInitialize. The teardown below goes
        // the other way: link, kind, then host.
        vkCadKind = CadKind::Ustn;
        if (vkInitialize())
            vkDisconnect();
        defineCell(cad->drawing());
        std::unique_ptr<CmEntities> model = make();
        members = model->Count();
        state.ResumeTiming();
        result = DrawModelUstn(*model);
        state.PauseTiming();
        model.reset();
        vkReleaseCadLink();
        vkCadKind = CadKind::None;
        cad.reset();
        // The timer must be running again when the round ends, as the next one starts by pausing
        // it.
        state.ResumeTiming();
    }
    // Both values come from the last round, so this check covers that round alone.
    if (result.failed > 0 || result.drawn != members)
        state.SkipWithError("not every entity was drawn");
    state.counters["entities"] = members;
    state.counters["failed"] = result.failed;
    // A rate inverted is seconds per item: counting the entities in millions gives microseconds.
    state.counters["us_per_entity"] =
        benchmark::Counter(double(state.iterations() * members) / 1e6,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_DrawMixedModel(benchmark::State& state)
{
    const int count = int(state.range(0));
    drawIntoV8(state, [count] { return mixedModel(count); });
}
// The fixed count stops the library from adding rounds to fill its minimum time; each would repeat
// the untimed but slow setup.
BENCHMARK(BM_DrawMixedModel)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_DrawLongLineString(benchmark::State& state)
{
    const int vertices = int(state.range(0));
    drawIntoV8(state, [vertices] { return longLine(vertices); });
    // The model is one entity, so us_per_entity is the time of the whole string; divide it by this
    // for the cost of a vertex.
    state.counters["vertices"] = vertices;
}
// Each size doubles the last: linear cost doubles the time, quadratic cost quadruples it.
BENCHMARK(BM_DrawLongLineString)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return RunCadBenchmarks(argc, argv);
}
