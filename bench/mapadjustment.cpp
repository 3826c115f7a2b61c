// "Dostosuj mapę do wczytanej konfiguracji...": the "TextL" rule over 2,000 definitions (200
// objects of 10 elements, 4 texts each: every definition is built once for its object's texts,
// not once per text), and the walk of that configuration over an embedded AutoCAD drawing of
// 10^5 entities on its 200 layers, counting how often the drawing is read.

#include "bench/support/benchmain.h"
#include "cadbridge/attach/cadattachment.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/operationframe.h"
#include "cadbridge/tables/namelists.h"
#include "cadhost/acad/acadhost.h"
#include "cadhost/drawing/drawing.h"
#include "common/ovgridmodel.h"
#include "definitions/conversion/acadconversion.h"
#include "definitions/definitionoptions.h"
#include "definitions/definitionscsv.h"
#include "definitions/definitionstate.h"
#include "definitions/definitiontable.h"
#include "definitions/layernaming.h"
#include "definitions/textlayerrule.h"
#include "mainwindow/mapadjustment.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QSet>
#include <QTemporaryDir>

namespace {

constexpr int Categories = 20;
constexpr int ObjectsPerCategory = 10;
constexpr int ElementsPerObject = 10; // 2,000 element rows

// Each object on a layer of its own ("$OBJ"); the odd objects draw no lines, so their texts
// are "TextL".
QString writeDefinitions(const QTemporaryDir& dir)
{
    const QStringList titles = {"id", "obiekt nadrzędny", "typ", "kod", "opis", "kolor"};
    // Fills a short row up to the six columns with empty cells, so callers give only the leading
    // ones.
    auto line = [&](const QStringList& cells) {
        QStringList fields = cells;
        while (fields.size() < titles.size())
            fields << QString();
        return fields.join(u';') + QStringLiteral("\r\n");
    };
    QStringList header, widths;
    for (const QString& title : titles) {
        header << QStringLiteral("t    ") + title;
        widths << QStringLiteral("80");
    }
    // Two lines precede the data: the titles, each behind its "t" prefix, and the column widths.
    QString text = header.join(u';') + QStringLiteral("\r\n") + widths.join(u';') + QStringLiteral("\r\n");
    text += line({"_default_attr", "", "", "", "Domyślne", "7"});
    for (int c = 0; c < Categories; ++c) {
        const QString category = QStringLiteral("K%1").arg(c);
        // Rows are tied by name: the second cell holds the id of the parent, here the root row
        // written above. walk() climbs the same ids from element to object to category.
        text += line({category, "_default_attr", "", QString::number(c), QStringLiteral("Kategoria %1").arg(c)});
        for (int o = 0; o < ObjectsPerCategory; ++o) {
            const QString object = QStringLiteral("%1_%2").arg(category).arg(o);
            text += line({object, category, "", QStringLiteral("&%1").arg(o), QStringLiteral("Obiekt %1 %2").arg(c).arg(o)});
            for (int e = 0; e < ElementsPerObject; ++e) {
                // Elements 0 to 3 are texts and 4 to 7 symbols; 8 and 9 are lines in even objects
                // and symbols in odd ones. Object K0_0 thus has 4 texts, 4 symbols and 2 lines,
                // and K0_1 has 4 texts and 6 symbols.
                const QString type = e < 4 ? QStringLiteral("Text") : (e < 8 || o % 2) ? QStringLiteral("Symbol") : QStringLiteral("Line");
                text += line({"", object, type, QStringLiteral("&%1").arg(e), QStringLiteral("Element %1").arg(e)});
            }
        }
    }
    const QString path = dir.filePath(QStringLiteral("definicje.csv"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(text.toUtf8());
    return path;
}

// The configuration of the benchmarks, loaded once per benchmark.
struct Configuration
{
    // The body runs once all the members below are built. They are built in the order of
    // declaration, so grid and definitionState have to stay above the table that is constructed
    // from them.
    Configuration() { LoadDefinitionsCsv(table, writeDefinitions(dir)); }
    QTemporaryDir dir;
    TOvGridModel grid;
    DefinitionState definitionState;
    DefinitionTable table{grid, definitionState};
};

// Fixed answers in place of the user's settings. The setters do nothing, so one const object
// serves a whole benchmark and every round sees the same scheme.
class SchemeOptions : public DefinitionOptions
{
public:
    bool HideUndefinedDefs() const override { return true; }
    bool AutoFirstElm() const override { return false; }
    void SetAutoFirstElm(bool) override {}
    void SetDrawingTabVisible(bool) override {}
    QString HistoryScheme() const override { return {}; }
    QString LayerNameScheme() const override { return QStringLiteral("$OBJ"); }
    bool LevelDelSpaces() const override { return false; }
    bool LevelDelDia() const override { return false; }
    bool AcLevelDelSpaces() const override { return false; }
    bool AcLevelDelDia() const override { return false; }
};

// The walk of ForEachDefinition over the table without the catalogue: each element row built
// along its path, then visited.
template <class Visit>
void walk(DefinitionTable& table, Visit visit)
{
    DefinitionState& state = table.state();
    for (int row = DefinitionRows::First; row < table.rowCount(); ++row) {
        // Category and object rows were written with an empty type, so only the 2,000 element rows
        // get past this test.
        if (table.rowType(row).isEmpty())
            continue;
        // The path is rebuilt from the parent ids for each row: root, category, object, element,
        // with the depth naming the last index used. It is complete before the definition is
        // built, and the visitor then reads the active definition that results.
        const int object = table.FindDefinitionRow(table.rowParent(row));
        state.SelectionPath[0] = DefinitionRows::Root;
        state.SelectionPath[1] = table.FindDefinitionRow(table.rowParent(object));
        state.SelectionPath[2] = object;
        state.SelectionPath[3] = row;
        state.SelectionDepth = 3;
        table.BuildActiveDefinition(row);
        // A visitor that returns false ends the whole walk, not just this row.
        if (!visit(row))
            return;
    }
}

void BM_TextLayerRuleOn2000Definitions(benchmark::State& state)
{
    Configuration configuration;
    DefinitionTable& table = configuration.table;
    const SchemeOptions options;
    int textOnly = 0;
    int builds = 0;
    for (auto _ : state) {
        // A new rule each round keeps nothing from the round before, so every round pays for its
        // own builds and `builds` is the count of a single pass.
        TextLayerRule rule(table, options);
        textOnly = 0;
        walk(table, [&](int row) {
            // The rule is asked only about texts, 800 of the 2,000 rows.
            if (table.ActiveCell(QStringLiteral("typ")) == u"Text")
                textOnly += rule.TextOnlyLayer(row, MakeLayerName(table, options)) ? 1 : 0;
            return true;
        });
        builds = rule.builds();
    }
    // Half the objects draw lines: their 4 texts each are plain texts.
    if (textOnly != Categories * ObjectsPerCategory / 2 * 4)
        state.SkipWithError("the rule classified the texts wrongly");
    state.counters["definitions"] = Categories * ObjectsPerCategory * ElementsPerObject;
    state.counters["builds"] = builds;
}
BENCHMARK(BM_TextLayerRuleOn2000Definitions)->Unit(benchmark::kMillisecond);

// The conversions the walk asks for, done by the AutoCAD family's half of the conversion; each
// reads the drawing once (its selection).
class AcadSteps : public MapAdjustmentSteps
{
public:
    void DrawDefinitionPlain(int) override {}
    void ConvertElements(const QString& layer, const QString& kind) override
    {
        SourceDescription source = SourceDescription::read(QStringLiteral("ET=") + kind + u';');
        // The layer is set as a field, so its name is not parsed as part of the description
        // string.
        source.LA = layer;
        ConversionTarget target;
        target.layerName = layer;
        target.lineStyle = QStringLiteral("0");
        target.color = 3;
        target.weight = 2;
        // Counted rather than reported here, as the steps have no access to the benchmark's state;
        // the caller checks the sum after the walk.
        failed += AcadConversion(source, target).Run(QString()).converted() ? 0 : 1;
        ++reads;
    }
    void ShowProgress(const QString&) override {}
    int reads = 0;
    int failed = 0;
};

void BM_AdjustmentOnADrawingOf100000Entities(benchmark::State& state)
{
    const int entities = int(state.range(0));
    Configuration configuration;
    DefinitionTable& table = configuration.table;
    const SchemeOptions options;
    int reads = 0;
    for (auto _ : state) {
        // Building the host and its drawing stays out of the measured time, which starts only once
        // the operation below is open.
        state.PauseTiming();
        auto cad = std::make_unique<cadhost::AcadHost>(cadhost::AcadIdentity::autoCad(19));
        cadhost::Drawing& drawing = *cad->activeDrawing();
        QStringList layers;
        // The same wording as the opis cells of the object rows in writeDefinitions; change the
        // two together.
        for (int c = 0; c < Categories; ++c)
            for (int o = 0; o < ObjectsPerCategory; ++o)
                layers << QStringLiteral("Obiekt %1 %2").arg(c).arg(o);
        for (const QString& name : layers) {
            cadhost::Layer layer;
            layer.name = name;
            drawing.addLayer(layer);
        }
        for (int i = 0; i < entities; ++i) {
            // Odd entities are lines and even ones texts. As the 200 layers are an even number,
            // each layer holds one kind only: entity 201 is a line on layer 1, like entity 1. With
            // 100,000 entities that makes 500 to a layer.
            cadhost::Entity e = i % 2 ? cadhost::Entity::line({double(i), 0, 0}, {double(i), 10, 0})
                                      : cadhost::Entity::text(QStringLiteral("t"), {double(i), 0, 0}, 2.0);
            e.layer = layers[i % layers.size()];
            drawing.add(e);
        }
        vkCadKind = CadKind::Acad;
        // A first connection is made and dropped while the clock stands, so its cost does not
        // enter the figures.
        if (vkInitialize())
            vkDisconnect();
        AcadSteps steps;
        {
            // The inner block bounds the life of this operation: it opens before the clock
            // resumes, closes after it is paused, and is over before the link is released below.
            const CadOperation link;
            state.ResumeTiming();
            QSet<QString> inDrawing;
            // The names come as one string with a line break between them; empty parts are dropped
            // so that no nameless layer enters the set. This is the one read of the drawing made
            // outside AcadSteps.
            for (const QString& name : vkGetLevelNames().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
                inDrawing.insert(name);
            MapAdjustment adjustment(table, options, steps, inDrawing);
            walk(table, [&](int) {
                bool go = true;
                // VisitDefinition may clear `go`, and walk() then stops at this row.
                adjustment.VisitDefinition(go, [] { return false; });
                return go;
            });
            state.PauseTiming();
        }
        reads = 1 + steps.reads; // the level names, then one selection per (layer, kind) pair
        if (steps.failed)
            state.SkipWithError("a conversion failed");
        // The link goes first and the host last, as `drawing` refers into the host and is not to
        // be used after the reset.
        vkReleaseCadLink();
        vkCadKind = CadKind::None;
        cad.reset();
        // The loop stops the clock itself after the last round and needs it running by then, so
        // this pause has to be closed as well.
        state.ResumeTiming();
    }
    state.counters["entities"] = entities;
    state.counters["definitions"] = Categories * ObjectsPerCategory * ElementsPerObject;
    state.counters["drawingReads"] = reads;
}
BENCHMARK(BM_AdjustmentOnADrawingOf100000Entities)->Arg(100'000)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    return RunCadBenchmarks(argc, argv);
}
