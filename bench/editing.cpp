// The editing operations on large drawings. Showing hidden entities visits every entity of the
// model space by its index: 10^5 and 10^6 entities should differ by about ten, as the look-up
// by index must not walk the block. Scaling 10^4 and 10^5 selected texts, in the embedded
// AutoCAD (automation, entity by entity) and in MicroStation V8 (one BASIC macro over the
// selection): the cost per text, at two sizes.

#include "bench/support/benchmain.h"
#include "cadbridge/attach/cadattachment.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/operationframe.h"
#include "cadbridge/windows/vkfrm.h"
#include "cadhost/acad/acadhost.h"
#include "cadhost/acad/commandline.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/ustn/ustnhost.h"
#include "model/editing/hiddenelements.h"
#include "model/editing/scaleelements.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace {

// The embedded CAD holding `count` entities made by `make`, attached as the program attaches.
template <class Host>
class EditedDrawing
{
public:
    EditedDrawing(std::unique_ptr<Host> host, int kind, int count,
                  const std::function<cadhost::Entity(int)>& make)
        : m_cad(std::move(host))
    {
        handles.reserve(std::size_t(count));
        for (int i = 0; i < count; ++i)
            handles.push_back(add(make(i)));
        vkCadKind = kind;
        if (vkInitialize())
            vkDisconnect();
    }
    ~EditedDrawing()
    {
        vkReleaseCadLink();
        vkCadKind = CadKind::None;
        // The release frees the bridge window too; the next drawing's macros need it, as the
        // program has it from start-up.
        vkFrm = std::make_unique<TvkFrm>();
    }
    EditedDrawing(const EditedDrawing&) = delete;
    EditedDrawing& operator=(const EditedDrawing&) = delete;

    Host& cad() const { return *m_cad; }
    cadhost::Drawing& drawing() const { return *drawingOf(*m_cad); }
    std::vector<cadhost::Handle> handles;

private:
    static cadhost::Drawing* drawingOf(const cadhost::AcadHost& host) { return host.activeDrawing(); }
    static cadhost::Drawing* drawingOf(const cadhost::UstnHost& host) { return &host.drawing(); }
    cadhost::Handle add(cadhost::Entity e)
    {
        if constexpr (std::is_same_v<Host, cadhost::UstnHost>)
            return m_cad->addElement(std::move(e));
        else
            return drawingOf(*m_cad)->add(std::move(e));
    }

    std::unique_ptr<Host> m_cad;
};

cadhost::Entity gridText(int i)
{
    return cadhost::Entity::text(QStringLiteral("t%1").arg(i), {double(i % 1000) * 3, double(i / 1000) * 3, 0}, 1.0);
}

void BM_ShowHiddenElements(benchmark::State& state)
{
    const EditedDrawing<cadhost::AcadHost> cad(
        std::make_unique<cadhost::AcadHost>(cadhost::AcadIdentity::autoCad(19)), CadKind::Acad,
        int(state.range(0)), [](int i) {
            cadhost::Entity e = cadhost::Entity::circle({double(i % 1000), double(i / 1000), 0}, 0.4);
            e.visible = i % 2 == 0;
            return e;
        });
    for (auto _ : state)
        benchmark::DoNotOptimize(ShowHiddenElements());
    state.counters["entities"] = double(state.range(0));
    state.counters["per_entity"] = benchmark::Counter(double(state.range(0)) * double(state.iterations()),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ShowHiddenElements)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The person's selection of every text, made again before each run (the operation releases it).
void BM_ScaleSelectedTextsAutoCad(benchmark::State& state)
{
    const EditedDrawing<cadhost::AcadHost> cad(
        std::make_unique<cadhost::AcadHost>(cadhost::AcadIdentity::autoCad(19)), CadKind::Acad,
        int(state.range(0)), gridText);
    double factor = 2.0;
    for (auto _ : state) {
        state.PauseTiming();
        cad.cad().commandLine().evaluateLisp(QStringLiteral("(ssget \"X\" '((0 . \"TEXT\")))"));
        state.ResumeTiming();
        benchmark::DoNotOptimize(ScaleElements(1, factor));
        factor = 1.0 / factor; // the texts keep their size from run to run
    }
    state.counters["per_text"] = benchmark::Counter(double(state.range(0)) * double(state.iterations()),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ScaleSelectedTextsAutoCad)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ScaleSelectedTextsV8(benchmark::State& state)
{
    const EditedDrawing<cadhost::UstnHost> cad(std::make_unique<cadhost::UstnHost>(cadhost::UstnIdentity::v8()),
                                               CadKind::Ustn, int(state.range(0)), gridText);
    double factor = 2.0;
    for (auto _ : state) {
        state.PauseTiming();
        for (const cadhost::Handle h : cad.handles)
            cad.cad().select({cad.cad().activeModel(), h});
        state.ResumeTiming();
        benchmark::DoNotOptimize(ScaleElements(1, factor));
        factor = 1.0 / factor;
    }
    state.counters["per_text"] = benchmark::Counter(double(state.range(0)) * double(state.iterations()),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ScaleSelectedTextsV8)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return RunCadBenchmarks(argc, argv);
}
