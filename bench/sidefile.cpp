// The attribute side file with 100k records: saving them all, opening the file, and reading
// every record back.

#include "model/synbigtable.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

QByteArray attributeText(int i)
{
    return "NR=" + QByteArray::number(i) + ";OPIS=budynek mieszkalny;KOD=BUBD" + QByteArray::number(i % 97);
}

// Element IDs as a drawing hands them out: ascending, with gaps where elements were deleted.
std::int32_t elementKey(int i)
{
    return 1000 + i * 3 + (i % 7 == 0 ? 40000 : 0);
}

void fill(const QString& path, int records)
{
    TSynBigTable store(path);
    for (int i = 0; i < records; ++i)
        store.Add(attributeText(i), elementKey(i));
}

void BM_SideFileSave(benchmark::State& state)
{
    const int records = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("plan.dgn.ovb"));
        state.ResumeTiming();
        fill(path, records);
    }
    state.SetItemsProcessed(state.iterations() * records);
}

void BM_SideFileOpenAndReadAll(benchmark::State& state)
{
    const int records = int(state.range(0));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.dgn.ovb"));
    fill(path, records);
    QByteArray data;
    for (auto _ : state) {
        TSynBigTable store(path);
        qint64 bytes = 0;
        for (int i = 0; i < records; ++i) {
            store.Get(elementKey(i), data);
            bytes += data.size();
        }
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * records);
}

void BM_SideFileUpdateOne(benchmark::State& state)
{
    // What the bridge does per element: open, look up, replace one record, save on freeing.
    const int records = int(state.range(0));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.dgn.ovb"));
    fill(path, records);
    int i = 0;
    for (auto _ : state) {
        TSynBigTable store(path);
        store.Update(elementKey(i++ % records), "NR=1;OPIS=zmieniony");
    }
}

} // namespace

BENCHMARK(BM_SideFileSave)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SideFileOpenAndReadAll)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SideFileUpdateOne)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
