// The coordinate tables at the size of a large survey: the nearest point through the grid index
// with the first-wins rule (answers checked against the point-by-point scan), codes from 10^6
// drawn points for 10^5 table points, and a file of 10^5 points loaded into a point table.

#include "bench/support/benchmain.h"
#include "common/ovgrid.h"
#include "mainwindow/tablepointindex.h"
#include "model/drawncodes.h"
#include "tools/pointtable/geotable.h"
#include "tools/pointtable/pointlistfile.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include <memory>
#include <random>
#include <vector>

namespace {

// Points of a survey about 1 km across, some on a common lattice so that ties happen.
TGeoPntList survey(int points, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> place(0.0, 1000.0);
    std::uniform_int_distribution<int> lattice(0, 2000);
    TGeoPntList list;
    list.reserve(std::size_t(points));
    for (int i = 0; i < points; ++i) {
        TGeoPnt p;
        const bool onLattice = i % 4 == 0;
        p.X = 5700000.0 + (onLattice ? lattice(random) * 0.5 : place(random));
        p.Y = 6500000.0 + (onLattice ? lattice(random) * 0.5 : place(random));
        p.H = i % 9 == 0 ? MissingValue : 100.0 + i % 50;
        p.Number = QString::number(i + 1);
        p.Code = QStringLiteral("K%1").arg(i % 40);
        list.push_back(std::move(p));
    }
    return list;
}

std::vector<TGeoPnt> queries(int count)
{
    return survey(count, 99);
}

void NearestThroughGridIndex(benchmark::State& state)
{
    const TGeoPntList first = survey(int(state.range(0)) / 2, 1);
    const TGeoPntList second = survey(int(state.range(0)) - int(first.size()), 2);
    const std::vector<const TGeoPntList*> tables = {&first, &second};
    const std::vector<TGeoPnt> asked = queries(100000);
    const TablePointIndex index(tables);
    // The index answers as the scan does (a sample of the queries: the scan is slow).
    for (std::size_t q = 0; q < asked.size(); q += 97)
        for (const bool requireHeight : {false, true})
            if (index.nearest(requireHeight, QString(), asked[q].X, asked[q].Y, 1.0) !=
                NearestTablePointByScan(tables, requireHeight, QString(), asked[q].X, asked[q].Y, 1.0)) {
                state.SkipWithError("the index and the scan disagree");
                return;
            }
    std::size_t found = 0;
    for (auto _ : state) {
        found = 0;
        for (std::size_t q = 0; q < asked.size(); ++q)
            found += index.nearest(q % 3 == 0, QString(), asked[q].X, asked[q].Y, 1.0) != nullptr;
        benchmark::DoNotOptimize(found);
    }
    state.counters["queries"] = double(asked.size());
    state.counters["found"] = double(found);
}

void NearestByScan(benchmark::State& state)
{
    const TGeoPntList table = survey(int(state.range(0)), 1);
    const std::vector<const TGeoPntList*> tables = {&table};
    const std::vector<TGeoPnt> asked = queries(100);
    for (auto _ : state)
        for (const TGeoPnt& q : asked)
            benchmark::DoNotOptimize(NearestTablePointByScan(tables, false, QString(), q.X, q.Y, 1.0));
    state.counters["queries"] = double(asked.size());
}

void AssignCodes(benchmark::State& state)
{
    const TGeoPntList drawn = survey(int(state.range(1)), 5);
    TGeoPntList table = survey(int(state.range(0)), 5); // the first points coincide with drawn ones
    for (auto _ : state) {
        state.PauseTiming();
        TGeoPntList copy = table;
        state.ResumeTiming();
        AssignCodesFromDrawing(drawn, copy, false, true);
        benchmark::DoNotOptimize(copy.data());
    }
}

// A point file read into a memory table (range 1: 0) or a grid (1).
void LoadIntoPointTable(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString file = folder.filePath("punkty.txt");
    WritePointListFile(file, survey(int(state.range(0)), 3));
    const bool grid = state.range(1) != 0;
    int loaded = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto view = std::make_unique<TOvGrid>();
        view->gridModel().setColCount(5);
        view->gridModel().setNaglowek({"t    Nr", "f3   X", "f3   Y", "f3   H", "t    Kod"});
        TGeoTable table;
        table.GeoTableType = grid ? TGeoTableType::gttOvGrid : TGeoTableType::gttMemory;
        table.setOvGrid(view.get());
        table.SetActive(true);
        state.ResumeTiming();
        table.LoadFromPointBase(file);
        loaded = table.Count();
        state.PauseTiming();
        view.reset();
        state.ResumeTiming();
    }
    state.counters["points"] = double(loaded);
    state.SetComplexityN(state.range(0));
}

} // namespace

BENCHMARK(NearestThroughGridIndex)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(NearestByScan)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(AssignCodes)->Args({100000, 1000000})->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(LoadIntoPointTable)
    ->ArgsProduct({{10000, 30000, 100000}, {0}})
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(LoadIntoPointTable)
    ->ArgsProduct({{10000, 30000, 100000}, {1}})
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

int main(int argc, char** argv)
{
    // The grid is a widget.
    return RunGuiBenchmarks(argc, argv);
}
