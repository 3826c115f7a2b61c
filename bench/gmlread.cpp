// GML reading at the sizes of a county's base map: 10^5 and 10^6 generated features read into a
// model, time and peak memory, and beside it ogr2ogr reading the same file into CSV, as a ratio.

#include "bench/support/benchmain.h"
#include "exchange/gml/gmlreader.h"
#include "exchange/gml/gmlwriter.h"
#include "model/cadmodel.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sys/resource.h>

namespace {

// A file of lines, surfaces and points under 100 rules, written by our writer.
QString writeFeatures(const QTemporaryDir& dir, int features)
{
    std::vector<GmlRule> rules;
    const char* targets[] = {"GM_Curve", "GM_Surface", "GM_Point"};
    for (int r = 0; r < 100; ++r) {
        GmlRule rule;
        rule.Key = QStringLiteral("KOD=K%1;LA=W").arg(r);
        rule.Target = QString::fromLatin1(targets[r % 3]);
        rule.AtFlag = r % 2 == 0;
        rule.NsId = QStringLiteral("ges");
        rule.Base = QStringLiteral("GESUT");
        rule.ElementName = QStringLiteral("ges:GES_Obiekt%1").arg(r);
        rule.Childs = QStringLiteral("kod=$attr();rodzaj=a|b;$geom;opis=$attr()");
        rules.push_back(rule);
    }
    CmEntities model;
    for (int i = 0; i < features; ++i) {
        const int r = i % 100;
        const double x = 7500000 + (i % 1000) * 30.0, y = 5800000 + (i / 1000) * 30.0;
        const QString attrs = QStringLiteral("KOD=K%1;kod=K%1;opis=element %2").arg(r).arg(i);
        if (r % 3 == 2) {
            auto& s = model.Add<CmSymbolEntity>();
            s.x = x;
            s.y = y;
            s.Layer = QStringLiteral("W");
            s.XDataString = attrs;
            s.Handle = QString::number(i + 0x100, 16);
            continue;
        }
        auto& l = model.Add<CmPolylineEntity>();
        l.Layer = QStringLiteral("W");
        l.XDataString = attrs;
        l.Handle = QString::number(i + 0x100, 16);
        for (const auto& [dx, dy] : {std::pair{0.0, 0.0}, {20.0, 0.0}, {20.0, 20.0}, {0.0, 20.0}})
            l.AddVertex(x + dx, y + dy, 0);
        l.Closed = r % 3 == 1;
    }
    GmlWriteRequest request;
    request.fileName = dir.filePath(QStringLiteral("mapa.gml"));
    request.model = &model;
    request.rules = &rules;
    request.baseFilter = QStringLiteral(",GESUT,");
    request.srsName = QStringLiteral("urn:ogc:def:crs:EPSG::2178");
    request.options.XYGeodeticOrder = true;
    WriteGml(request);
    return request.fileName;
}

long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void ReadGml(benchmark::State& state)
{
    const int features = int(state.range(0));
    QTemporaryDir dir;
    const QString path = writeFeatures(dir, features);
    std::vector<GmlRule> rules;
    for (int r = 0; r < 100; r += 2) {
        GmlRule rule;
        rule.Key = QStringLiteral("KOD=K%1;LA=W%1;CO=3;LW=1").arg(r);
        rule.Target = QStringLiteral("GM_Curve");
        rule.NsId = QStringLiteral("ges");
        rule.ElementName = QStringLiteral("ges:GES_Obiekt%1").arg(r);
        rules.push_back(rule);
    }
    const QString ogr = QStandardPaths::findExecutable(QStringLiteral("ogr2ogr"));
    double ours = 0, theirs = 0;
    long peakBefore = 0, peakAfter = 0;
    GmlReadResult result;
    for (auto _ : state) {
        peakBefore = peakKilobytes();
        QElapsedTimer timer;
        timer.start();
        {
            CmEntities model;
            GmlOptions options;
            GmlReadRequest request;
            request.fileName = path;
            request.rules = &rules;
            request.options = &options;
            result = ReadGmlFile(request, model);
            ours = double(timer.nsecsElapsed()) / 1e6;
            peakAfter = peakKilobytes();
        }
        if (!ogr.isEmpty()) {
            timer.restart();
            QProcess process;
            process.start(ogr, {QStringLiteral("-f"), QStringLiteral("CSV"), QStringLiteral("-overwrite"),
                                dir.filePath(QStringLiteral("ogr.csv")), path});
            process.waitForFinished(-1);
            theirs = double(timer.nsecsElapsed()) / 1e6;
        }
    }
    state.counters["features"] = result.features;
    state.counters["recognised"] = result.recognised;
    state.counters["file_MB"] = double(QFileInfo(path).size()) / 1e6;
    state.counters["peak_MB_growth"] = double(peakAfter - peakBefore) / 1024.0;
    state.counters["ms_velmar"] = ours;
    state.counters["ms_ogr2ogr_csv"] = theirs;
    state.counters["ratio"] = theirs > 0 ? ours / theirs : 0;
}

} // namespace

BENCHMARK(ReadGml)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    return RunCoreBenchmarks(argc, argv);
}
