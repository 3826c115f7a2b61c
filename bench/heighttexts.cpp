// Height descriptions updated from a large survey: 10^5 texts, each given the height of the
// nearest of 10^5 table points through the tables' grid index.

#include "common/geopnt.h"
#include "mainwindow/coordinatetables.h"
#include "tools/heights/heighttext.h"

#include <benchmark/benchmark.h>

#include <QString>

#include <random>
#include <vector>

namespace {

struct HeightText
{
    QString text;
    double x = 0, y = 0;
};

void UpdateHeightTextsFromTables(benchmark::State& state)
{
    const int count = int(state.range(0));
    // The fixed seed gives the same points and texts in every run.
    std::mt19937 random(7);
    // An offset of at most 0.3 on each axis puts a text no further than about 0.42 from its own
    // point, inside the search radius of 0.5, so a point is within reach of every text.
    std::uniform_real_distribution<double> place(0.0, 1000.0), height(100.0, 150.0), offset(-0.3, 0.3);
    CoordinateTables tables;
    tables.AppendTable(QStringLiteral("pomiar.txt"));
    std::vector<HeightText> texts;
    texts.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        const double x = 5700000.0 + place(random), y = 6500000.0 + place(random), h = height(random);
        tables.AddPointToLastTable(QString::number(i + 1), QStringLiteral("RZ"), x, y, h);
        // The text starts half a metre above its point's height, 120.25 being written as "120.75",
        // so that the update has something to change.
        texts.push_back({QString::number(h + 0.5, 'f', 2), x + offset(random), y + offset(random)});
    }
    HeightTextOptions options;
    options.mode = HeightTextOptions::Mode::UpdateFromTables;
    options.searchRadius = 0.5;
    int changed = 0;
    for (auto _ : state) {
        changed = 0;
        for (const HeightText& t : texts) {
            // A fresh copy for each call keeps the stored texts as they were, and every round does
            // the same work.
            QString wording = t.text;
            double h = 0.0;
            changed += TransformHeightText(options, &tables, wording, h, t.x, t.y) ? 1 : 0;
        }
        benchmark::DoNotOptimize(changed);
    }
    state.counters["texts"] = double(texts.size());
    state.counters["changed"] = double(changed);
}

} // namespace

BENCHMARK(UpdateHeightTextsFromTables)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
