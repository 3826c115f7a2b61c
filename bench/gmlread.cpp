// GML reading at the sizes of a county's base map: 10^5 and 10^6 generated features read into a
// model, time and peak memory, and beside it ogr2ogr reading the same file into CSV, as a ratio.
// Each reader runs in a process of its own, so that its peak memory is its own: ours is this
// program started again with --read-gml FILE RESULT.

#include "bench/support/benchmain.h"
#include "exchange/gml/gmlreader.h"
#include "exchange/gml/gmlwriter.h"
#include "model/cadmodel.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

namespace {

// A file of lines, surfaces and points under 100 rules, written by our writer.
QString writeFeatures(const QTemporaryDir& dir, int features)
{
    // The 100 rules differ in KOD, in element name and in geometry: r % 3 takes the targets in
    // turn, so that rule 34 writes ges:GES_Obiekt34 as GM_Surface (34 % 3 = 1). The features below
    // choose their shape by the same remainder, and the two must stay in step.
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
        // Feature i falls to rule i % 100 through its KOD. Feature 1234 gets KOD=K34 and stands in
        // column 234 of row 1, at x = 7507020, y = 5800030. The 20 m shapes on a 30 m lattice
        // leave 10 m between neighbours.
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
        // Remainder 1 is the surface, a closed ring of four vertices; remainder 0 stays open, a
        // curve along three sides of the square.
        l.Closed = r % 3 == 1;
    }
    // The request holds only pointers to the model and the rules, so both have to live until
    // WriteGml returns.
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

// The defaults stand for a run that never took place: exit code -1 is also what a failed fork or a
// child ended by a signal leaves, and a zero time or peak makes ReadGml report a ratio of 0.
struct ChildRun
{
    double ms = 0;
    double peakMB = 0;
    int exitCode = -1;
};

// Runs a program to its end; its time and its own peak resident memory.
ChildRun runChild(const QString& program, const QStringList& arguments)
{
    // These byte arrays own the text that argv points into, so they are filled completely first
    // and stay alive past the fork.
    std::vector<QByteArray> args{QFile::encodeName(program)};
    for (const QString& a : arguments)
        args.push_back(QFile::encodeName(a));
    std::vector<char*> argv;
    for (QByteArray& a : args)
        argv.push_back(a.data());
    // execv finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    ChildRun run;
    QElapsedTimer timer;
    timer.start();
    const pid_t child = fork();
    if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        // execv does not search PATH, so the program has to come as a path, which both calls in
        // ReadGml give.
        execv(argv[0], argv.data());
        // Reached only when execv failed. _exit leaves the buffers and exit handlers copied from
        // the parent untouched, and 127 reaches the caller as an exit code other than 0.
        _exit(127);
    }
    if (child < 0)
        return run;
    int status = 0;
    rusage usage{};
    // wait4 reports the usage of this one child, where getrusage over all children would give the
    // largest peak among them, and the second reader could inherit the first one's figure.
    wait4(child, &status, 0, &usage);
    // The time runs from before the fork, so the start of the process counts for both readers
    // alike.
    run.ms = double(timer.nsecsElapsed()) / 1e6;
    // Linux gives ru_maxrss in kilobytes: 204800 becomes 200 MB.
    run.peakMB = double(usage.ru_maxrss) / 1024.0;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::vector<GmlRule> readRules()
{
    std::vector<GmlRule> rules;
    // Only the even numbers get a rule, so 50 of the 100 element names in the file are known to
    // the reader and the other half of the features meets no rule.
    for (int r = 0; r < 100; r += 2) {
        GmlRule rule;
        // arg() replaces both places of %1: for r = 4 the key is KOD=K4;LA=W4;CO=3;LW=1.
        rule.Key = QStringLiteral("KOD=K%1;LA=W%1;CO=3;LW=1").arg(r);
        rule.Target = QStringLiteral("GM_Curve");
        rule.NsId = QStringLiteral("ges");
        rule.ElementName = QStringLiteral("ges:GES_Obiekt%1").arg(r);
        rules.push_back(rule);
    }
    return rules;
}

// The child's work: the file read into a model, its counts written to `resultFile`.
int readInChild(const QString& gmlFile, const QString& resultFile)
{
    const std::vector<GmlRule> rules = readRules();
    CmEntities model;
    GmlOptions options;
    GmlReadRequest request;
    request.fileName = gmlFile;
    request.rules = &rules;
    request.options = &options;
    const GmlReadResult result = ReadGmlFile(request, model);
    QFile out(resultFile);
    if (!out.open(QIODevice::WriteOnly))
        return 2;
    // The parent splits this line at the spaces and takes the first two numbers by position, so
    // their order must not change.
    out.write(QByteArray::number(result.features) + ' ' + QByteArray::number(result.recognised) + ' ' +
              QByteArray::number(model.Count()));
    return result.complete ? 0 : 1;
}

void ReadGml(benchmark::State& state)
{
    const int features = int(state.range(0));
    QTemporaryDir dir;
    const QString path = writeFeatures(dir, features);
    const QString counts = dir.filePath(QStringLiteral("wynik.txt"));
    const QString ogr = QStandardPaths::findExecutable(QStringLiteral("ogr2ogr"));
    ChildRun ours, theirs;
    for (auto _ : state) {
        ours = runChild(QCoreApplication::applicationFilePath(), {QStringLiteral("--read-gml"), path, counts});
        // Covers an incomplete read (1), a result file that did not open (2), a failed execv (127)
        // and a child that never ran or was killed (-1).
        if (ours.exitCode != 0)
            state.SkipWithError("the file was not read whole");
        // Without ogr2ogr on the PATH `theirs` keeps its zeros. With it, the benchmark's own time
        // is the sum of both children, so compare the ms counters instead.
        if (!ogr.isEmpty())
            theirs = runChild(ogr, {QStringLiteral("-f"), QStringLiteral("CSV"), QStringLiteral("-overwrite"),
                                    dir.filePath(QStringLiteral("ogr.csv")), path});
    }
    QFile result(counts);
    QList<QByteArray> read;
    if (result.open(QIODevice::ReadOnly))
        read = result.readAll().split(' ');
    // value() gives an empty array for a missing position, so a result file that is absent shows
    // as 0 features.
    state.counters["features"] = read.value(0).toDouble();
    state.counters["recognised"] = read.value(1).toDouble();
    state.counters["file_MB"] = double(QFileInfo(path).size()) / 1e6;
    state.counters["ms_velmar"] = ours.ms;
    state.counters["peak_MB_velmar"] = ours.peakMB;
    state.counters["ms_ogr2ogr_csv"] = theirs.ms;
    state.counters["peak_MB_ogr2ogr"] = theirs.peakMB;
    state.counters["time_ratio"] = theirs.ms > 0 ? ours.ms / theirs.ms : 0;
    state.counters["memory_ratio"] = theirs.peakMB > 0 ? ours.peakMB / theirs.peakMB : 0;
}

} // namespace

BENCHMARK(ReadGml)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    // Tested before the benchmark library sees the arguments, so that the child started by
    // runChild reads the file and runs no benchmarks.
    if (argc == 4 && QByteArray(argv[1]) == "--read-gml") {
        QCoreApplication app(argc, argv);
        return readInChild(QFile::decodeName(argv[2]), QFile::decodeName(argv[3]));
    }
    return RunCoreBenchmarks(argc, argv);
}
