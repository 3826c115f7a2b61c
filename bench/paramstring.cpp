/*
 * Times reading, replacing and adding items in attribute strings of the form
 * "name=value;name=value", and the XML preview of such strings. One builder makes a flat list of
 * 100 items for the benchmarks of single reads and writes; the other makes a chain of nested
 * groups for the preview and the combined look-ups. Both run before the timed loop, so the cost of
 * composing the text stays out of the figures.
 */
#include "common/paramstring.h"
#include "exchange/attributes/xmltreeviewfrm.h"

#include <benchmark/benchmark.h>

namespace {

// An element's attributes as the GML export meets them: 100 items, a few with nested groups.
QString attributeString()
{
    QString list;
    for (int i = 0; i < 100; ++i) {
        // Both %1 take the same number, so item 10 reads "ATR10=(KOD=10;OPIS=opis 10)": its inner
        // semicolon lies within the parentheses, while item 11 has a plain value.
        const QString value = i % 10 == 0 ? QStringLiteral("(KOD=%1;OPIS=opis %1)").arg(i)
                                          : QStringLiteral("wartość %1").arg(i);
        SetParam(list, QStringLiteral("ATR%1").arg(i), value);
    }
    return list;
}

void BM_GetParam(benchmark::State& state)
{
    const QString list = attributeString();
    const QString key = QStringLiteral("ATR%1").arg(state.range(0));
    bool found = false;
    for (auto _ : state)
        benchmark::DoNotOptimize(GetParam(list, key, &found));
}
// The names end at ATR99, so 1000 asks for an absent key and times a search that fails.
BENCHMARK(BM_GetParam)->Arg(0)->Arg(50)->Arg(99)->Arg(1000);

void BM_GetParamTopLevel(benchmark::State& state)
{
    const QString list = attributeString();
    bool found = false;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            GetParamEx(list, QStringLiteral("ATR99"), QStringLiteral(";"), false, &found));
}
BENCHMARK(BM_GetParamTopLevel);

void BM_SetParamExisting(benchmark::State& state)
{
    QString list = attributeString();
    const QString key = QStringLiteral("ATR%1").arg(state.range(0));
    int n = 0;
    // The value alternates between "1" and "0", so the text changes on each pass while its length
    // stays the same after the first.
    for (auto _ : state)
        SetParam(list, key, QString::number(++n % 2));
}
BENCHMARK(BM_SetParamExisting)->Arg(0)->Arg(50)->Arg(99);

void BM_SetParamNew(benchmark::State& state)
{
    const QString base = attributeString();
    for (auto _ : state) {
        // A fresh copy keeps NOWY absent before each call; without it the second pass would
        // replace an item instead of adding one.
        QString list = base;
        SetParam(list, QStringLiteral("NOWY"), QStringLiteral("1"));
        benchmark::DoNotOptimize(list);
    }
}
BENCHMARK(BM_SetParamNew);

// Items nested in one another, "x=(a=(a=(...", closed at the end or never; the attribute
// window's XML preview and the look-ups read them in time linear in the depth.
QString nested(int depth, bool closed)
{
    QString list = QStringLiteral("x=");
    for (int i = 0; i < depth; ++i)
        list += QStringLiteral("(a=");
    list += u'1';
    // Depth 2 gives "x=(a=(a=1));b=2" when closed and "x=(a=(a=1;b=2" when not, where b falls
    // inside the open groups.
    if (closed)
        list += QString(depth, u')');
    return list + QStringLiteral(";b=2");
}

void BM_NestedPreview(benchmark::State& state)
{
    const QString list = nested(int(state.range(0)), state.range(1) != 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(TXmlTreeViewFrm::PreviewXml(list));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_NestedPreview)
    ->ArgsProduct({{1000, 10000, 100000}, {0, 1}})
    ->ArgNames({"depth", "closed"})
    ->Unit(benchmark::kMillisecond);

void BM_NestedLookUps(benchmark::State& state)
{
    const QString list = nested(int(state.range(0)), state.range(1) != 0);
    bool found = false;
    for (auto _ : state) {
        benchmark::DoNotOptimize(GetParamEx(list, QStringLiteral("b"), QStringLiteral(";"), false, &found));
        benchmark::DoNotOptimize(GetParam(list, QStringLiteral("a"), &found));
        benchmark::DoNotOptimize(ParamsToStringList(list, QStringLiteral(";"), true));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_NestedLookUps)
    ->ArgsProduct({{1000, 10000, 100000}, {0, 1}})
    ->ArgNames({"depth", "closed"})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
