// The drafting tools' computations that grow with the work: the sheets of an area at 1:500
// (linear in the number of sheets) and a slope's hachure (10 000 strokes well under 0.1 s);
// and input far too large, refused in well under a millisecond: the sheets of a whole zone
// at 1:500 (over seven million) counted, and not named, and contour marks between two heights
// beyond a quarter metre's precision.

#include "tools/interpolation/contourmarks.h"
#include "tools/sheets/mapsheet.h"
#include "tools/slopes/slopestrokes.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

// Squares of 5, 10 and 20 km in the 2000 system (up to 4000 sheets, within the limit of an
// area); the counter is the number of sheets.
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

// Zone 7 of the 2000 system at 1:500, the counter the sheets it holds.
constexpr double kZoneX1 = 5'200'000, kZoneY1 = 7'332'000, kZoneX2 = 6'100'000, kZoneY2 = 8'132'000;

void SheetCountOfAZone(benchmark::State& state)
{
    qint64 count = 0;
    for (auto _ : state) {
        count = SheetCountInArea(500, kZoneX1, kZoneY1, kZoneX2, kZoneY2);
        benchmark::DoNotOptimize(count);
    }
    state.counters["sheets"] = double(count);
}

// The list asked for the whole zone: refused, so the counter is 0.
void SheetNamesOfAZoneRefused(benchmark::State& state)
{
    qsizetype listed = 0;
    for (auto _ : state) {
        const QStringList names = SheetNamesInArea(500, kZoneX1, kZoneY1, kZoneX2, kZoneY2);
        listed = names.size();
        benchmark::DoNotOptimize(names.constData());
    }
    state.counters["listed"] = double(listed);
}

// Heights of 3 * 10^15 m, where a double's step exceeds a quarter metre.
void ContourMarksOfHugeHeightsRefused(benchmark::State& state)
{
    std::size_t marks = 0;
    for (auto _ : state) {
        const ContourMarkList list = ContourMarks({0, 0, 3e15}, {0, 100, 3e15 + 10});
        marks = list.marks.size();
        benchmark::DoNotOptimize(list.refusal.constData());
    }
    state.counters["marks"] = double(marks);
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

BENCHMARK(SheetsOfAnArea)->Arg(5)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(SheetCountOfAZone)->Unit(benchmark::kMillisecond);
BENCHMARK(SheetNamesOfAZoneRefused)->Unit(benchmark::kMillisecond);
BENCHMARK(ContourMarksOfHugeHeightsRefused)->Unit(benchmark::kMillisecond);
BENCHMARK(SlopeStrokes)->Arg(1000)->Arg(4000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

BENCHMARK_MAIN();
