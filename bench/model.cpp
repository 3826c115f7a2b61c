// The drawing model's operations on models of 10k and 100k entities: the time at 100k should
// stay within about 12 times the time at 10k. Operations that read entities lying anywhere in
// memory grow faster, as a model of 100k no longer fits in the processor's caches: compare them
// with ScatteredTextReadPerSymbol, which does nothing but such reads.
//
// The program runs an operation once, on a model read a moment before, with the caches full of
// what the CAD and the program did meanwhile. Repeated on one model, a 10k model stays in the
// caches between rounds and a 100k one does not, which measures the caches' size rather than
// the operation; the Cold rounds therefore push the model out of the caches first. The Warm
// rounds are the plain repetition. Compare sizes from one run with --benchmark_repetitions and
// --benchmark_enable_random_interleaving, so that a slow spell of a shared machine falls on
// every size alike.

#include "model/cadmodel.h"
#include "model/entityhandles.h"
#include "model/entitylayers.h"
#include "model/entitylookup.h"
#include "model/joinentities.h"
#include "model/modeltransform.h"
#include "model/nearesttext.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

enum class Caches { Warm, Cold };

// Begins a round: in a cold one, everything the last round left in the caches is pushed out by
// writing to memory far larger than they are, out of the round's time.
void beginRound(benchmark::State& state, Caches caches)
{
    if (caches == Caches::Warm)
        return;
    static std::vector<char> elsewhere(std::size_t(128) << 20);
    state.PauseTiming();
    for (std::size_t i = 0; i < elsewhere.size(); i += 64)
        ++elsewhere[i];
    state.ResumeTiming();
}

constexpr double originX = 5500000, originY = 7400000;

// A line string cut into pieces, shuffled and each drawn either way: a complex element read
// back from the CAD piece by piece.
std::unique_ptr<CmEntities> cutLine(int pieces, bool withArcs)
{
    std::mt19937 random(42);
    std::uniform_real_distribution<double> step(0.5, 2.0);
    std::vector<std::unique_ptr<CmEntity>> members;
    PointXYZ at{originX, originY, 100};
    PointXYZ* lastEnd = nullptr; // where the previous line ends, moved onto a following arc
    for (int i = 0; i < pieces; ++i) {
        if (withArcs && i % 2 == 1) {
            auto a = std::make_unique<CmArcEntity>();
            a->radius = step(random);
            a->x = at.x - a->radius; // starting at `at` with angle 0, within rounding
            a->y = at.y;
            a->z = at.z;
            a->sweepAngle = 0.5;
            if (lastEnd)
                *lastEnd = a->StartPoint();
            at = a->EndPoint();
            lastEnd = nullptr;
            members.push_back(std::move(a));
        } else {
            auto line = std::make_unique<CmPolylineEntity>();
            const PointXYZ next{at.x + step(random), at.y + step(random) - 1.25, at.z};
            const bool forward = random() % 2;
            line->AddVertex(forward ? at.x : next.x, forward ? at.y : next.y, at.z);
            line->AddVertex(forward ? next.x : at.x, forward ? next.y : at.y, at.z);
            lastEnd = &line->Vertices.at(forward ? 1 : 0);
            at = next;
            members.push_back(std::move(line));
        }
    }
    std::shuffle(members.begin(), members.end(), random);
    auto group = std::make_unique<CmEntities>();
    for (auto& m : members)
        group->AddEntity(std::move(m));
    return group;
}

// Symbols with two attributes and labels on a town's worth of layers, spread over 1 km per 10k.
std::unique_ptr<CmEntities> townModel(int entities)
{
    std::mt19937 random(7);
    const double side = 1000 * std::sqrt(entities / 10000.0);
    std::uniform_real_distribution<double> place(0, side);
    std::uniform_int_distribution<int> layer(0, entities / 10);
    auto model = std::make_unique<CmEntities>();
    for (int i = 0; i < entities; ++i) {
        const QString layerName = QStringLiteral("Warstwa_%1").arg(layer(random));
        if (i % 2 == 0) {
            CmSymbolEntity& s = model->Add<CmSymbolEntity>();
            s.Handle = QString::number(0x100 + 3 * i, 16).toUpper();
            s.Layer = layerName;
            s.x = originX + place(random);
            s.y = originY + place(random);
            for (const char* tag : {"NR", "OPIS"}) {
                CmTextEntity& a = s.Attributes.Add<CmTextEntity>();
                a.XDataString = tag;
                a.Text = QStringLiteral("12");
                a.Layer = layerName;
            }
        } else {
            CmTextEntity& t = model->Add<CmTextEntity>();
            t.Handle = QString::number(0x100 + 3 * i, 16).toUpper();
            t.Layer = i % 4 == 1 ? QStringLiteral("OPISY") : layerName;
            t.Text = QStringLiteral("123.45");
            t.FontHeight = 2;
            t.x = originX + place(random);
            t.y = originY + place(random);
        }
    }
    return model;
}

// A line string cut into pieces, of straight lines alone or with arcs between them.
void JoinCutLine(benchmark::State& state, bool withArcs, Caches caches)
{
    const auto group = cutLine(int(state.range(0)), withArcs);
    for (auto _ : state) {
        beginRound(state, caches);
        const std::unique_ptr<CmEntity> joined = JoinEntities(*group);
        if (!joined)
            state.SkipWithError("the pieces did not join");
        benchmark::DoNotOptimize(joined.get());
    }
    state.SetComplexityN(state.range(0));
}

// One search near every symbol, as the exports label their symbols.
void NearestTextPerSymbol(benchmark::State& state, Caches caches)
{
    const auto model = townModel(int(state.range(0)));
    for (auto _ : state) {
        beginRound(state, caches);
        const NearestTextFinder finder(*model);
        int found = 0;
        for (const auto& e : model->EntList())
            if (const auto* s = ExactlyAs<CmSymbolEntity>(e.get()))
                found += finder.Find(QStringLiteral("opisy"), s->x, s->y, 2) != nullptr;
        benchmark::DoNotOptimize(found);
    }
    state.SetComplexityN(state.range(0));
}

// What one read of a text anywhere in the model costs, as each search above reads a few texts
// near its symbol, which lie anywhere in memory: the same walk reading one text per symbol in
// a shuffled order. The search's growth over this one's is the search's own.
void ScatteredTextReadPerSymbol(benchmark::State& state)
{
    const auto model = townModel(int(state.range(0)));
    std::vector<const CmTextEntity*> texts;
    for (const auto& e : model->EntList())
        if (const auto* t = ExactlyAs<CmTextEntity>(e.get()))
            texts.push_back(t);
    std::shuffle(texts.begin(), texts.end(), std::mt19937(11));
    for (auto _ : state) {
        double sum = 0;
        std::size_t next = 0;
        for (const auto& e : model->EntList())
            if (const auto* s = ExactlyAs<CmSymbolEntity>(e.get())) {
                sum += s->x + texts[next]->FontHeight;
                next = (next + 1) % texts.size();
            }
        benchmark::DoNotOptimize(sum);
    }
    state.SetComplexityN(state.range(0));
}

// One look-up for every handle of the model.
void HandleLookups(benchmark::State& state, Caches caches)
{
    const auto model = townModel(int(state.range(0)));
    const QStringList handles = GetEntityHandles(*model);
    for (auto _ : state) {
        beginRound(state, caches);
        const CmHandleIndex index(*model);
        int found = 0;
        for (const QString& h : handles)
            found += index.Find(h) != nullptr;
        benchmark::DoNotOptimize(found);
    }
    state.SetComplexityN(state.range(0));
}

void HandlesOutAndIn(benchmark::State& state, Caches caches)
{
    const auto model = townModel(int(state.range(0)));
    for (auto _ : state) {
        beginRound(state, caches);
        const QStringList handles = GetEntityHandles(*model);
        benchmark::DoNotOptimize(SetEntityHandles(*model, handles));
    }
    state.SetComplexityN(state.range(0));
}

void DistinctLayers(benchmark::State& state, Caches caches)
{
    const auto model = townModel(int(state.range(0)));
    for (auto _ : state) {
        beginRound(state, caches);
        benchmark::DoNotOptimize(GetEntityLayers(*model).size());
    }
    state.SetComplexityN(state.range(0));
}

void TransformLines(benchmark::State& state, Caches caches)
{
    const auto model = std::make_unique<CmEntities>();
    for (int i = 0; i < state.range(0); ++i) {
        CmPolylineEntity& line = model->Add<CmPolylineEntity>();
        for (int v = 0; v < 5; ++v)
            line.AddVertex(6568000 + i % 1000 + v, 5763000 + i / 1000 + v, 100);
    }
    // There and back, so that every round starts from the same model.
    CoordinateTransform there, back;
    there.SetSourceSystem(QStringLiteral("2000/6"), false);
    there.SetTargetSystem(QStringLiteral("1992"), false);
    back.SetSourceSystem(QStringLiteral("1992"), false);
    back.SetTargetSystem(QStringLiteral("2000/6"), false);
    for (auto _ : state) {
        beginRound(state, caches);
        if (TransformModel(*model, there) != TransformStatus::Done ||
            TransformModel(*model, back) != TransformStatus::Done)
            state.SkipWithError("the model was not transformed");
    }
    state.SetComplexityN(state.range(0));
}

void BuildAndFreeModel(benchmark::State& state)
{
    for (auto _ : state) {
        const auto model = townModel(int(state.range(0)));
        benchmark::DoNotOptimize(model->Count());
    }
    state.SetComplexityN(state.range(0));
}

void RemoveDuplicates(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        TPointList list;
        for (int i = 0; i < state.range(0); ++i)
            list.AddPoint(i / 100, 0, 0); // runs of a hundred equal points
        state.ResumeTiming();
        benchmark::DoNotOptimize(RemoveDuplicatePoints(list));
    }
    state.SetComplexityN(state.range(0));
}

// Other work on the machine only ever adds time, so the least of the repetitions is reported
// beside their median.
double least(const std::vector<double>& times)
{
    return *std::min_element(times.begin(), times.end());
}

void modelSizes(benchmark::internal::Benchmark* b)
{
    b->Arg(10000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
    b->ComputeStatistics("min", least);
}

void registerBenchmarks()
{
    for (const auto& [caches, round] :
         {std::pair{Caches::Cold, "Cold"}, std::pair{Caches::Warm, "Warm"}}) {
        const std::string in = std::string("/") + round;
        modelSizes(benchmark::RegisterBenchmark(("JoinCutLine/PolylineChain" + in).c_str(),
                                                JoinCutLine, false, caches));
        modelSizes(benchmark::RegisterBenchmark(("JoinCutLine/MixedChain" + in).c_str(),
                                                JoinCutLine, true, caches));
        // Beyond 10^5 too: the step from 10^4 to 10^5 is where the texts stop fitting in the
        // processor's caches, and the sizes past it show whether the search grows any further.
        auto* nearest = benchmark::RegisterBenchmark(("NearestTextPerSymbol" + in).c_str(),
                                                     NearestTextPerSymbol, caches);
        modelSizes(nearest);
        nearest->Arg(300000)->Arg(1000000);
        if (caches == Caches::Warm) {
            auto* scattered = benchmark::RegisterBenchmark("ScatteredTextReadPerSymbol",
                                                           ScatteredTextReadPerSymbol);
            modelSizes(scattered);
            scattered->Arg(300000)->Arg(1000000);
        }
        modelSizes(
            benchmark::RegisterBenchmark(("HandleLookups" + in).c_str(), HandleLookups, caches));
        modelSizes(benchmark::RegisterBenchmark(("HandlesOutAndIn" + in).c_str(), HandlesOutAndIn,
                                                caches));
        modelSizes(
            benchmark::RegisterBenchmark(("DistinctLayers" + in).c_str(), DistinctLayers, caches));
    }
    // Arithmetic on a few points per entity, for which the caches make no difference.
    modelSizes(benchmark::RegisterBenchmark("TransformLines", TransformLines, Caches::Warm));
    modelSizes(benchmark::RegisterBenchmark("BuildAndFreeModel", BuildAndFreeModel));
    modelSizes(benchmark::RegisterBenchmark("RemoveDuplicates", RemoveDuplicates));
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    registerBenchmarks();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
