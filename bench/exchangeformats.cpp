// The EwMapa and TANGO writers on large models, and layer renames in the embedded CAD's drawing.
//
// EwMapa: 10^6 entities on 100 layers by 300 rules, the entities indexed by layer and block once
// and the rules tried in order, the first to match winning. TANGO: 10^5 symbols with a label text
// each and 10^5 table points under them, the labels found through the text finder's grids and the
// table points through the coordinate tables' point grid. Layer
// renames: 10^3 layers renamed on a drawing of 10^6 entities, each rename costing the same
// however many entities lie on its layer.

#include "cadhost/drawing/drawing.h"
#include "mainwindow/coordinatetables.h"
#include "exchange/ewmapa/ewmapawriter.h"
#include "exchange/tango/tangowriter.h"
#include "model/cadmodel.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace {

constexpr double E0 = 7500000, N0 = 5800000;

QString layerName(int i)
{
    return QStringLiteral("WARSTWA_%1").arg(i);
}

std::unique_ptr<CmEntities> mixedModel(int entities, int layers)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> at(0.0, 2000.0);
    auto model = std::make_unique<CmEntities>();
    for (int i = 0; i < entities; ++i) {
        const QString layer = layerName(int(random() % unsigned(layers)));
        switch (i % 4) {
        case 0: {
            auto& p = model->Add<CmPolylineEntity>();
            p.Layer = layer;
            const double x = E0 + at(random), y = N0 + at(random);
            p.AddVertex(x, y, 0);
            p.AddVertex(x + 3, y, 0);
            p.AddVertex(x + 3, y + 2, 0);
            break;
        }
        case 1: {
            auto& t = model->Add<CmTextEntity>();
            t.Layer = layer;
            t.Text = QStringLiteral("opis %1").arg(i);
            t.x = E0 + at(random);
            t.y = N0 + at(random);
            break;
        }
        case 2: {
            auto& s = model->Add<CmSymbolEntity>();
            s.Layer = layer;
            s.SymbolName = QStringLiteral("SYMBOL_%1").arg(i % 3);
            s.x = E0 + at(random);
            s.y = N0 + at(random);
            break;
        }
        default: {
            auto& c = model->Add<CmCircleEntity>();
            c.Layer = layer;
            c.x = E0 + at(random);
            c.y = N0 + at(random);
            c.radius = 1.5;
        }
        }
    }
    return model;
}

void EwMapaExport(benchmark::State& state)
{
    const int entities = int(state.range(0));
    std::unique_ptr<CmEntities> model = mixedModel(entities, 100);
    std::vector<EwMapaRule> rules;
    for (int r = 0; r < 300; ++r) {
        EwMapaRule rule;
        rule.Key.layer = layerName(r % 100);
        rule.LayerName = QStringLiteral("EW%1").arg(r % 100);
        rule.LayerNumber = r % 100;
        rule.TypeChar = r < 100 ? u'L' : r < 200 ? u'T' : u'S';
        if (rule.TypeChar == u'S') {
            rule.Key.hasSymbol = true;
            rule.Key.symbol = QStringLiteral("SYMBOL_%1").arg(r % 3);
            rule.SymbolName = rule.Key.symbol;
        }
        rules.push_back(rule);
    }
    for (auto _ : state) {
        model->DeselectAll();
        const EwMapaOutput output = WriteEwMapa(*model, rules, QStringLiteral("7#1"));
        benchmark::DoNotOptimize(output.bytes.size());
    }
    state.SetItemsProcessed(state.iterations() * entities);
}
BENCHMARK(EwMapaExport)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void TangoExport(benchmark::State& state)
{
    const int symbols = int(state.range(0));
    std::mt19937 random(11);
    std::uniform_real_distribution<double> at(0.0, 3000.0);
    CmEntities model;
    TGeoPntList points;
    CoordinateTables table; // looked up through its point grid
    table.AppendTable(QStringLiteral("punkty.txt"));
    for (int i = 0; i < symbols; ++i) {
        const double x = E0 + std::floor(at(random) * 100) / 100, y = N0 + std::floor(at(random) * 100) / 100;
        auto& s = model.Add<CmSymbolEntity>();
        s.Layer = QStringLiteral("PUNKTY");
        s.SymbolName = QStringLiteral("PKT");
        s.x = x;
        s.y = y;
        auto& t = model.Add<CmTextEntity>();
        t.Layer = QStringLiteral("NUMERY");
        t.Text = QString::number(i);
        t.x = x + 0.5;
        t.y = y + 0.5;
        points.push_back({y, x, 100, QStringLiteral("GULABC"), QString::number(i)});
        table.AddPointToLastTable(QString::number(i), QString(), y, x, 100);
    }
    TangoRule labels;
    labels.Key.layer = QStringLiteral("NUMERY");
    labels.LayerName = QStringLiteral("GSPPKT");
    labels.IsText = true;
    TangoRule marks;
    marks.Key = {QStringLiteral("PUNKTY"), true, QStringLiteral("PKT")};
    marks.LayerName = QStringLiteral("GSPPKT");
    for (auto _ : state) {
        model.DeselectAll();
        const TangoLines lines = WriteTango(model, {labels, marks}, TangoExportOptions(), points, &table);
        benchmark::DoNotOptimize(lines.bytes().size());
    }
    state.SetItemsProcessed(state.iterations() * symbols);
}
BENCHMARK(TangoExport)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void LayerRenames(benchmark::State& state)
{
    const int entities = int(state.range(0));
    cadhost::Drawing drawing;
    for (int l = 0; l < 1000; ++l)
        drawing.addLayer(cadhost::Layer{0, layerName(l)});
    for (int i = 0; i < entities; ++i) {
        cadhost::Entity line = cadhost::Entity::line({double(i), 0, 0}, {double(i), 1, 0});
        line.layer = layerName(i % 1000);
        drawing.add(line);
    }
    drawing.clearUndo();
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (int l = 0; l < 1000; ++l) {
            const QString from = round % 2 ? layerName(l) : QStringLiteral("NOWA_%1").arg(l);
            const QString to = round % 2 ? QStringLiteral("NOWA_%1").arg(l) : layerName(l);
            benchmark::DoNotOptimize(drawing.renameLayer(from, to));
        }
        state.PauseTiming();
        drawing.clearUndo();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(LayerRenames)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
