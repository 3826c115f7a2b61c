// Polygon assembly of a town's parcel layer: every parcel drawn as its own outline, so each
// shared side comes twice, once each way round.

#include "bench/support/parcellattice.h"
#include "common/polygonassembly.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

// The seed is fixed, so one build yields the same layer for a given count in every run. The
// lattice draws its corner shifts from the generator first, and the shuffle continues from there.
std::vector<BoundarySegment> parcelLayer(int parcels)
{
    std::mt19937 random(42);
    const ParcelLattice town(parcels, {5500000, 7400000}, random);
    std::vector<BoundarySegment> segments;
    for (int n = 0; n < parcels; ++n) {
        const auto ring = town.parcel(n);
        // The remainder closes the ring: side 3 runs from corner 3 back to corner 0.
        for (int k = 0; k < 4; ++k)
            segments.push_back({ring[k].x, ring[k].y, ring[(k + 1) % 4].x, ring[(k + 1) % 4].y});
    }
    // Without the shuffle a parcel's four sides would lie next to each other in the input.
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
    // The polygons found in the last round, to be compared with the argument.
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
