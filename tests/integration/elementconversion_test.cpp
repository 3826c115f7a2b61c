// Element conversion by import schemas against the embedded CAD: the schema run in both CAD
// families, read back by ezdxf, and what a schema cannot make the CAD do.

#include "tests/integration/enginefixture.h"

#include "cadbridge/commands/escaping.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/placementstate.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/dxf/dxffile.h"
#include "cadhost/ustn/elementtypes.h"
#include "cadhost/ustn/symbology.h"
#include "definitions/conversion/elementconversion.h"
#include "definitions/conversion/schemarun.h"
#include "tests/support/hostilenames.h"
#include "tests/support/pythonoracle.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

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
            if (!expected.contains(m))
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
    dialogs.answerMessage(mrOk); // the lines passed over
    run(schema({"src:ET=Line;\r\n", // before any target: listed, not converted
                "dst:K;O;*Linia\r\nsrc:ET=Line;LA=ZRODLO;CO=1;\r\n",
                "dst:K;O;*Tekst\r\nsrc:ET=TextL;LA=TXT;\r\n",
                "dst:K;O;*Symbol\r\nsrc:ET=Symbol;LA=SYM;SN=STARY;RT=90;\r\n",
                "dst:K;O;NIEMA\r\nsrc:ET=Line;LA=ZRODLO;\r\n"}));

    EXPECT_EQ(notFound, QStringList{"K;O;NIEMA"});
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems[0].contains("src:")) << problems[0].toStdString();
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
                else if (cad == 1 && pair == "Symbol:SN") // refused where no key-in can carry it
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
