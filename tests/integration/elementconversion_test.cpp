// Element conversion by import schemas against the embedded CAD: the schema run in both CAD
// families, read back by ezdxf, and what a schema cannot make the CAD do.

#include "tests/integration/enginefixture.h"

#include "cadbridge/commands/escaping.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/placementstate.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/drawing/handle.h"
#include "cadhost/dxf/dxffile.h"
#include "cadhost/ustn/elementtypes.h"
#include "cadhost/ustn/symbology.h"
#include "definitions/conversion/elementconversion.h"
#include "definitions/conversion/schemarun.h"
#include "definitions/elementimport.h"
#include "tests/support/hostilenames.h"
#include "tests/support/pythonoracle.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <map>
#include <tuple>

using cadhost::Entity;
using cadhost::Handle;

namespace {

// The main window's side of a run: the same definitions file, and a stop after a given line.
class FakeRunHost : public SchemaRunHost
{
public:
    QString DefinitionsFileName() const override { return QStringLiteral("C:\\Cfg\\objdef.csv"); }
    void StartAbortWindow(const QString& title) override { windows << "start " + title; }
    bool StopRequested() const override { return ++asked >= stopAfter; }
    void EndAbortWindow() override { windows << QStringLiteral("end"); }

    QStringList windows;
    mutable int asked = 0;
    int stopAfter = 1000;
};

// The entities of a DXF as ezdxf reads them.
QJsonArray readBack(const QString& path)
{
    QString output;
    EXPECT_EQ(runOracle("integration/ezdxf_conversion.py", {path}, &output), 0)
        << output.toStdString();
    return QJsonDocument::fromJson(output.toUtf8()).array();
}

using Key = std::tuple<QString, QString, int, QString, int>; // type, layer, colour, line type, weight

std::map<Key, int> countsOf(const QJsonArray& entities)
{
    std::map<Key, int> counts;
    for (const QJsonValue& v : entities) {
        const QJsonObject e = v.toObject();
        ++counts[{e["type"].toString(), e["layer"].toString(), e["color"].toInt(),
                  e["linetype"].toString().toUpper(), e["lineweight"].toInt()}];
    }
    return counts;
}

// The counts as text, for a failure message.
std::string listed(const std::map<Key, int>& counts)
{
    QStringList rows;
    for (const auto& [key, n] : counts) {
        const auto& [type, layer, color, linetype, weight] = key;
        rows << QStringLiteral("%1 %2 %3 %4 %5: %6").arg(type, layer).arg(color).arg(linetype).arg(weight).arg(n);
    }
    return rows.join("\n").toStdString();
}

int countOf(const std::map<Key, int>& counts, const Key& key)
{
    const auto it = counts.find(key);
    return it == counts.end() ? 0 : it->second;
}

} // namespace

class ElementConversionTest : public EngineTest
{
protected:
    void SetUp() override
    {
        setKindsTable();
        definitionOptions.layerScheme = QStringLiteral("$(nazwa warstwy)");
        state.SelectionPath[0] = DefinitionRows::Root;
        state.MapScale = 500;
        state.ScaleIndex = 1;
    }

    void addLayers(const QStringList& names)
    {
        for (const QString& name : names) {
            cadhost::Layer layer;
            layer.name = name;
            drawing().addLayer(layer);
        }
    }

    Handle add(Entity e, const QString& layer, int color)
    {
        e.layer = layer;
        e.color = color;
        return drawing().add(e);
    }

    Entity widePolyline(double width) const
    {
        Entity p = Entity::polyline(cadhost::EntityKind::LwPolyline, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
        for (auto& v : p.data<cadhost::PolylineData>().vertices)
            v.startWidth = v.endWidth = width;
        return p;
    }

    QString schema(const QStringList& blocks) const
    {
        QString text = ";Plik importu mapy dla programu Velmar\r\nBAZA_DEFINICJI=C:\\Cfg\\objdef.csv\r\n";
        for (const QString& block : blocks)
            text += "\r\n;Dodano: test\r\n" + block;
        return sandbox.writeFile("schemat.sim", text.toUtf8());
    }

    // The target's text height as its activation makes it.
    double activeHeightOf(const QString& opis)
    {
        activate(opis, 3);
        return state.ActiveTextHeight;
    }

    void run(const QString& file)
    {
        SchemaRun run(conversion, runHost);
        run.Run(file);
        notFound = run.notFound();
        problems = run.problems();
    }

    QJsonArray savedAndRead()
    {
        const QString path = sandbox.root() + "/po.dxf";
        EXPECT_TRUE(cadhost::saveDxf(drawing(), path).ok);
        return readBack(path);
    }

    // MicroStation with the cells of the library, through automation (CONNECT) or through
    // key-ins and BASIC (a V8 without automation).
    void attachMicroStation(bool automation)
    {
        if (automation) {
            attachWithSymbols(true, {"ZNAK", "STARY"});
            return;
        }
        forgetCad();
        attachUstnKeyins(CadKind::Ustn);
        vkCellLibrary = writeSymbolFile(QStringLiteral("komorki.cel"), {"ZNAK", "STARY"});
        vkLockWhileDrawing = true;
    }

    // A design file with what each line of the MicroStation schema converts and what it must
    // leave; the first cell carries extended data.
    void drawUstnSources()
    {
        // The targets' levels are in the design file, as its seed gives them.
        addLayers({"ZRODLO", "TXT", "SYM", "SIEC_L", "OPISY", "ZNAKI"});
        for (int i = 0; i < 3; ++i)
            add(Entity::line({0, double(i), 0}, {10, double(i), 0}), "ZRODLO", 1);
        add(Entity::line({0, 9, 0}, {10, 9, 0}), "ZRODLO", 5); // another colour: stays
        add(Entity::arc({0, 0, 0}, 3.0, 0.0, 1.0), "ZRODLO", 1);  // no line: stays
        add(Entity::text("opis", {0, 20, 0}, 1.0), "TXT", 7);
        add(Entity::line({0, 21, 0}, {4, 24, 0}), "TXT", 7); // a leader
        drawing().addBlock("STARY");
        drawing().add(Entity::circle({0, 0, 0}, 1.0), "STARY");
        cadhost::ustn::markCellDefinition(drawing(), "STARY");
        drawing().addBlock("INNY");
        drawing().add(Entity::circle({0, 0, 0}, 1.0), "INNY");
        cadhost::ustn::markCellDefinition(drawing(), "INNY");
        Entity old = Entity::insert("STARY", {5, 5, 0}, 1.0, qDegreesToRadians(30.0));
        old.xdata.push_back({"OVRA", {{1000, cadhost::GroupValue(QStringLiteral("KOD=1;"))}}});
        add(old, "SYM", 2);
        add(Entity::insert("STARY", {8, 5, 0}, 1.0, qDegreesToRadians(30.0)), "SYM", 2);
        add(Entity::insert("INNY", {8, 8, 0}, 1.0, 0.0), "SYM", 2); // another cell: stays
        drawing().registerApplication("OVRA");
    }

    QString ustnSchema() const
    {
        return schema({"dst:K;O;*Linia\r\nsrc:ET=Line;LA=ZRODLO;CO=1;\r\n",
                       "dst:K;O;*Tekst\r\nsrc:ET=TextL;LA=TXT;\r\n",
                       "dst:K;O;*Symbol\r\nsrc:ET=Symbol;LA=SYM;SN=STARY;RT=90;\r\n"});
    }

    // What the schema asks, read back by ezdxf; the targets' symbology as their activation
    // left it in the CAD.
    void expectUstnConverted(double height, bool extendedDataKept)
    {
        const QJsonArray entities = savedAndRead();
        const std::map<Key, int> counts = countsOf(entities);
        using cadhost::ustn::lineweightFromUstnWeight;
        // Linia: level SIEC_L, colour 3, weight 2, DASHED; Tekst: OPISY, colour 1, weight 0;
        // Symbol: ZNAKI, colour 2.
        EXPECT_EQ(countOf(counts, {"LINE", "SIEC_L", 3, "2", lineweightFromUstnWeight(2)}), 3)
            << listed(counts);
        EXPECT_EQ(countOf(counts, {"LINE", "ZRODLO", 5, "BYLAYER", -1}), 1) << "another colour stays";
        EXPECT_EQ(countOf(counts, {"ARC", "ZRODLO", 1, "BYLAYER", -1}), 1) << "no line: stays";
        int texts = 0, cells = 0, kept = 0;
        for (const QJsonValue& v : entities) {
            const QJsonObject e = v.toObject();
            const QString type = e["type"].toString();
            kept += e.contains("xdata") ? 1 : 0;
            if (type == "TEXT") {
                ++texts;
                EXPECT_EQ(e["layer"].toString(), "OPISY");
                EXPECT_EQ(e["color"].toInt(), 1);
                EXPECT_NEAR(e["height"].toDouble(), height, 1e-9);
            } else if (type == "INSERT" && e["name"].toString() != "INNY") {
                ++cells;
                EXPECT_EQ(e["name"].toString(), "ZNAK");
                EXPECT_EQ(e["layer"].toString(), "ZNAKI");
                EXPECT_NEAR(e["rotation"].toDouble(), 300.0, 1e-4) << "30 degrees turned by -90";
            } else if (type == "INSERT") {
                EXPECT_EQ(e["layer"].toString(), "SYM") << "another cell stays";
            }
        }
        int leaders = 0;
        for (const auto& [key, n] : counts) {
            const auto& [type, layer, color, linetype, weight] = key;
            leaders += type == "LINE" && layer == "OPISY" && color == 1 &&
                               weight == lineweightFromUstnWeight(0)
                           ? n
                           : 0;
        }
        EXPECT_EQ(leaders, 1) << "the leader\n" << listed(counts);
        EXPECT_EQ(texts, 1);
        EXPECT_EQ(cells, 2);
        EXPECT_EQ(kept, extendedDataKept ? 1 : 0) << "the replaced cell's extended data";
    }

    // The messages the CAD showed that a conversion does not cause by design.
    QStringList unexpectedMessages() const
    {
        static const QStringList expected = {
            "Przetwarzam rysunek...", "Zakończono",
            "Aplikacja MDL SELECTBY nie jest załadowana", // the unload before the load
        };
        QStringList unexpected;
        for (const QString& m : user.messages().mid(messagesBefore))
            // A level the design file lacks, named to the selection tool all the same.
            if (!expected.contains(m) && !m.startsWith(QLatin1String("Nie ma poziomu ")))
                unexpected << m;
        return unexpected;
    }

    int messagesBefore = 0;
    ElementConversion conversion{table, definitionOptions, engine};
    FakeRunHost runHost;
    QStringList notFound, problems;
};

TEST_F(ElementConversionTest, ASchemaOfSeveralLinesConvertsTheAutoCadDrawing)
{
    if (pythonWithEzdxf().isEmpty())
        GTEST_SKIP() << "python3 with ezdxf is missing (scripts/deps.sh installs python3-ezdxf)";
    attachWithSymbols(false, {"ZNAK", "STARY"});
    const double height = activeHeightOf("Tekst");
    ASSERT_GT(height, 0.0);
    addLayers({"ZRODLO", "TXT", "SYM"});
    for (int i = 0; i < 3; ++i)
        add(Entity::line({0, double(i), 0}, {10, double(i), 0}), "ZRODLO", 1);
    add(Entity::line({0, 9, 0}, {10, 9, 0}), "ZRODLO", 5); // another colour: stays
    add(widePolyline(0.3), "ZRODLO", 1);
    add(Entity::text("opis", {0, 20, 0}, 1.0), "TXT", 7);
    add(Entity::mtext("opis", {0, 25, 0}, 1.0), "TXT", 7);
    add(widePolyline(0.5), "TXT", 7); // a leader: its width is no text height
    Entity old = Entity::insert("STARY", {5, 5, 0}, 1.0, qDegreesToRadians(30.0));
    old.xdata.push_back({"OVRA", {{1001, cadhost::GroupValue(QStringLiteral("OVRA"))},
                                  {1000, cadhost::GroupValue(QStringLiteral("KOD=1;"))}}});
    add(old, "SYM", 2);
    add(Entity::insert("STARY", {8, 5, 0}, 1.0, qDegreesToRadians(30.0)), "SYM", 2);
    drawing().registerApplication("OVRA");

    dialogs.answerMessage(mrOk); // the targets not found
    run(schema({"dst:K;O;*Linia\r\nsrc:ET=Line;LA=ZRODLO;CO=1;\r\n",
                "dst:K;O;*Tekst\r\nsrc:ET=TextL;LA=TXT;\r\n",
                "dst:K;O;*Symbol\r\nsrc:ET=Symbol;LA=SYM;SN=STARY;RT=90;\r\n",
                "dst:K;O;NIEMA\r\nsrc:ET=Line;LA=ZRODLO;\r\n"}));

    EXPECT_EQ(notFound, QStringList{"K;O;NIEMA"});
    EXPECT_TRUE(problems.isEmpty()) << problems.join("\n").toStdString();
    EXPECT_EQ(runHost.windows, (QStringList{"start Przetwarzanie mapy", "end"}));
    EXPECT_EQ(variableText("CMDECHO"), "1") << "the echo comes back";

    const QJsonArray entities = savedAndRead();
    const std::map<Key, int> counts = countsOf(entities);
    // The definitions' MicroStation colours 3, 1 and 2 are AutoCAD's red 1, blue 5 and green 3;
    // weight 2 is 0.25 mm. The drawing has not the line's DASHED and the person did not load
    // the configuration's styles when asked: the lines take the CONTINUOUS the CAD made active.
    EXPECT_TRUE(host.questions.join('|').contains("Nie znaleziono stylu linii DASHED"))
        << host.questions.join('|').toStdString();
    EXPECT_EQ(countOf(counts, {"LINE", "SIEC_L", 1, "CONTINUOUS", 25}), 3) << listed(counts);
    EXPECT_EQ(countOf(counts, {"LWPOLYLINE", "SIEC_L", 1, "CONTINUOUS", 25}), 1);
    EXPECT_EQ(countOf(counts, {"LINE", "ZRODLO", 5, "BYLAYER", -1}), 1) << "another colour stays";
    EXPECT_EQ(countOf(counts, {"TEXT", "OPISY", 5, "CONTINUOUS", 15}), 1);
    EXPECT_EQ(countOf(counts, {"MTEXT", "OPISY", 5, "CONTINUOUS", 15}), 1);
    EXPECT_EQ(countOf(counts, {"LWPOLYLINE", "OPISY", 5, "CONTINUOUS", 15}), 1) << "the leader";
    EXPECT_EQ(countOf(counts, {"INSERT", "ZNAKI", 3, "CONTINUOUS", 15}), 2);
    int texts = 0, inserts = 0;
    for (const QJsonValue& v : entities) {
        const QJsonObject e = v.toObject();
        const QString type = e["type"].toString();
        if (type == "TEXT" || type == "MTEXT") {
            ++texts;
            EXPECT_EQ(e["layer"].toString(), "OPISY");
            EXPECT_NEAR(e["height"].toDouble(), height, 1e-9);
        } else if (type == "LWPOLYLINE") {
            // Widths are as they were, on the line and on the leader.
            const double width = e["layer"].toString() == "OPISY" ? 0.5 : 0.3;
            for (const QJsonValue& w : e["widths"].toArray()) {
                EXPECT_NEAR(w.toArray()[0].toDouble(), width, 1e-9);
                EXPECT_NEAR(w.toArray()[1].toDouble(), width, 1e-9);
            }
        } else if (type == "INSERT") {
            ++inserts;
            EXPECT_EQ(e["name"].toString(), "ZNAK");
            EXPECT_EQ(e["layer"].toString(), "ZNAKI");
            EXPECT_NEAR(e["rotation"].toDouble(), 300.0, 1e-4) << "30 degrees turned by -90";
        }
    }
    EXPECT_EQ(texts, 2);
    EXPECT_EQ(inserts, 2);
    int kept = 0;
    for (const QJsonValue& v : entities)
        kept += v.toObject().contains("xdata") ? 1 : 0;
    EXPECT_EQ(kept, 1) << "the replaced insert keeps its extended data";
}

TEST_F(ElementConversionTest, ASchemaConvertsTheConnectDrawingByTheCadsOwnTools)
{
    if (pythonWithEzdxf().isEmpty())
        GTEST_SKIP() << "python3 with ezdxf is missing (scripts/deps.sh installs python3-ezdxf)";
    attachMicroStation(true);
    const double height = activeHeightOf("Tekst");
    drawUstnSources();
    messagesBefore = int(user.messages().size());
    run(ustnSchema());
    EXPECT_TRUE(notFound.isEmpty());
    EXPECT_TRUE(problems.isEmpty()) << problems.join("\n").toStdString();
    EXPECT_TRUE(ustn->macros().empty()) << "CONNECT converts without macros";
    EXPECT_TRUE(unexpectedMessages().isEmpty()) << unexpectedMessages().join("\n").toStdString();
    EXPECT_FALSE(ustn->isApplicationLoaded("selectby"));
    expectUstnConverted(height, true);
}

TEST_F(ElementConversionTest, ASchemaConvertsTheV8DrawingByBasicMacros)
{
    if (pythonWithEzdxf().isEmpty())
        GTEST_SKIP() << "python3 with ezdxf is missing (scripts/deps.sh installs python3-ezdxf)";
    attachMicroStation(false);
    const double height = activeHeightOf("Tekst");
    drawUstnSources();
    messagesBefore = int(user.messages().size());
    run(ustnSchema());
    EXPECT_TRUE(notFound.isEmpty());
    EXPECT_TRUE(problems.isEmpty()) << problems.join("\n").toStdString();
    ASSERT_FALSE(ustn->macros().empty());
    for (const auto& macro : ustn->macros())
        EXPECT_TRUE(macro.ran) << macro.errorLine << ": " << macro.error.toStdString();
    EXPECT_TRUE(unexpectedMessages().isEmpty()) << unexpectedMessages().join("\n").toStdString();
    // Without automation neither the macro nor the program reaches extended data.
    expectUstnConverted(height, false);
}

// CONNECT's selection tool: cells the colour condition misses are selected again without
// colour, weight and style; a line style the design file has only by name (no number) is
// given to the tool by its name; the level is named after its number.
TEST_F(ElementConversionTest, TheConnectSelectionRetriesCellsAndNamesStylesAndLevels)
{
    attachMicroStation(true);
    addLayers({"ZRODLO", "SYM", "SIEC_L", "ZNAKI"});
    cadhost::Linetype granica;
    granica.name = "GRANICA";
    drawing().addLinetype(granica);
    std::vector<Handle> lines;
    for (int i = 0; i < 2; ++i) {
        Entity line = Entity::line({0, double(i), 0}, {10, double(i), 0});
        line.linetype = "GRANICA";
        lines.push_back(add(line, "ZRODLO", 1));
    }
    const Handle plain = add(Entity::line({0, 5, 0}, {10, 5, 0}), "ZRODLO", 1); // another style: stays
    drawing().addBlock("STARY");
    drawing().add(Entity::circle({0, 0, 0}, 1.0), "STARY");
    cadhost::ustn::markCellDefinition(drawing(), "STARY");
    add(Entity::insert("STARY", {5, 5, 0}, 1.0, 0.0), "SYM", 2);
    add(Entity::insert("STARY", {8, 5, 0}, 1.0, 0.0), "SYM", 2);
    const qsizetype sent = commands().size();
    run(schema({"dst:K;O;*Symbol\r\nsrc:ET=Symbol;LA=SYM;SN=STARY;CO=5;\r\n",
                "dst:K;O;*Linia\r\nsrc:ET=Line;LA=ZRODLO;LS=GRANICA;\r\n"}));
    EXPECT_TRUE(problems.isEmpty()) << problems.join("\n").toStdString();
    int cells = 0;
    for (int i = 0; i < drawing().modelSpace().count(); ++i) {
        const Entity& e = drawing().modelSpace().at(i);
        if (e.kind() == cadhost::EntityKind::Insert) {
            ++cells;
            EXPECT_EQ(e.data<cadhost::InsertData>().block, "ZNAK");
            EXPECT_EQ(e.layer, "ZNAKI");
        }
    }
    EXPECT_EQ(cells, 2);
    for (const Handle h : lines)
        EXPECT_EQ(drawing().entity(h)->layer, "SIEC_L");
    EXPECT_EQ(drawing().entity(plain)->layer, "ZRODLO");
    const QStringList now = commands().mid(sent);
    EXPECT_TRUE(now.contains("selectby color off")) << now.join(" | ").toStdString();
    EXPECT_TRUE(now.contains("selectby style \"GRANICA\"")) << now.join(" | ").toStdString();
    const qsizetype byNumber = now.indexOf(QRegularExpression("^selectby level \\d+$"));
    ASSERT_GE(byNumber, 0);
    EXPECT_EQ(now.value(byNumber + 1), "selectby level \"SYM\"");
}

// A "src:" line before any "dst:" converts to the definition active when the run starts; the
// first "dst:" names the target of the lines after it.
TEST_F(ElementConversionTest, ASourceBeforeAnyTargetConvertsToTheActiveDefinition)
{
    attachWithSymbols(false, {});
    addLayers({"ZRODLO", "INNA"});
    const Handle first = add(Entity::line({0, 0, 0}, {10, 0, 0}), "ZRODLO", 1);
    const Handle second = add(Entity::line({0, 5, 0}, {10, 5, 0}), "INNA", 1);
    activate("Polilinia", 3);
    run(schema({"src:ET=Line;LA=ZRODLO;\r\n", "dst:K;O;*Linia\r\nsrc:ET=Line;LA=INNA;\r\n"}));
    EXPECT_TRUE(notFound.isEmpty());
    EXPECT_TRUE(problems.isEmpty()) << problems.join("\n").toStdString();
    EXPECT_EQ(drawing().entity(first)->layer, "OBRYS");
    EXPECT_EQ(drawing().entity(second)->layer, "SIEC_L");
}

// The CADs of the by-layer tests: AutoCAD, CONNECT and V8 over automation, and V8 without it
// (key-ins and BASIC macros).
const char* const kTargetCads[] = {"AutoCAD", "CONNECT", "V8", "V8 BASIC"};

// The element import as a person runs it: the picked element's layer is the source, no
// question afterwards, and the conversion the real one.
class ConvertingImportHost : public ElementImportHost
{
public:
    explicit ConvertingImportHost(ElementConversion& conversion)
        : m_conversion(conversion)
    {
    }
    bool ExecElementImportDialog(ElementImportForm& form) override
    {
        form.layer = true;
        form.color = form.weight = form.lineStyle = false;
        form.confirm = false;
        return true;
    }
    ConversionResult ConvertElementsBySchema(const QString& target, const QString& source,
                                             const QString& scriptFile) override
    {
        return m_conversion.ConvertElementsBySchema(target, source, scriptFile);
    }
    QString DefinitionsFileName() const override { return QStringLiteral("C:\\Cfg\\objdef.csv"); }

private:
    ElementConversion& m_conversion;
};

class ByLayerTargetTest : public ElementConversionTest
{
protected:
    // The CAD of the row, with "Polilinia" by layer (AutoCAD by its options, MicroStation by
    // level) and "Linia" explicit, and lines of colour 1 and 0.50 mm on ZRODLO and on INNA.
    void drawFor(int cad)
    {
        if (cad == 2) {
            forgetCad();
            attachV8();
        } else if (cad == 3) {
            attachMicroStation(false);
        } else {
            attachWithSymbols(cad == 1, {});
        }
        setKindsTable();
        table.SetCell("kolor", rowOf("Polilinia"), cad == 0 ? "4" : "-1");
        table.SetCell("nr grubości linii", rowOf("Polilinia"), cad == 0 ? "3" : "-1");
        addLayers({"ZRODLO", "INNA", "SIEC_L", "OBRYS"});
        byLayer.clear();
        explicitly.clear();
        for (int i = 0; i < 3; ++i) {
            Entity line = Entity::line({0, double(i), 0}, {10, double(i), 0});
            line.lineweight = 50;
            byLayer.push_back(add(line, "ZRODLO", 1));
            line = Entity::line({0, 10.0 + i, 0}, {10, 10.0 + i, 0});
            line.lineweight = 50;
            explicitly.push_back(add(line, "INNA", 1));
        }
    }
    // Read back element by element: by layer on OBRYS, the explicit ones on SIEC_L with the
    // definition's colour 3 (AutoCAD's red) and weight 2.
    void expectConverted(int cad)
    {
        std::map<QString, QJsonObject> byHandle;
        for (const QJsonValue& v : savedAndRead())
            byHandle[v.toObject()["handle"].toString()] = v.toObject();
        for (const Handle h : byLayer) {
            const QJsonObject e = byHandle[cadhost::handleText(h)];
            EXPECT_EQ(e["layer"].toString(), "OBRYS");
            EXPECT_EQ(e["color"].toInt(), 256) << "by layer";
            EXPECT_EQ(e["lineweight"].toInt(), -1) << "by layer";
        }
        for (const Handle h : explicitly) {
            const QJsonObject e = byHandle[cadhost::handleText(h)];
            EXPECT_EQ(e["layer"].toString(), "SIEC_L");
            EXPECT_EQ(e["color"].toInt(), cad == 0 ? 1 : 3);
            // Weight 2: AutoCAD's 0.25 mm, MicroStation's own weight 2.
            EXPECT_EQ(e["lineweight"].toInt(), cad == 0 ? 25 : cadhost::ustn::lineweightFromUstnWeight(2));
        }
    }
    std::vector<Handle> byLayer, explicitly;
};

TEST_F(ByLayerTargetTest, ASchemaGivesByLayerAndExplicitTargetsToEveryElement)
{
    if (pythonWithEzdxf().isEmpty())
        GTEST_SKIP() << "python3 with ezdxf is missing (scripts/deps.sh installs python3-ezdxf)";
    for (int cad = 0; cad < 4; ++cad) {
        SCOPED_TRACE(kTargetCads[cad]);
        drawFor(cad);
        run(schema({"dst:K;O;*Polilinia\r\nsrc:ET=Line;LA=ZRODLO;\r\n",
                    "dst:K;O;*Linia\r\nsrc:ET=Line;LA=INNA;\r\n"}));
        EXPECT_TRUE(problems.isEmpty()) << problems.join("\n").toStdString();
        expectConverted(cad);
    }
}

TEST_F(ByLayerTargetTest, TheElementImportGivesByLayerAndExplicitTargetsToEveryElement)
{
    if (pythonWithEzdxf().isEmpty())
        GTEST_SKIP() << "python3 with ezdxf is missing (scripts/deps.sh installs python3-ezdxf)";
    ConvertingImportHost importHost(conversion);
    ElementImport import(table, definitionOptions, host, importHost);
    for (int cad = 0; cad < 3; ++cad) {
        SCOPED_TRACE(kTargetCads[cad]);
        drawFor(cad);
        const struct
        {
            const char* opis;
            Handle picked;
            cadhost::Point3 at;
        } imports[] = {{"Polilinia", byLayer[0], {5, 0, 0}}, {"Linia", explicitly[0], {5, 10, 0}}};
        for (const auto& i : imports) {
            if (ustn)
                user.point(i.at);
            else
                user.pick(i.picked, i.at);
            activate(i.opis, 3); // the target's symbology active, as the import mode leaves it
            import.ImportPickedElements();
            EXPECT_EQ(user.pending(), 0);
        }
        EXPECT_EQ(dialogs.unusedAnswers(), 0);
        expectConverted(cad);
    }
}

// The change command may refuse what it is given (here the target's layer, gone since it was
// made active) without an error of the LISP: the elements tell, and the line is listed.
TEST_F(ElementConversionTest, ElementsTheChangeLeftAsTheyWereAreReported)
{
    attachWithSymbols(false, {});
    addLayers({"ZRODLO"});
    const Handle line = add(Entity::line({0, 0, 0}, {10, 0, 0}), "ZRODLO", 1);
    activate("Linia", 3);
    ASSERT_EQ(drawing().renameLayer("SIEC_L", "SIEC_L_STARA"), cadhost::Drawing::RenameResult::Done);
    expectCadError("SIEC_L");
    const ConversionResult result = conversion.ConvertElementsBySchema({}, "ET=Line;LA=ZRODLO;", {});
    EXPECT_EQ(result.outcome, ConversionResult::Outcome::Failed);
    EXPECT_TRUE(result.problem().contains("zmiana cech")) << result.problem().toStdString();
    EXPECT_EQ(drawing().entity(line)->layer, "ZRODLO");

    dialogs.answerMessage(mrOk);
    run(schema({"src:ET=Line;LA=ZRODLO;\r\n"}));
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems[0].startsWith("wiersz ")) << problems[0].toStdString();
    const MessageRequest* shown = dialogs.last<MessageRequest>();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->text.startsWith("Pominięto wiersze schematu importu:")) << shown->text.toStdString();
}

// Names a user or a file may hand the program, as layer, style, block and font names of the
// schema: each is taken as a name and only the matching entities change.
TEST_F(ElementConversionTest, HostileNamesOfTheSchemaSelectByNameAndRunNothing)
{
    // The AutoCAD family's LISP, CONNECT's key-ins and V8's BASIC.
    for (const int cad : {0, 1, 2}) {
        SCOPED_TRACE(cad);
        if (cad == 0)
            attachWithSymbols(false, {"ZNAK"});
        else
            attachMicroStation(cad == 1);
        if (cad != 0)
            addLayers({"SIEC_L"}); // the target's level, as the seed gives it
        messagesBefore = int(user.messages().size());
        for (const QString& name : HostileNames()) {
            SCOPED_TRACE(name.toStdString());
            const Handle other = add(Entity::line({0, 0, 0}, {1, 1, 0}), "0", 4);
            const int before = drawing().modelSpace().count();
            // Each key with a kind it selects by; MicroStation's fonts are numbers.
            for (const QString& pair : {"Line:LA", "Line:LS", "Symbol:SN", "Text:FT", "Text:LA"}) {
                const QString line = "ET=" + pair.section(':', 0, 0) + ";" + pair.section(':', 1) + "=" + name + ";";
                activate("Linia", 4);
                const ConversionResult result = conversion.ConvertElementsBySchema("K;O;*Linia", line, {});
                if (cad != 0 && pair == "Text:FT")
                    EXPECT_EQ(result.outcome, ConversionResult::Outcome::Refused) << line.toStdString();
                else if (cad == 1 && pair != "Text:FT") // refused where no key-in can carry it
                    EXPECT_NE(result.outcome, ConversionResult::Outcome::Failed) << line.toStdString();
                else
                    EXPECT_EQ(result.outcome, ConversionResult::Outcome::Converted) << line.toStdString();
            }
            EXPECT_EQ(drawing().modelSpace().count(), before) << "nothing erased or added";
            const Entity* e = drawing().entity(other);
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->layer, "0");
            EXPECT_EQ(e->color, 4);
        }
        if (cad != 0)
            EXPECT_TRUE(unexpectedMessages().isEmpty()) << unexpectedMessages().join("\n").toStdString();
    }
}

TEST_F(ElementConversionTest, NumbersOfTheSchemaMustBeNumbers)
{
    attachWithSymbols(false, {});
    add(Entity::line({0, 0, 0}, {1, 1, 0}), "0", 1);
    for (const char* source : {"ET=Line;CO=1 (command \"_ERASE\" \"_ALL\" \"\");",
                               "ET=Line;WT=x;", "ET=Text;TH=2,5;", "ET=Text;TP=1e3;",
                               "ET=Ha\"tch;"}) {
        SCOPED_TRACE(source);
        const ConversionResult result = conversion.ConvertElementsBySchema("K;O;*Linia", source, {});
        EXPECT_EQ(result.outcome, ConversionResult::Outcome::Refused);
        EXPECT_EQ(drawing().modelSpace().count(), 1);
    }
}

TEST_F(ElementConversionTest, TargetPathsResolveByIdOrDescriptionAndOnlyWhenWhole)
{
    attachWithSymbols(false, {"ZNAK"});
    TargetResolver& resolver = conversion.resolver();
    const auto rows = [&](const QString& path, const QString& kind) {
        const auto found = resolver.Resolve(path, kind);
        return found ? *found : std::vector<int>{};
    };
    EXPECT_EQ(rows("K;O;*Symbol", "Symbol"), (std::vector<int>{rowOf("Kategoria"), rowOf("Obiekt"), rowOf("Symbol")}));
    EXPECT_EQ(rows("K;*Obiekt;*Tekst", ""), (std::vector<int>{rowOf("Kategoria"), rowOf("Obiekt"), rowOf("Tekst")}));
    EXPECT_TRUE(rows("K;O;*Brak", "").empty());
    EXPECT_TRUE(rows("K;X;*Linia", "").empty());
    QString deep = "K";
    for (int i = 0; i < 20; ++i)
        deep += ";O";
    state.SelectionDepth = 2;
    const auto path = state.SelectionPath;
    EXPECT_TRUE(rows(deep, "").empty()) << "deeper than the selection path holds";
    EXPECT_TRUE(rows("K;O;NIEMA", "").empty());
    EXPECT_EQ(state.SelectionDepth, 2) << "a failed path leaves the selection path as it was";
    EXPECT_EQ(state.SelectionPath, path);
}
