// Polygon assembly of a town's parcel layer: every parcel drawn as its own outline, so each
// shared side comes twice, once each way round.

#include "common/polygonassembly.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

std::vector<BoundarySegment> parcelLayer(int parcels)
{
    const int side = int(std::ceil(std::sqrt(double(parcels))));
    std::mt19937 random(42);
    std::uniform_real_distribution<double> jitter(-6, 6);
    std::vector<PointXY> corners;
    for (int j = 0; j <= side; ++j)
        for (int i = 0; i <= side; ++i)
            corners.push_back(
                {5500000 + i * 25.0 + jitter(random), 7400000 + j * 25.0 + jitter(random)});
    const auto corner = [&](int i, int j) { return corners[std::size_t(j * (side + 1) + i)]; };
    std::vector<BoundarySegment> segments;
    for (int n = 0; n < parcels; ++n) {
        const int i = n % side, j = n / side;
        const PointXY ring[] = {corner(i, j), corner(i + 1, j), corner(i + 1, j + 1),
                                corner(i, j + 1)};
        for (int k = 0; k < 4; ++k)
            segments.push_back({ring[k].x, ring[k].y, ring[(k + 1) % 4].x, ring[(k + 1) % 4].y});
    }
    std::shuffle(segments.begin(), segments.end(), random);
    return segments;
}

void BuildParcels(benchmark::State& state)
{
    const std::vector<BoundarySegment> segments = parcelLayer(int(state.range(0)));
    std::size_t found = 0;
    for (auto _ : state) {
        const auto polygons = BuildPolygonsFromSegments(segments);
        found = polygons.size();
        benchmark::DoNotOptimize(polygons.data());
    }
    state.counters["parcels"] = double(found);
    state.SetComplexityN(state.range(0));
}

} // namespace

BENCHMARK(BuildParcels)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(40000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);

BENCHMARK_MAIN();
