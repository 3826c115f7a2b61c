// A slope's hachure on long lines: the strokes of a winding slope whose top and foot lines have
// 10^3, 10^4 and 10^5 vertices (growing about as the number of vertices, 10^5 in a second or
// two), and "Wypełnienie skarpy" on lines of 16,000 vertices picked in the embedded AutoCAD and
// MicroStation CONNECT: both picks, the strokes and their drawing by automation, well under 2 s.

#include "bench/support/benchmain.h"
#include "cadbridge/attach/cadattachment.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/operationframe.h"
#include "cadhost/acad/acadhost.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/input/scripteduser.h"
#include "cadhost/ustn/elementtypes.h"
#include "cadhost/ustn/ustnhost.h"
#include "tools/shared/toolcontext.h"
#include "tools/slopes/slopehachure.h"
#include "tools/slopes/slopestrokes.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// A slope about 10 m wide winding along x, 2 m between vertices; the foot line's vertices
// wobble, so that its nearest points are not straight across.
struct LongSlope
{
    std::vector<PointXYZ> top, foot;
};

LongSlope longSlope(int vertices)
{
    LongSlope slope;
    for (int i = 0; i < vertices; ++i) {
        const double x = i * 2.0, wave = 30 * std::sin(i / 40.0);
        slope.top.push_back({x, wave + 10, 5});
        slope.foot.push_back({x + 0.3 * std::sin(i / 3.0), wave, 0});
    }
    return slope;
}

void SlopeStrokesOfLongLines(benchmark::State& state)
{
    const LongSlope slope = longSlope(int(state.range(0)));
    std::size_t strokes = 0;
    for (auto _ : state) {
        const SlopeHachure hachure = ComputeSlopeStrokes(slope.top, slope.foot, 0, 1);
        strokes = hachure.strokes.size();
        benchmark::DoNotOptimize(hachure.strokes.data());
    }
    state.counters["vertices"] = double(state.range(0));
    state.counters["strokes"] = double(strokes);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(SlopeStrokesOfLongLines)
    ->Arg(1'000)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);

// The embedded CAD with the slope's two lines drawn, attached by automation, and the person who
// picks them.
class SlopeInTheCad
{
public:
    SlopeInTheCad(bool connect, const LongSlope& slope)
        : m_connect(connect)
    {
        std::vector<cadhost::Point3> top, foot;
        for (const PointXYZ& p : slope.top)
            top.push_back({p.x, p.y, p.z});
        for (const PointXYZ& p : slope.foot)
            foot.push_back({p.x, p.y, p.z});
        m_topAt = top[top.size() / 2];
        m_footAt = foot[foot.size() / 2];
        if (connect) {
            m_ustn = std::make_unique<cadhost::UstnHost>(cadhost::UstnIdentity::connect());
            m_ustn->setUserInput(&m_user);
            for (const auto& line : {top, foot}) {
                cadhost::Entity e = cadhost::ustn::lineStringEntity(line, false);
                m_ustn->applyActiveSettings(e);
                m_ustn->addElement(std::move(e));
            }
            vkCadKind = CadKind::Ustn;
        } else {
            m_acad = std::make_unique<cadhost::AcadHost>(cadhost::AcadIdentity::autoCad());
            m_acad->setUserInput(&m_user);
            m_top = drawing().add(cadhost::Entity::polyline(cadhost::EntityKind::LwPolyline, top));
            m_foot = drawing().add(cadhost::Entity::polyline(cadhost::EntityKind::LwPolyline, foot));
            vkCadKind = CadKind::Acad;
        }
        if (vkInitialize())
            vkDisconnect();
    }
    ~SlopeInTheCad()
    {
        vkReleaseCadLink();
        vkCadKind = CadKind::None;
    }
    SlopeInTheCad(const SlopeInTheCad&) = delete;
    SlopeInTheCad& operator=(const SlopeInTheCad&) = delete;

    cadhost::Drawing& drawing() const { return m_ustn ? m_ustn->drawing() : *m_acad->activeDrawing(); }
    // The person picks the top line, then the foot line, each at its middle.
    void pickBoth()
    {
        if (m_connect) {
            m_user.point(m_topAt).point(m_footAt);
        } else {
            m_user.pick(m_top, m_topAt).pick(m_foot, m_footAt);
        }
    }
    // The strokes drawn, taken off again; the two lines stay.
    int takeStrokesOff() const
    {
        cadhost::Block& model = drawing().modelSpace();
        const int strokes = model.count() - 2;
        while (model.count() > 2)
            drawing().erase(model.at(model.count() - 1).handle);
        return strokes;
    }

private:
    bool m_connect;
    cadhost::ScriptedUser m_user;
    std::unique_ptr<cadhost::AcadHost> m_acad;
    std::unique_ptr<cadhost::UstnHost> m_ustn;
    cadhost::Handle m_top = 0, m_foot = 0;
    cadhost::Point3 m_topAt, m_footAt;
};

// "Wypełnienie skarpy - rozstaw automatyczny": the slope command of kind 1 with automatic spacing.
void SlopeCommandOnLinesOf16000Vertices(benchmark::State& state)
{
    const LongSlope slope = longSlope(16'000);
    SlopeInTheCad cad(state.range(0) == 1, slope);
    ToolContext context;
    int result = 0, strokes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        cad.pickBoth();
        state.ResumeTiming();
        result = DrawSlope(context, 1, 0.0);
        state.PauseTiming();
        strokes = cad.takeStrokesOff();
        state.ResumeTiming();
    }
    state.SetLabel(state.range(0) == 1 ? "CONNECT" : "AutoCAD");
    state.counters["result"] = result;
    state.counters["strokes"] = strokes;
}
BENCHMARK(SlopeCommandOnLinesOf16000Vertices)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return RunCadBenchmarks(argc, argv);
}
