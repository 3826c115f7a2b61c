// GML written and read by our writer and reader as whole processes, to be timed beside GDAL's
// ogr2ogr on the same features (bench/gml_vs_ogr2ogr.sh runs both in turn):
//   bench_gmlpeer csv N FILE    N polygons with three attributes as a CSV of WKT, ogr2ogr's input
//   bench_gmlpeer write N FILE  the same polygons, made as a drawing model, written as GML
//   bench_gmlpeer read FILE     a GML file read into a model by 100 import rules
//   bench_gmlpeer scan FILE     the same file passed through our XML reader alone (the one
//                               under the GML reader): the floor under any reading of it
//   bench_gmlpeer qtscan FILE   the same through Qt's QXmlStreamReader, which it replaced
// Each process ends by printing its feature count, so that a run that did less shows.

#include "exchange/gml/gmlreader.h"
#include "exchange/gml/gmlwriter.h"
#include "exchange/gml/gmlxmlreader.h"
#include "model/cadmodel.h"

#include <QCoreApplication>
#include <QFile>
#include <QXmlStreamReader>

#include <cstdio>
#include <vector>

namespace {

constexpr int Codes = 1000;

struct Square
{
    double x, y;
};

// Squares of 20 m on a 30 m lattice, 1,000 to a row.
Square square(int i)
{
    return {7500000 + (i % 1000) * 30.0, 5800000 + (i / 1000) * 30.0};
}

int writeCsv(int features, const QString& path)
{
    QFile csv(path);
    if (!csv.open(QIODevice::WriteOnly))
        return 2;
    csv.write("WKT,kod,stan,opis\n");
    for (int i = 0; i < features; ++i) {
        const auto [x, y] = square(i);
        csv.write(QStringLiteral("\"POLYGON ((%1 %2,%3 %2,%3 %4,%1 %4,%1 %2))\",K%5,N,element %6\n")
                      .arg(x, 0, 'f', 4).arg(y, 0, 'f', 4).arg(x + 20, 0, 'f', 4).arg(y + 20, 0, 'f', 4)
                      .arg(i % Codes).arg(i).toUtf8());
    }
    std::printf("%d\n", features);
    return 0;
}

std::vector<GmlRule> surfaceRules()
{
    std::vector<GmlRule> rules;
    for (int r = 0; r < Codes; ++r) {
        GmlRule rule;
        rule.Key = QStringLiteral("KOD=K%1;LA=W;CO=3;LW=1").arg(r);
        rule.Target = QStringLiteral("GM_Surface");
        rule.AtFlag = true;
        rule.NsId = QStringLiteral("ges");
        rule.Base = QStringLiteral("GESUT");
        rule.ElementName = QStringLiteral("ges:GES_Obiekt");
        rule.Childs = QStringLiteral("kod=$attr();stan=$attr();$geom;opis=$attr()");
        rules.push_back(rule);
    }
    return rules;
}

int writeGml(int features, const QString& path)
{
    CmEntities model;
    for (int i = 0; i < features; ++i) {
        const auto [x, y] = square(i);
        auto& p = model.Add<CmPolylineEntity>();
        p.Layer = QStringLiteral("W");
        p.XDataString = QStringLiteral("KOD=K%1;kod=K%1;stan=N;opis=element %2").arg(i % Codes).arg(i);
        p.Handle = QString::number(i + 0x100, 16).toUpper();
        for (const auto& [dx, dy] : {std::pair{0.0, 0.0}, {20.0, 0.0}, {20.0, 20.0}, {0.0, 20.0}})
            p.AddVertex(x + dx, y + dy, 0);
        p.Closed = true;
    }
    const std::vector<GmlRule> rules = surfaceRules();
    GmlWriteRequest request;
    request.fileName = path;
    request.model = &model;
    request.rules = &rules;
    request.baseFilter = QStringLiteral(",GESUT,");
    request.srsName = QStringLiteral("urn:ogc:def:crs:EPSG::2178");
    request.options.XYGeodeticOrder = true;
    request.options.CoverDetection = false;
    const GmlWriteResult result = WriteGml(request);
    std::printf("%d\n", result.features);
    return result.written ? 0 : 1;
}

// The import rules of 100 kinds of feature, of which the file holds one.
std::vector<GmlRule> importRules()
{
    std::vector<GmlRule> rules;
    for (int r = 0; r < 100; ++r) {
        GmlRule rule;
        rule.Key = QStringLiteral("KOD=K%1;LA=W%1;CO=3;LW=1").arg(r);
        rule.Target = QStringLiteral("GM_Surface");
        rule.NsId = QStringLiteral("ges");
        rule.ElementName = r == 0 ? QStringLiteral("ges:GES_Obiekt") : QStringLiteral("ges:GES_Obiekt%1").arg(r);
        rules.push_back(rule);
    }
    return rules;
}

int readGml(const QString& path)
{
    const std::vector<GmlRule> rules = importRules();
    CmEntities model;
    GmlOptions options;
    GmlReadRequest request;
    request.fileName = path;
    request.rules = &rules;
    request.options = &options;
    const GmlReadResult result = ReadGmlFile(request, model);
    std::printf("%d %d\n", result.features, result.recognised);
    return result.complete ? 0 : 1;
}

// The elements of the file, counted as a reader passes them; the reader holds the file open.
template <class Reader>
int countElements(Reader& xml)
{
    long elements = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement)
            ++elements;
    }
    std::printf("%ld\n", elements);
    return xml.hasError() ? 1 : 0;
}

int scanGml(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 2;
    GmlXmlReader xml(file);
    return countElements(xml);
}

// The same through Qt's reader, which the GML reader read by before.
int scanGmlByQt(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 2;
    QXmlStreamReader xml(&file);
    return countElements(xml);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == u"csv")
        return writeCsv(args[2].toInt(), args[3]);
    if (args.size() == 4 && args[1] == u"write")
        return writeGml(args[2].toInt(), args[3]);
    if (args.size() == 3 && args[1] == u"read")
        return readGml(args[2]);
    if (args.size() == 3 && args[1] == u"scan")
        return scanGml(args[2]);
    if (args.size() == 3 && args[1] == u"qtscan")
        return scanGmlByQt(args[2]);
    std::fprintf(stderr, "usage: %s csv|write N FILE, or read|scan|qtscan FILE\n", argv[0]);
    return 2;
}
