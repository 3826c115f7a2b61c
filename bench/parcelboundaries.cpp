// The boundaries of units and precincts of a downloaded area: a grid of parcels whose corners
// are shared, precincts of ten rows, units of fifty.

#include "exchange/geoportal/parcelboundaries.h"
#include "model/cadmodel.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

void parcelGrid(int parcels, CmEntities& into)
{
    // The smallest square side that holds the parcels: 1000 gives 32. The row count below then
    // comes to 33, one more than the parcels fill, so the upper corners of the last row exist.
    const int side = int(std::ceil(std::sqrt(double(parcels))));
    std::mt19937 random(42);
    // Corners stand 25 apart and move by at most 6 along each axis, so neighbours keep about 13
    // between them and the cells do not fold over.
    std::uniform_real_distribution<double> jitter(-6, 6);
    const int rows = (parcels + side - 1) / side + 1;
    std::vector<PointXY> corners;
    for (int j = 0; j <= rows; ++j)
        for (int i = 0; i <= side; ++i)
            corners.push_back({600000 + i * 25.0 + jitter(random), 500000 + j * 25.0 + jitter(random)});
    // The index follows the order of filling, side + 1 corners to a row. Adjacent parcels read the
    // same stored corner, so their shared vertices are exactly equal.
    const auto corner = [&](int i, int j) { return corners[std::size_t(j * (side + 1) + i)]; };
    for (int n = 0; n < parcels; ++n) {
        const int i = n % side, j = n / side;
        auto& p = into.Add<CmPolylineEntity>();
        // Precinct numbers run on across units. With a side of 200, row 57 and column 3 give
        // "146501_8.0006.11404".
        p.XDataString = QStringLiteral("KOD=GPDZI;IDENTYFIKATOR=1465%1_8.%2.%3")
                            .arg(j / 50, 2, 10, QChar(u'0'))
                            .arg(j / 10 + 1, 4, 10, QChar(u'0'))
                            .arg(n + 1);
        // The corners go round the cell, so the outline does not cross itself; Closed supplies the
        // last side.
        for (const PointXY v : {corner(i, j), corner(i + 1, j), corner(i + 1, j + 1), corner(i, j + 1)})
            p.AddVertex(v.x, v.y, 0);
        p.Closed = true;
    }
}

void FindBoundaries(benchmark::State& state)
{
    CmEntities parcels;
    parcelGrid(int(state.range(0)), parcels);
    std::size_t lines = 0;
    for (auto _ : state) {
        CmEntities bounds;
        FindParcelBoundaries(parcels, nullptr, bounds);
        lines = std::size_t(bounds.Count());
        benchmark::DoNotOptimize(bounds.EntList().data());
    }
    state.counters["lines"] = double(lines);
    state.SetComplexityN(state.range(0));
}

} // namespace

BENCHMARK(FindBoundaries)->Arg(1000)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

BENCHMARK_MAIN();
