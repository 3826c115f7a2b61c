// Reading a DXF of 100,000 entities into the embedded CAD: time, bytes per second and peak
// memory. Beside it in the same run ezdxf reads the same file as a whole process: compare the
// bytes per second. The aim is 50 MB/s or more for the CAD's reader.
//
// The file (about 18 MiB) is made by a child process, so that the peak resident size of this
// process ("peak_MiB") is that of reading alone. ezdxf 0.18 (Debian's python3-ezdxf) reading
// the same file with ezdxf.readfile() peaked at 246 MiB; measure that again with
//   bench_dxfread --benchmark_filter=none --keep=/tmp/b.dxf
//   /usr/bin/time -v /usr/bin/python3 -c "import ezdxf; ezdxf.readfile('/tmp/b.dxf')"
#include "cadhost/drawing/drawing.h"
#include "cadhost/dxf/dxffile.h"
#include "bench/support/ezdxfrun.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace {

using namespace cadhost;

constexpr int EntityCount = 100'000;

// A survey base map's mix: lines, polylines, texts, block references with an attribute,
// circles, most with the program's extended data.
void writeSampleFile(const QString& path)
{
    Drawing d;
    d.addBlock(QStringLiteral("ZNAK"));
    d.add(Entity::circle({0, 0, 0}, 0.5), QStringLiteral("ZNAK"));
    d.registerApplication(QStringLiteral("OVRA"));
    for (int i = 0; i < EntityCount; ++i) {
        const double x = 1000.0 + (i % 500) * 2.5;
        const double y = 2000.0 + (i / 500) * 2.5;
        Entity e = [&] {
            switch (i % 5) {
            case 0: return Entity::line({x, y, 0}, {x + 2, y + 1, 0});
            case 1:
                return Entity::polyline(EntityKind::LwPolyline,
                                        {{x, y, 0}, {x + 1, y, 0}, {x + 1, y + 1, 0}, {x, y + 1, 0}},
                                        true);
            case 2: return Entity::text(QStringLiteral("Dz. %1/2").arg(i), {x, y, 0}, 1.5);
            case 3: return Entity::insert(QStringLiteral("ZNAK"), {x, y, 0});
            default: return Entity::circle({x, y, 0}, 0.25);
            }
        }();
        if (i % 5 != 4)
            e.xdata.push_back({QStringLiteral("OVRA"),
                               {{1000, QStringLiteral("kod=BUD%1;obiekt=%2").arg(i % 97).arg(i)}}});
        d.add(std::move(e));
    }
    if (!saveDxf(d, path).ok)
        std::abort();
}

QString samplePath()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString file = dir.filePath(QStringLiteral("mapa.dxf"));
        const pid_t child = fork();
        if (child == 0) {
            writeSampleFile(file);
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            std::abort();
        return file;
    }();
    return path;
}

double peakMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

void BM_OpenDxf100kEntities(benchmark::State& state)
{
    const QString path = samplePath();
    for (auto _ : state) {
        DxfResult result;
        std::unique_ptr<Drawing> d = openDxf(path, &result);
        if (!d || d->modelSpace().count() != EntityCount)
            state.SkipWithError("the file did not read");
        benchmark::DoNotOptimize(d);
    }
    const qint64 size = QFile(path).size();
    state.counters["file_MiB"] = double(size) / (1024.0 * 1024.0);
    state.counters["peak_MiB"] = peakMiB();
    state.SetBytesProcessed(state.iterations() * size);
}
BENCHMARK(BM_OpenDxf100kEntities)->Unit(benchmark::kMillisecond)->Iterations(3);

// ezdxf reading the same file, as one process.
void BM_EzdxfReadDxf100kEntities(benchmark::State& state)
{
    const QString path = samplePath();
    for (auto _ : state) {
        const std::optional<double> seconds =
            EzdxfSeconds(QStringLiteral("ezdxf_dxfread.py"), {path});
        if (!seconds) {
            state.SkipWithError("no python3 with ezdxf");
            return;
        }
        state.SetIterationTime(*seconds);
    }
    state.SetBytesProcessed(state.iterations() * QFile(path).size());
}
BENCHMARK(BM_EzdxfReadDxf100kEntities)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

// "--keep=PATH" copies the sample file there (for measuring another reader on it).
int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--keep=", 7) == 0) {
            QFile::remove(QString::fromLocal8Bit(argv[i] + 7));
            QFile::copy(samplePath(), QString::fromLocal8Bit(argv[i] + 7));
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
