// Element conversion by import schemas: target paths "*opis" resolved on a table of 5,000
// element rows where 1,000 paths name a description two rows share (the built description
// of a row is kept once made), and the CAD side of a schema of 200 pairs on drawings of 10^5
// and 10^6 entities in the embedded AutoCAD.

#include "bench/support/benchmain.h"
#include "cadbridge/attach/cadattachment.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/bridgeunits.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/operationframe.h"
#include "cadhost/acad/acadhost.h"
#include "cadhost/drawing/drawing.h"
#include "common/appinifile.h"
#include "common/ovgridmodel.h"
#include "definitions/conversion/acadconversion.h"
#include "definitions/conversion/targetpath.h"
#include "definitions/definitionscsv.h"
#include "definitions/definitionstate.h"
#include "definitions/definitiontable.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace {

constexpr int Categories = 20;
constexpr int ObjectsPerCategory = 25;
constexpr int ElementsPerObject = 10; // 5,000 element rows
constexpr int AmbiguousPaths = 1000;

// Every element's description is shared by its neighbour of the other kind (Symbol and
// Line), so that a path by description must weigh both rows; the odd elements have no
// description of their own and take it from the "opis" the build makes of their parent's.
QString writeDefinitions(const QTemporaryDir& dir)
{
    const QStringList titles = {"id", "obiekt nadrzędny", "typ", "kod", "opis", "nazwa warstwy",
                                "kolor", "nazwa symbolu"};
    auto line = [&](const QStringList& cells) {
        QStringList fields = cells;
        while (fields.size() < titles.size())
            fields << QString();
        return fields.join(u';') + QStringLiteral("\r\n");
    };
    QString text;
    QStringList header, widths;
    for (const QString& title : titles) {
        header << QStringLiteral("t    ") + title;
        widths << QStringLiteral("80");
    }
    text += header.join(u';') + QStringLiteral("\r\n") + widths.join(u';') + QStringLiteral("\r\n");
    text += line({"_default_attr", "", "", "", "Domyślne", "", "0"});
    for (int c = 0; c < Categories; ++c) {
        const QString category = QStringLiteral("K%1").arg(c);
        text += line({category, "_default_attr", "", QString::number(c), "Kategoria"});
        for (int o = 0; o < ObjectsPerCategory; ++o) {
            const QString object = QStringLiteral("%1_%2").arg(category).arg(o);
            text += line({object, category, "", QStringLiteral("&%1").arg(o), "Obiekt"});
            for (int e = 0; e < ElementsPerObject; ++e)
                text += line({"", object, e % 2 ? "Symbol" : "Line", QStringLiteral("&%1").arg(e),
                              QStringLiteral("Element %1").arg(e / 2), QStringLiteral("W%1").arg(e),
                              "1", e % 2 ? "ZNAK" : ""});
        }
    }
    const QString path = dir.filePath(QStringLiteral("definicje.csv"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(text.toUtf8());
    return path;
}

void BM_ResolveAmbiguousDescriptions(benchmark::State& state)
{
    QTemporaryDir dir;
    TOvGridModel grid;
    DefinitionState definitionState;
    DefinitionTable table(grid, definitionState);
    LoadDefinitionsCsv(table, writeDefinitions(dir));
    QStringList paths;
    for (int i = 0; i < AmbiguousPaths; ++i) {
        const int c = i % Categories;
        const int o = (i / Categories) % ObjectsPerCategory;
        paths << QStringLiteral("K%1;K%1_%2;*Element %3").arg(c).arg(o).arg(i % (ElementsPerObject / 2));
    }
    TargetResolver resolver(table);
    int resolved = 0;
    for (auto _ : state) {
        state.PauseTiming();
        resolver.ClearCache(); // a new schema run
        state.ResumeTiming();
        resolved = 0;
        for (int i = 0; i < paths.size(); ++i)
            resolved += resolver.Resolve(paths[i], i % 2 ? QStringLiteral("Symbol") : QStringLiteral("Line")) ? 1 : 0;
    }
    if (resolved != AmbiguousPaths)
        state.SkipWithError("not every path resolved");
    state.counters["rows"] = table.rowCount();
    state.SetItemsProcessed(state.iterations() * paths.size());
}
BENCHMARK(BM_ResolveAmbiguousDescriptions)->Unit(benchmark::kMillisecond);

constexpr int Pairs = 200;

// A drawing of lines on 200 source layers, colours 1..4, and the 200 conversions of a
// schema, each taking one layer's lines of colour 1 to a target layer.
void BM_SchemaOf200PairsOnTheDrawing(benchmark::State& state)
{
    const int entities = int(state.range(0));
    std::vector<std::pair<SourceDescription, ConversionTarget>> schema;
    for (int p = 0; p < Pairs; ++p) {
        ConversionTarget target;
        target.layerName = QStringLiteral("CEL_%1").arg(p);
        target.lineStyle = QStringLiteral("0");
        target.color = 3;
        target.weight = 2;
        schema.emplace_back(SourceDescription::read(QStringLiteral("ET=Line;LA=ZR_%1;CO=1;").arg(p)),
                            target);
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto cad = std::make_unique<cadhost::AcadHost>(cadhost::AcadIdentity::autoCad(19));
        cadhost::Drawing& drawing = *cad->activeDrawing();
        for (int p = 0; p < Pairs; ++p) {
            for (const QString& name : {QStringLiteral("ZR_%1").arg(p), QStringLiteral("CEL_%1").arg(p)}) {
                cadhost::Layer layer;
                layer.name = name;
                drawing.addLayer(layer);
            }
        }
        for (int i = 0; i < entities; ++i) {
            cadhost::Entity line = cadhost::Entity::line({double(i), 0, 0}, {double(i), 10, 0});
            line.layer = QStringLiteral("ZR_%1").arg(i % Pairs);
            line.color = 1 + (i / Pairs) % 4;
            drawing.add(line);
        }
        vkCadKind = CadKind::Acad;
        if (vkInitialize())
            vkDisconnect();
        int failed = 0;
        {
            const CadOperation link;
            state.ResumeTiming();
            for (const auto& [source, target] : schema)
                failed += AcadConversion(source, target).Run(QString()).converted() ? 0 : 1;
            state.PauseTiming();
        }
        int converted = 0;
        for (int i = 0; i < drawing.modelSpace().count(); ++i)
            converted += drawing.modelSpace().at(i).layer.name().startsWith(QLatin1String("CEL_")) ? 1 : 0;
        if (failed || converted != (entities + 3) / 4)
            state.SkipWithError("the schema did not convert what it names");
        vkReleaseCadLink();
        vkCadKind = CadKind::None;
        cad.reset();
        state.ResumeTiming();
    }
    state.counters["entities"] = entities;
}
BENCHMARK(BM_SchemaOf200PairsOnTheDrawing)->Arg(100'000)->Arg(1'000'000)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    return RunCadBenchmarks(argc, argv);
}
