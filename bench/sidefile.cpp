// The attribute side file with 100k records: saving them all, opening the file, and reading
// every record back; and the attributes of 100k elements read one by one as the bridge reads
// them, with the store opened for every read and shared by the reads in a row.

#include "cadbridge/xdata/attributesidefile.h"
#include "model/sidefilestore.h"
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

// One element's attributes a round, as the drawing is read element by element.
void BM_SideFileReadPerElement(benchmark::State& state, bool shared)
{
    constexpr int records = 100000;
    InstallSideFileStore();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.dgn.ovb"));
    fill(path, records);
    int i = 0;
    qint64 bytes = 0;
    for (auto _ : state) {
        const qint32 key = elementKey(i++ % records);
        const auto record = shared ? vkReadAttributeSideFile(path)->record(key)
                                   : vkOpenAttributeSideFile(path)->record(key);
        bytes += record ? record->size() : 0;
    }
    benchmark::DoNotOptimize(bytes);
    vkForgetReadAttributeSideFile();
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK_CAPTURE(BM_SideFileReadPerElement, OpenedForEachRead, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SideFileReadPerElement, SharedByTheReads, true)
    ->Iterations(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SideFileSave)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SideFileOpenAndReadAll)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SideFileUpdateOne)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
