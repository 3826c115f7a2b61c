/*
 * Builds nested XML texts and times XmlToParamStr on them. Each benchmark makes its text before
 * the timed loop, so the rounds leave out building it, and reports its depth for the fitted growth
 * curve.
 */
#include "common/xmltext.h"

#include <benchmark/benchmark.h>

namespace {

// Deeply nested elements, as a damaged or hostile GML fragment has them: unclosed, closed, and
// with a new name at every level.
QString nested(int depth, bool closed, bool distinctNames)
{
    QString xml;
    for (int i = 0; i < depth; ++i)
        xml += distinctNames ? QStringLiteral("<e%1>").arg(i) : QStringLiteral("<a>");
    xml += QStringLiteral("v");
    // Closes from the innermost level outwards: depth 3 with distinct names ends with e2, e1, e0.
    // When closed is false the loop does not run and the text stops after v.
    for (int i = depth - 1; closed && i >= 0; --i)
        xml += distinctNames ? QStringLiteral("</e%1>").arg(i) : QStringLiteral("</a>");
    return xml;
}

void BM_XmlUnclosedNesting(benchmark::State& state)
{
    const QString xml = nested(int(state.range(0)), false, false);
    for (auto _ : state)
        benchmark::DoNotOptimize(XmlToParamStr(xml));
    state.SetComplexityN(state.range(0));
}
// Each depth is four times the one before, so linear work takes about 4 times as long per step and
// quadratic work about 16 times.
BENCHMARK(BM_XmlUnclosedNesting)->Arg(10'000)->Arg(40'000)->Arg(160'000)->Complexity()
    ->Unit(benchmark::kMillisecond);

void BM_XmlClosedNesting(benchmark::State& state)
{
    const QString xml = nested(int(state.range(0)), true, false);
    for (auto _ : state)
        benchmark::DoNotOptimize(XmlToParamStr(xml));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_XmlClosedNesting)->Arg(10'000)->Arg(40'000)->Arg(160'000)->Complexity()
    ->Unit(benchmark::kMillisecond);

void BM_XmlUnclosedDistinctNames(benchmark::State& state)
{
    const QString xml = nested(int(state.range(0)), false, true);
    for (auto _ : state)
        benchmark::DoNotOptimize(XmlToParamStr(xml));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_XmlUnclosedDistinctNames)->Arg(10'000)->Arg(40'000)->Arg(160'000)->Complexity()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
