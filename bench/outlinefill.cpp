// The outline fill's test of its grid places on an outline of 1000 vertices: about 10^5 places
// against the outline alone (a few milliseconds), and with the free-room test of "Inteligentne
// wypełnienia" asked of the embedded AutoCAD holding 10^6 entities, where each test scans the
// drawing: fewer places are asked there and the counter gives the cost of one.

#include "bench/support/benchmain.h"
#include "cadbridge/attach/cadattachment.h"
#include "cadbridge/selection/rangeisfree.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/bridgeunits.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/operationframe.h"
#include "cadhost/acad/acadhost.h"
#include "cadhost/drawing/drawing.h"
#include "common/polygons.h"
#include "tools/fills/outlinegrid.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace {

// A wavy ring of 1000 vertices about 1000 across.
std::vector<PointXY> wavyOutline()
{
    std::vector<PointXY> ring;
    for (int i = 0; i < 1000; ++i) {
        const double a = 2 * std::numbers::pi * i / 1000;
        const double r = 500 + 40 * std::sin(13 * a);
        ring.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return ring;
}

// The spacing that gives the ring's extent about `places` grid places.
double spacingFor(double places)
{
    return 1080.0 / std::sqrt(places);
}

const SymbolBox kBox{-0.4, 0.4, -0.4, 0.4};

void BM_OutlineFillPlaces(benchmark::State& state)
{
    const std::vector<PointXY> ring = wavyOutline();
    const PointXY label = PolygonLabelPoint(ring);
    const double spacing = spacingFor(double(state.range(0)));
    OutlineGrid grid;
    for (auto _ : state) {
        grid = OutlineFillPlaces(ring, label, OutlineFillMode::Grid2, spacing, spacing, kBox, {},
                                 OutlineFillPlaceLimit);
        benchmark::DoNotOptimize(grid.points.data());
    }
    state.counters["candidates"] = double(grid.candidates);
    state.counters["places"] = double(grid.points.size());
}
BENCHMARK(BM_OutlineFillPlaces)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// The embedded AutoCAD with 10^6 short lines over the ring's western half, attached by
// automation: the eastern half's places are free.
class CrowdedDrawing
{
public:
    CrowdedDrawing()
        : m_cad(std::make_unique<cadhost::AcadHost>(cadhost::AcadIdentity::autoCad(19)))
    {
        cadhost::Drawing& drawing = *m_cad->activeDrawing();
        for (int i = 0; i < 1'000'000; ++i) {
            const double x = -600 + (i % 1000) * 0.6, y = -600 + (i / 1000) * 1.2;
            drawing.add(cadhost::Entity::line({x, y, 0}, {x + 0.1, y, 0}));
        }
        vkCadKind = CadKind::Acad;
        if (vkInitialize())
            vkDisconnect();
    }
    ~CrowdedDrawing()
    {
        vkReleaseCadLink();
        vkCadKind = CadKind::None;
    }

private:
    std::unique_ptr<cadhost::AcadHost> m_cad;
};

void BM_OutlineFillPlacesWithFreeTest(benchmark::State& state)
{
    const CrowdedDrawing cad;
    const CadOperation link;
    const std::vector<PointXY> ring = wavyOutline();
    const PointXY label = PolygonLabelPoint(ring);
    const double spacing = spacingFor(double(state.range(0)));
    std::size_t asked = 0;
    const auto isFree = [&asked](PointXY low, PointXY high) {
        ++asked;
        return vkRangeIsFree(low.y, low.x, high.y, high.x) != 0;
    };
    OutlineGrid grid;
    for (auto _ : state) {
        grid = OutlineFillPlaces(ring, label, OutlineFillMode::Grid2, spacing, spacing, kBox,
                                 isFree, OutlineFillPlaceLimit);
        benchmark::DoNotOptimize(grid.points.data());
    }
    state.counters["candidates"] = double(grid.candidates);
    state.counters["places"] = double(grid.points.size());
    state.counters["free_tests"] = double(asked);
    // Seconds per test: the drawing is scanned for each.
    state.counters["free_test"] = benchmark::Counter(
        double(asked), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// Each free test scans the 10^6 entities (about 0.15 s here): 10^5 places would take hours,
// so the counter gives the cost that a larger grid multiplies.
BENCHMARK(BM_OutlineFillPlacesWithFreeTest)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    return RunCadBenchmarks(argc, argv);
}
