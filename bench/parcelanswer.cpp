// The parcel service's answer as the download takes it: read once for the refusal, the system
// and the parcels, their boundaries found. A town's lattice of parcels, and an answer whose
// two rings run through one corner again and again, which is refused at its bound; both grow
// linearly with the parcels or vertices.

#include "bench/support/benchfolders.h"
#include "bench/support/benchmain.h"
#include "bench/support/parcellattice.h"
#include "coordsys/systemtable.h"
#include "exchange/geoportal/parcelanswer.h"
#include "exchange/geoportal/parcelboundaries.h"
#include "model/cadmodel.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <random>

namespace {

// Builds one parcel feature. The gml:id takes n as it is and NUMER takes n + 1, so n must differ
// between the members of one collection for the ids to stay unique.
QByteArray member(int n, const QString& id, const QByteArray& posList)
{
    return "<G2_GO_WFS:featureMember><G2_GO_WFS:Dzialki gml:id=\"Dzialki." + QByteArray::number(n) +
           "\"><G2_GO_WFS:SHAPE><gml:MultiSurface srsName=\"urn:ogc:def:crs:EPSG::2180\"><gml:surfaceMember>"
           "<gml:Polygon><gml:exterior><gml:LinearRing><gml:posList>" + posList +
           "</gml:posList></gml:LinearRing></gml:exterior></gml:Polygon></gml:surfaceMember></gml:MultiSurface>"
           "</G2_GO_WFS:SHAPE><G2_GO_WFS:IDENTYFIKATOR>" + id.toUtf8() + "</G2_GO_WFS:IDENTYFIKATOR>"
           "<G2_GO_WFS:NUMER>" + QByteArray::number(n + 1) + "</G2_GO_WFS:NUMER></G2_GO_WFS:Dzialki></G2_GO_WFS:featureMember>\n";
}

// The root element declares the two namespace prefixes that the members use, so their text is
// valid only inside this wrapper.
QByteArray collection(const QByteArray& members)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<G2_GO_WFS:FeatureCollection "
           "xmlns:G2_GO_WFS=\"http://ogr.maptools.org/\" xmlns:gml=\"http://www.opengis.net/gml/3.2\">\n" +
           members + "</G2_GO_WFS:FeatureCollection>\n";
}

void appendPoint(QByteArray& posList, PointXY p)
{
    // Northing first, as the URN names the system.
    posList += QByteArray::number(p.y, 'f', 2) + ' ' + QByteArray::number(p.x, 'f', 2) + ' ';
}

// Parcels of precincts of ten lattice rows.
QByteArray townAnswer(int parcels)
{
    // The fixed seed gives the same town for a given parcel count, so runs can be compared.
    std::mt19937 random(42);
    const ParcelLattice town(parcels, {600000, 500000}, random);
    QByteArray members;
    for (int n = 0; n < parcels; ++n) {
        QByteArray posList;
        const auto corners = town.parcel(n);
        for (const PointXY p : corners)
            appendPoint(posList, p);
        // A GML ring ends on its first point, so the first corner is written again.
        appendPoint(posList, corners[0]);
        // Integer division by the side gives the lattice row, and by ten the precinct, counted
        // from 1 and padded to four digits. With a side of 32, n = 500 lies in row 15 and becomes
        // "146501_8.0002.501".
        const QString id = QStringLiteral("146501_8.%1.%2").arg(n / town.side / 10 + 1, 4, 10, QChar(u'0')).arg(n + 1);
        // appendPoint leaves a space after each pair; trimmed() drops the last one.
        members += member(n, id, posList.trimmed());
    }
    return collection(members);
}

// Two parcels of two precincts whose rings run back and forth through one corner.
QByteArray coincidentAnswer(int vertices)
{
    QByteArray posList;
    // The step of 0.001 vanishes when appendPoint prints two decimals, so these vertices reach the
    // text as the same point. Each ring takes half of the requested count: 1000 gives 500 here and
    // three more below, 1006 in both rings together.
    for (int i = 0; i < vertices / 2; ++i)
        appendPoint(posList, {600000 + (i % 2) * 0.001, 500000});
    // Two distant corners give the ring an area, and the last point returns to the start to close
    // it.
    for (const PointXY p : {PointXY{600050, 500000}, PointXY{600050, 500050}, PointXY{600000, 500000}})
        appendPoint(posList, p);
    // Both members carry the same ring and differ in precinct, 0001 against 0002.
    return collection(member(0, QStringLiteral("146501_8.0001.1"), posList.trimmed()) +
                      member(1, QStringLiteral("146501_8.0002.2"), posList.trimmed()));
}

// Writes the answer to disk once and times only the reading and the boundary search. The counters
// keep the results of the last pass.
void takeAnswer(benchmark::State& state, const QByteArray& answer)
{
    QTemporaryDir dir;
    QFile program(qEnvironmentVariable("VELMAR_PROGRAM_DIR") + QStringLiteral("/proj.txt"));
    // The system line ends in 2180, the code that member() puts into srsName. It is written before
    // the loop, ahead of the first reading.
    if (program.open(QIODevice::WriteOnly))
        program.write("1992 100000 100000 800000 900000 2180\n");
    program.close();
    const QString file = dir.filePath(QStringLiteral("odpowiedz.gml"));
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        state.SkipWithError("no answer file");
    out.write(answer);
    // Closing flushes the buffered text, so the reader, which opens the file by name, gets the
    // whole answer.
    out.close();
    int parcels = 0, lines = 0;
    bool found = false;
    for (auto _ : state) {
        // New objects on each pass keep parcels and boundaries from piling up; building and
        // destroying them counts in the time.
        CoordinateSystemTable systems;
        CmEntities read, bounds;
        ReadParcelAnswer(file, systems, read);
        found = FindParcelBoundaries(read, nullptr, bounds);
        parcels = read.Count();
        lines = bounds.Count();
    }
    state.counters["parcels"] = parcels;
    state.counters["lines"] = lines;
    state.counters["found"] = found;
    state.counters["answer_kB"] = double(answer.size()) / 1024;
    state.SetComplexityN(state.range(0));
}

void TownAnswer(benchmark::State& state)
{
    takeAnswer(state, townAnswer(int(state.range(0))));
}

void CoincidentVertices(benchmark::State& state)
{
    takeAnswer(state, coincidentAnswer(int(state.range(0))));
}

} // namespace

BENCHMARK(TownAnswer)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(CoincidentVertices)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The folders object is a local of main, so it lasts until the benchmarks have run.
    const BenchFolders folders;
    return RunRegisteredBenchmarks(argc, argv);
}
