// The parcel report of a town after the drawing was read: every parcel drawn as its own outline
// with its number inside, and coordinate tables of two and a half points a parcel that know
// most corners; the corners they do not know are numbered anew.

#include "bench/support/parcellattice.h"
#include "mainwindow/coordinatetables.h"
#include "model/cadmodel.h"
#include "tools/areas/areasrun.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

namespace {

struct Town
{
    CmEntities model;
    CoordinateTables tables;
};

void build(int parcels, Town& town)
{
    std::mt19937 random(42);
    const ParcelLattice lattice(parcels, {7'400'000, 5'800'000}, random);
    const std::vector<PointXY>& corners = lattice.corners;
    const int side = lattice.side;
    for (int n = 0; n < parcels; ++n) {
        const auto ring = lattice.parcel(n);
        auto& line = town.model.Add<CmPolylineEntity>();
        line.Layer = QStringLiteral("granice");
        line.Closed = true;
        for (const PointXY p : ring)
            line.AddVertex(p.x, p.y, 0);
        auto& text = town.model.Add<CmTextEntity>();
        text.Layer = QStringLiteral("granice");
        text.Text = QString::number(n + 1);
        const PointXY a = ring[0], c = ring[2];
        text.x = (a.x + c.x) / 2;
        text.y = (a.y + c.y) / 2;
    }
    town.tables.AppendTable(QStringLiteral("pomiar.txt"));
    std::uniform_real_distribution<double> unit(0, 1);
    const std::size_t points = std::size_t(parcels) * 5 / 2;
    for (std::size_t k = 0; k < points; ++k) {
        // Nine corners in ten are surveyed; the rest of the points lie anywhere in the town.
        if (k < corners.size() && unit(random) < 0.9) {
            const PointXY p = corners[k];
            town.tables.AddPointToLastTable(QStringLiteral("p%1").arg(k), QString(), p.y, p.x, 100);
        } else {
            town.tables.AddPointToLastTable(QStringLiteral("x%1").arg(k), QString(),
                                            5'800'000 + unit(random) * side * 25, 7'400'000 + unit(random) * side * 25, 100);
        }
    }
}

void ParcelReport(benchmark::State& state)
{
    Town town;
    build(int(state.range(0)), town);
    AreasRequest request;
    request.numberNew = true;
    request.batchFile = true;
    std::size_t lines = 0;
    for (auto _ : state) {
        const AreasAnalysis analysis = AnalyseParcels(
            town.model, request, &town.tables, [](double, double) { return QStringLiteral("2000/7"); }, nullptr);
        lines = std::size_t(analysis.report.size());
        benchmark::DoNotOptimize(analysis.report.data());
    }
    state.counters["report lines"] = double(lines);
    state.SetComplexityN(state.range(0));
}

} // namespace

BENCHMARK(ParcelReport)->Arg(2500)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oNLogN);

BENCHMARK_MAIN();
