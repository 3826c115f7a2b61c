// Transformations of a million points, 2000/6 to 1992 and 1965/1 to 1992, beside PROJ's cs2cs
// on the same points (a whole process reading and writing text, as a user would run it).

#include "coordsys/coordinatetransform.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdlib>
#include <random>
#include <vector>

namespace {

// Both benchmarks process this many points per iteration, so their items per second can be
// compared.
constexpr int kPoints = 1000000;

// One source system under two names, `system` for CoordinateTransform and `epsg` for cs2cs, with
// the rectangle its points are drawn from. X is the northing and Y the easting, in metres.
struct PointSet
{
    const char* system;
    const char* epsg;
    double minX, minY, maxX, maxY;
};

// Zone 6 of "2000" over Poland, and zone 1 of "1965" within 150 km of its centre.
constexpr PointSet kZone6{"2000/6", "EPSG:2177", 5430000, 6400000, 6080000, 6600000};
// The rectangle is 210 km on each side, so its corners lie 105 * sqrt(2), about 148.5 km, from its
// middle.
constexpr PointSet kZone1965{"1965/1", "EPSG:3120", 5360000, 4530000, 5570000, 4740000};

std::vector<SurveyPoint> pointsOf(const PointSet& set)
{
    // The fixed seed gives the same points at each call, so both programs transform identical
    // input.
    std::mt19937 random(42);
    std::uniform_real_distribution<double> x(set.minX, set.maxX), y(set.minY, set.maxY);
    std::vector<SurveyPoint> points;
    points.reserve(kPoints);
    for (int i = 0; i < kPoints; ++i) {
        const double px = x(random);
        points.push_back({px, y(random)});
    }
    return points;
}

void BM_Transform(benchmark::State& state, const PointSet& set)
{
    CoordinateTransform transform;
    transform.SetSourceSystem(set.system, false);
    transform.SetTargetSystem("1992", false);
    const std::vector<SurveyPoint> points = pointsOf(set);
    for (auto _ : state) {
        double sum = 0;
        for (const SurveyPoint& p : points) {
            double x = 0, y = 0;
            transform.TransformPoint(x, y, double(p.X), double(p.Y));
            // Summing the results keeps them in use, so the compiler cannot drop the
            // transformation.
            sum += x + y;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}

// cs2cs over the same points from a file, its output thrown away.
void BM_Cs2cs(benchmark::State& state, const PointSet& set)
{
    if (QStandardPaths::findExecutable(QStringLiteral("cs2cs")).isEmpty()) {
        state.SkipWithError("cs2cs (proj-bin) is not installed");
        return;
    }
    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("points.txt"));
    {
        // The block ends the file's life before cs2cs runs; closing it writes out what is still
        // buffered.
        QFile file(input);
        if (!file.open(QIODevice::WriteOnly)) {
            state.SkipWithError("cannot write the points");
            return;
        }
        QByteArray text;
        for (const SurveyPoint& p : pointsOf(set))
            text += QByteArray::number(double(p.X), 'f', 3) + ' '
                    + QByteArray::number(double(p.Y), 'f', 3) + '\n';
        file.write(text);
    }
    // The quotes keep a path with spaces in one piece for the shell. `dir` must live until the
    // last iteration, as it deletes its folder when destroyed.
    const std::string command = std::string("cs2cs -f %.4f ") + set.epsg + " EPSG:2180 < '"
                                + QFile::encodeName(input).toStdString() + "' > /dev/null";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("cs2cs failed");
    state.SetItemsProcessed(state.iterations() * kPoints);
}

BENCHMARK_CAPTURE(BM_Transform, 2000_6_to_1992, kZone6)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Transform, 1965_1_to_1992, kZone1965)->Unit(benchmark::kMillisecond);
// The work is done in a child process, whose time does not count as this process's CPU time, so
// real time is measured. Two fixed iterations make two million points in a run.
BENCHMARK_CAPTURE(BM_Cs2cs, 2000_6_to_1992, kZone6)
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK_CAPTURE(BM_Cs2cs, 1965_1_to_1992, kZone1965)
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

} // namespace

BENCHMARK_MAIN();
