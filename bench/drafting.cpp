// The drafting tools' computations that grow with the work: the sheets of an area at 1:500
// (linear in the number of sheets) and a slope's hachure (10 000 strokes well under 0.1 s).

#include "tools/sheets/mapsheet.h"
#include "tools/slopes/slopestrokes.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

// Squares of 5, 20 and 50 km in the 2000 system; the counter is the number of sheets.
void SheetsOfAnArea(benchmark::State& state)
{
    const double side = double(state.range(0)) * 1000;
    std::size_t sheets = 0;
    for (auto _ : state) {
        const QStringList names = SheetNamesInArea(500, 5'500'000, 7'400'000, 5'500'000 + side,
                                                   7'400'000 + side);
        sheets = std::size_t(names.size());
        benchmark::DoNotOptimize(names.constData());
    }
    state.counters["sheets"] = double(sheets);
    state.SetComplexityN(std::int64_t(sheets));
}

// A winding slope of constant width: top and foot lines of 400 vertices, the spacing chosen
// so that the hachure has the given number of strokes.
void SlopeStrokes(benchmark::State& state)
{
    std::vector<PointXYZ> top, foot;
    for (int i = 0; i < 400; ++i) {
        const double x = i * 5.0, wave = 20 * std::sin(i / 15.0);
        top.push_back({x, wave + 10, 5});
        foot.push_back({x, wave, 0});
    }
    double length = 0;
    for (std::size_t i = 1; i < top.size(); ++i)
        length += std::hypot(top[i].x - top[i - 1].x, top[i].y - top[i - 1].y);
    const double spacing = length / double(state.range(0));
    std::size_t strokes = 0;
    for (auto _ : state) {
        const SlopeHachure hachure = ComputeSlopeStrokes(top, foot, spacing, 1);
        strokes = hachure.strokes.size();
        benchmark::DoNotOptimize(hachure.strokes.data());
    }
    state.counters["strokes"] = double(strokes);
    state.SetComplexityN(state.range(0));
}

} // namespace

BENCHMARK(SheetsOfAnArea)->Arg(5)->Arg(20)->Arg(50)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(SlopeStrokes)->Arg(1000)->Arg(4000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

BENCHMARK_MAIN();
