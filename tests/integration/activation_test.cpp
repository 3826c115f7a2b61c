#include "tests/integration/enginefixture.h"

#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/operationframe.h"
#include "cadbridge/symbology/colortables.h"
#include "cadbridge/symbology/weighttables.h"
#include "cadbridge/files/designfiles.h"
#include "cadbridge/symbology/activestate.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/dxf/dxffile.h"
#include "common/paths.h"

#include <QDir>
#include "cadhost/drawing/linetypefile.h"
#include "cadhost/ustn/symbology.h"

using cadhost::Entity;
using platform::AutoValue;

namespace {

class Activation : public EngineTest
{
protected:
    void SetUp() override
    {
        setKindsTable();
        state.MapScale = 500;
        state.ScaleIndex = 1;
    }

    // A line with what the CAD has active, drawn as a person draws it.
    const Entity& lineByHand()
    {
        if (ustn) {
            ustn->keyin("place line;xy=0,0;xy=10,0;reset");
        } else {
            const CadOperation link;
            vkDocument.get("ModelSpace")
                .call("AddLine", {AutoValue::point(0, 0, 0), AutoValue::point(10, 0, 0)});
        }
        return drawing().modelSpace().at(drawing().modelSpace().count() - 1);
    }

    QString layerOf(const Entity& e) const { return e.layer; }
};

// Each definition, made active, leaves its layer, colour, weight and line style in the CAD: a
// line drawn afterwards has them.
TEST_F(Activation, EveryKindMakesItsSymbologyActiveInBothPersonalities)
{
    struct Case
    {
        const char* opis;
        const char* layer;
        int color; // MicroStation colour
        int weight;
    };
    const Case cases[] = {{"Linia", "SIEC_L", 3, 2},     {"Polilinia", "OBRYS", 5, 1},
                          {"Powierzchnia", "POW", 4, 0}, {"Symbol", "ZNAKI", 2, 0},
                          {"Tekst", "OPISY", 1, 0},      {"Blok z atrybutami", "BLOKI", 6, 1}};
    for (const bool microStation : {false, true}) {
        SCOPED_TRACE(microStation ? "MicroStation" : "AutoCAD");
        if (microStation)
            attachConnect();
        else
            attachAcad();
        if (!microStation)
            cadhost::loadLinetypes(drawing(), writeLinetypeFile(), "DASHED");
        for (const Case& c : cases) {
            SCOPED_TRACE(c.opis);
            activate(c.opis, 3);
            EXPECT_EQ(state.ActivationMode, 0);
            const Entity& line = lineByHand();
            EXPECT_EQ(line.layer, c.layer);
            EXPECT_EQ(line.lineweight, microStation
                                           ? cadhost::ustn::lineweightFromUstnWeight(c.weight)
                                           : vkLineWeightFromUstnWeight(c.weight));
            if (microStation)
                EXPECT_EQ(line.color, cadhost::ustn::entityColorFromUstn(c.color));
            else
                EXPECT_EQ(line.color, vkAcadColorFromUstnColor(c.color))
                    << "a lone number is a MicroStation colour";
        }
        const Entity& dashed = (activate("Linia", 3), lineByHand());
        EXPECT_EQ(dashed.linetype, microStation ? "2" : "DASHED");
        EXPECT_EQ(state.ActiveLineStyle, "DASHED");
        forgetCad();
    }
}

TEST_F(Activation, SymbolAndTextSettings)
{
    attachAcad();
    activate("Symbol", 3);
    EXPECT_EQ(state.ActiveSymbolName, "ZNAK");
    activate("Linia", 3);
    EXPECT_EQ(state.ActiveSymbolName, "");

    // "wys. tekstu" 2 at 1:500 with every factor 1 is a height of 1.0.
    activate("Tekst", 3);
    EXPECT_DOUBLE_EQ(state.ActiveTextHeight, 1.0);
    EXPECT_DOUBLE_EQ(state.ActiveTextWidth, 0.75);
    EXPECT_DOUBLE_EQ(variableText("TEXTSIZE").toDouble(), 1.0);
    forgetCad();

    attachConnect();
    options.globalRescaleOn = true;
    options.globalRescale = 2.0;
    activate("Tekst", 3);
    EXPECT_DOUBLE_EQ(ustn->settings().text.height, 2.0);
    EXPECT_DOUBLE_EQ(ustn->settings().text.width, 1.5);
    EXPECT_TRUE(ustn->settings().text.underline);
    EXPECT_EQ(ustn->settings().text.slant, 0.0);
}

// A justification the table names in Polish or English is set by its code, in any case and
// with blanks around it; any other text goes to MicroStation's key-in as it stands.
// A text definition that names no width is as wide as it is high; one that gives no height
// leaves the CAD's text size as it is. Neither sends a size of 0, which the CAD refuses.
TEST_F(Activation, ATextWithoutWidthOrHeightSendsNoSizeOfZero)
{
    for (const bool microStation : {false, true}) {
        SCOPED_TRACE(microStation ? "MicroStation" : "AutoCAD");
        state.ActiveTextWidth = 0.0; // nothing drawn yet in this run
        if (microStation)
            attachConnect();
        else
            attachAcad();
        table.SetCell("szer. tekstu", rowOf("Tekst"), "");
        activate("Tekst", 3);
        if (microStation) {
            EXPECT_DOUBLE_EQ(ustn->settings().text.height, 1.0);
            EXPECT_DOUBLE_EQ(ustn->settings().text.width, 1.0);
        } else {
            EXPECT_DOUBLE_EQ(variableText("TEXTSIZE").toDouble(), 1.0);
        }

        table.SetCell("wys. tekstu", rowOf("Tekst"), "#");
        activate("Tekst", 3);
        if (microStation) {
            EXPECT_DOUBLE_EQ(ustn->settings().text.height, 1.0) << "the CAD's size stays";
            EXPECT_DOUBLE_EQ(ustn->settings().text.width, 1.0);
        } else {
            EXPECT_DOUBLE_EQ(variableText("TEXTSIZE").toDouble(), 1.0) << "the CAD's size stays";
        }
        setKindsTable();
        forgetCad();
    }
}

TEST_F(Activation, TextJustificationByNameOrByTheKeyin)
{
    attachConnect();
    table.SetCell("wyrównanie tekstu", rowOf("Tekst"), " ss ");
    activate("Tekst", 3);
    EXPECT_EQ(ustn->settings().text.justification, 7) << "centre middle";

    table.SetCell("wyrównanie tekstu", rowOf("Tekst"), "CD");
    activate("Tekst", 3);
    EXPECT_EQ(ustn->settings().text.justification,
              cadhost::ustn::justificationFromKeyin("CD").value_or(-1));
}

// Suggested default texts are offered for a choice where the CAD's text tool takes a default
// text; the AutoCAD family's TEXT command takes none.
TEST_F(Activation, SuggestedDefaultTextsAreOfferedForAChoice)
{
    table.SetCell("domyślny tekst", rowOf("Tekst"), "bet.;asf.;kostka");
    user.setStrict(false); // the text the placement asks for is not this test's
    attachConnect();
    activate("Tekst", 3);
    EXPECT_TRUE(host.offeredTexts.isEmpty()) << "only a placement offers them";
    options.prefTextDialogEnabled = false;
    activate("Tekst", 0);
    EXPECT_TRUE(host.offeredTexts.isEmpty()) << "MicroStation's text editor takes no default";
    options.prefTextDialogEnabled = true;
    activate("Tekst", 0);
    EXPECT_EQ(host.offeredTexts, QList<QStringList>({{"bet.", "asf.", "kostka"}}));
    forgetCad();

    host.offeredTexts.clear();
    attachAcad();
    activate("Tekst", 0);
    EXPECT_TRUE(host.offeredTexts.isEmpty());
}

// "plik" names the design file: a "*" keeps the active file's name and overwrites its start or
// its end with the pattern's letters; the same "plik" again switches nothing.
TEST_F(Activation, TheDefinitionsDesignFileIsOpenedByItsPattern)
{
    attachAcad();
    const QString folder = sandbox.root() + "/mapy";
    QDir().mkpath(folder);
    for (const char* name : {"mapa_01.dxf", "mapa_02.dxf", "arch_01.dxf"}) {
        cadhost::Drawing d;
        d.add(cadhost::Entity::line({0, 0, 0}, {1, 1, 0}));
        ASSERT_TRUE(cadhost::saveDxf(d, folder + "/" + name).ok);
    }
    ASSERT_EQ(vkOpenFile(folder + "/mapa_01.dxf"), vkDone);
    options.allowMultiFiles = true;
    options.attachFiles = true;

    table.SetCell("plik", rowOf("Linia"), "*02.dxf");
    activate("Linia", 3);
    EXPECT_EQ(ExtractFileName(vkGetActiveFileName()), "mapa_02.dxf");
    EXPECT_EQ(host.fileHistory, QStringList({folder + "/mapa_02.dxf"}));
    EXPECT_TRUE(host.statuses.contains("Wymieniono plik na: " + folder + "/mapa_02.dxf"));
    EXPECT_EQ(host.libraryChecks, 1);

    table.SetCell("plik", rowOf("Linia"), "arch*");
    activate("Linia", 3);
    EXPECT_EQ(ExtractFileName(vkGetActiveFileName()), "arch_01.dxf");

    host.fileHistory.clear();
    activate("Linia", 3);
    EXPECT_TRUE(host.fileHistory.isEmpty()) << "the file of the last switch stays";
    EXPECT_EQ(host.libraryChecks, 2) << "no switch, no check";

    // A file that cannot be opened goes into no history and still has the libraries checked.
    table.SetCell("plik", rowOf("Linia"), "brak.dxf");
    activate("Linia", 3);
    EXPECT_TRUE(host.fileHistory.isEmpty());
    EXPECT_EQ(state.LastDesignCell, "arch*");
    EXPECT_EQ(host.libraryChecks, 3);
}

TEST_F(Activation, AutoCadByLayerSettingsGoToTheLayer)
{
    attachAcad();
    cadhost::loadLinetypes(drawing(), writeLinetypeFile(), "DASHED");
    table.SetCell("kolor", rowOf("Linia"), "3");
    table.SetCell("styl linii", rowOf("Linia"), "DASHED");
    table.SetCell("nr grubości linii", rowOf("Linia"), "2");
    activate("Linia", 3);
    const cadhost::Layer* layer = drawing().layers().find("SIEC_L");
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->color, vkAcadColorFromUstnColor(3));
    EXPECT_EQ(layer->linetype, "DASHED");
    EXPECT_EQ(layer->lineweight, vkLineWeightFromUstnWeight(2));
    EXPECT_EQ(variableText("CECOLOR"), "BYLAYER");
    EXPECT_EQ(variableText("CELTYPE").toUpper(), "BYLAYER");
    EXPECT_EQ(variableText("CELWEIGHT"), "-1");
    EXPECT_EQ(state.ActiveColor, -1);
    EXPECT_EQ(state.ActiveWeight, -1);
    EXPECT_EQ(state.ActiveLineStyle, "bylayer");

    // "!3" with the by-layer weight on sets the element's weight, not the layer's.
    table.SetCell("nr grubości linii", rowOf("Linia"), "!3");
    activate("Linia", 3);
    EXPECT_EQ(variableText("CELWEIGHT"), QString::number(vkLineWeightFromUstnWeight(3)));
    EXPECT_EQ(drawing().layers().find("SIEC_L")->lineweight, vkLineWeightFromUstnWeight(2));
    EXPECT_EQ(state.ActiveWeight, 3);

    // So does "!5" as the colour: the element gets colour 5, the layer keeps its own.
    table.SetCell("kolor", rowOf("Linia"), "!5");
    activate("Linia", 3);
    EXPECT_EQ(variableText("CECOLOR"), QString::number(vkAcadColorFromUstnColor(5)));
    EXPECT_EQ(state.ActiveColor, vkAcadColorFromUstnColor(5));
    EXPECT_EQ(drawing().layers().find("SIEC_L")->color, vkAcadColorFromUstnColor(3));
}

TEST_F(Activation, MissingLineStyleAsksToLoadTheConfigurationsStyles)
{
    attachAcad();
    table.SetCell("styl linii", rowOf("Linia"), "!KRESKA_BRAK");
    host.answerYes = false;
    activate("Linia", 3);
    EXPECT_EQ(host.questions,
              QStringList({"Nie znaleziono stylu linii KRESKA_BRAK\rCzy mam załadować wszystkie "
                           "style bieżącej konfiguracji?"}));
    EXPECT_EQ(lineByHand().linetype.toUpper(), "CONTINUOUS") << "No leaves what the CAD set";
    EXPECT_EQ(state.ActiveLineStyle, "CONTINUOUS") << "the missing style is not passed on";
    forgetCad();

    // MicroStation: "-1" is the style by level.
    attachConnect();
    table.SetCell("styl linii", rowOf("Linia"), "-1");
    activate("Linia", 3);
    EXPECT_EQ(state.ActiveLineStyle, "bylayer");
}

TEST_F(Activation, UserOnlyDefinitionSetsNoSymbology)
{
    attachAcad();
    activate("Linia", 3);
    activate("Tylko polecenie", 3);
    const Entity& line = lineByHand();
    EXPECT_EQ(line.layer, "SIEC_L");
    EXPECT_EQ(line.color, vkAcadColorFromUstnColor(3));
    EXPECT_EQ(line.lineweight, vkLineWeightFromUstnWeight(2));
}

TEST_F(Activation, ModesEndAtZeroExceptTheCallersPlacementMode)
{
    attachAcad();
    for (const int mode : {1, 2, 3}) {
        activate("Linia", mode);
        EXPECT_EQ(state.ActivationMode, 0) << mode;
    }
    activate("Linia", 4);
    EXPECT_EQ(state.ActivationMode, 4) << "the walk resets it itself";
    EXPECT_EQ(table.ActiveCell("opis"), "Linia");

    // Symbology only, inside another command: the mode it found stays.
    state.ActivationMode = 6;
    engine.DrawDefinitionPlain(rowOf("Tekst"));
    EXPECT_EQ(state.ActivationMode, 6);
    EXPECT_EQ(lineByHand().layer, "OPISY");
    state.ActivationMode = 0;
}

} // namespace
