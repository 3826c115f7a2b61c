/*
 * Calls the setters for active colour, weight, line style, angle and layer properties, and
 * compares the returned code, the commands typed to the CAD and the state the CAD ends up with.
 * The kind attached first decides the route: automation, key-ins or a command line. On the
 * automation route commands() is expected to stay empty unless the bridge falls back to typing,
 * and seam.faults() makes a named automation call fail to force that fallback. Bridge state is
 * global, so loops call forgetCad() before the next attach. The layer tests build on the same
 * fixture and read the layer that CLAYER names.
 */
#include "cadbridge/symbology/activeangle.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/symbology/colorsetter.h"
#include "cadbridge/symbology/layersettings.h"
#include "cadbridge/symbology/linestyles.h"
#include "cadbridge/state/operationframe.h"
#include "cadbridge/symbology/symbologycache.h"
#include "cadbridge/symbology/weightsetter.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/drawing/groupvalue.h"
#include "cadhost/drawing/linetypefile.h"
#include "cadhost/ustn/symbology.h"
#include "common/files.h"
#include "tests/cadbridge/symbologyfixture.h"
#include "tests/support/qtprinters.h"

#include <cmath>
#include <numbers>

using cadhost::Entity;
using platform::AutoValue;

class SymbologySetters : public SymbologyTest
{
protected:
    // A line drawn by the person's tool, with what MicroStation has active.
    const Entity& placeUstnLine()
    {
        // The reset ends the line tool. The finished line is then the last element of model space,
        // which is why count() - 1 finds it.
        ustn->keyin("place line;xy=0,0;xy=10,0;reset");
        return drawing().modelSpace().at(drawing().modelSpace().count() - 1);
    }
    // A line added through automation, with what the AutoCAD document has active.
    const Entity& addAcadLine()
    {
        // This object lives until the function returns, so it spans the direct use of vkDocument
        // below.
        const CadOperation link;
        vkDocument.get("ModelSpace")
            .call("AddLine", {AutoValue::point(0, 0, 0), AutoValue::point(10, 0, 0)});
        return drawing().modelSpace().at(drawing().modelSpace().count() - 1);
    }
};

// Both routes must leave MicroStation in the same state; just the transcript may differ.
TEST_F(SymbologySetters, MicroStationElementsTakeTheColourWeightAndStyleSet)
{
    for (const bool automation : {true, false}) {
        SCOPED_TRACE(automation ? "automation" : "key-ins");
        if (automation)
            attachConnect();
        else
            attachUstnKeyins(CadKind::Ustn7);

        EXPECT_EQ(vkSetActiveColor(5), vkDone) << "the key-in's result when it succeeds";
        EXPECT_EQ(vkSetActiveWeight(3), vkDone);
        EXPECT_EQ(vkSetActiveLineStyle("DASHED"), vkDone);

        // The key-in for DASHED carries the style's number, lc=2, and the active style reads back
        // as "2" on both routes, not as the name passed in.
        EXPECT_EQ(commands(), automation ? QStringList() : QStringList({"co=5", "wt=3", "lc=2"}));
        EXPECT_EQ(ustn->activeColor(), 5);
        EXPECT_EQ(ustn->activeWeight(), 3);
        EXPECT_EQ(ustn->activeLineStyle(), "2");
        const Entity& line = placeUstnLine();
        // The drawing stores colour and lineweight in its own numbering, so the expected values go
        // through the same conversion from MicroStation's 5 and 3. The style is compared as the
        // text "2".
        EXPECT_EQ(line.color, cadhost::ustn::entityColorFromUstn(5));
        EXPECT_EQ(line.lineweight, cadhost::ustn::lineweightFromUstnWeight(3));
        EXPECT_EQ(line.linetype, "2");
        forgetCad();
    }
}

TEST_F(SymbologySetters, AutoCadEntitiesTakeTheColourWeightAndLinetypeSet)
{
    for (const bool automation : {true, false}) {
        SCOPED_TRACE(automation ? "automation" : "command line");
        attachAcadBy(automation);
        // The linetype is put into the drawing beforehand, so both routes can name it at once.
        // Loading on demand has its own test further down.
        cadhost::loadLinetypes(drawing(), writeLinetypeFile(), "DASHED");

        // On the command line the colour setter returns vkFailed although CECOLOR reads 3
        // afterwards, so that result does not mean the colour was refused. Weight and linetype
        // return vkDone on both routes.
        EXPECT_EQ(vkSetActiveColor(3), automation ? vkDone : vkFailed);
        EXPECT_EQ(vkSetActiveWeight(4), vkDone);
        EXPECT_EQ(vkSetActiveLineStyle("DASHED"), vkDone);

        // The commands are compared as a whole list, so their order and the cancel prefix in front
        // of each one count too. The prefix ends whatever command is still open before the new one
        // is typed.
        EXPECT_EQ(commands(), automation ? QStringList()
                                         : QStringList({vkCancelPrefix + "_-Color\r3\r",
                                                        vkCancelPrefix + "CELWEIGHT 50\r",
                                                        vkCancelPrefix + "CELTYPE\rDASHED\r"}));
        EXPECT_EQ(variableText("CECOLOR"), "3");
        EXPECT_EQ(variableText("CELWEIGHT"), "50") << "weight 4 is 0.50 mm";
        EXPECT_EQ(variableText("CELTYPE"), "DASHED");
        // The entity check needs automation, because addAcadLine() draws through vkDocument.
        if (automation) {
            const Entity& line = addAcadLine();
            EXPECT_EQ(line.color, 3);
            EXPECT_EQ(line.lineweight, 50);
            EXPECT_EQ(line.linetype, "DASHED");
        }
        forgetCad();
    }
}

TEST_F(SymbologySetters, AutoCadByLayerColourFallsBackToItsNumber)
{
    attachAcad();
    EXPECT_EQ(vkSetActiveColor(-1), vkDone);
    EXPECT_EQ(variableText("CECOLOR"), "BYLAYER");

    // A numbered colour is set first, so the final BYLAYER can come only from the call under test
    // and not from the one above.
    vkSetActiveColor(5);
    // The last argument limits the fault to one call: the first SetVariable is refused and the
    // second one goes through. This plays a CAD that does not take the word "bylayer" for CECOLOR.
    seam.faults().raise("Document", "SetVariable", platform::AutomationError::Kind::BadArgument, 1);
    seam.transcript().clear();
    EXPECT_EQ(vkSetActiveColor(-1), vkDone);
    // The word is tried first and 256, AutoCAD's number for ByLayer, second. Both end as BYLAYER,
    // and no command is typed because the retry stays within automation.
    EXPECT_EQ(automationCalls().filter("SetVariable"),
              QStringList({"Document.SetVariable(\"CECOLOR\", \"bylayer\")",
                           "Document.SetVariable(\"CECOLOR\", \"256\")"}));
    EXPECT_EQ(variableText("CECOLOR"), "BYLAYER");
    EXPECT_TRUE(commands().isEmpty());
}

TEST_F(SymbologySetters, MicroStationColourAsTheConnectedKindsColour)
{
    attachAcad();
    // The caller passes a MicroStation colour and the setter converts it for the attached kind: 3
    // becomes AutoCAD's red, 1. The value -1 is no palette number and passes through as ByLayer.
    vkSetActiveColorUstn(3); // MicroStation red
    EXPECT_EQ(variableText("CECOLOR"), "1");
    vkSetActiveColorUstn(-1);
    EXPECT_EQ(variableText("CECOLOR"), "BYLAYER");
}

TEST_F(SymbologySetters, MicroStationLineStylesByAutomationAndTheirCheck)
{
    // The CAD refuses what this test sends it on purpose.
    expectCadError("Nie ma stylu linii BRAK");
    struct Case
    {
        const char* name;
        bool checkFails; // reading the active style back raises
        int result;
        QStringList keyins;
        const char* active;
    };
    // A style the drawing knows is set by automation alone, and CONTINUOUS becomes style 0. BRAK
    // exists nowhere, so the bridge tries lc=BRAK and then falls back to lc=0, which leaves a
    // continuous style and the result vkFailed. The last row expects the same when the active
    // style cannot be read back.
    const std::vector<Case> cases = {
        {"KRESKA", false, vkDone, {}, "KRESKA"},
        {"CONTINUOUS", false, vkDone, {}, "0"},
        {"BRAK", false, vkFailed, {"lc=BRAK", "lc=0"}, "0"},
        {"BRAK", true, vkFailed, {"lc=BRAK", "lc=0"}, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.checkFails ? " check fails" : ""));
        attachConnect();
        cadhost::loadLinetypes(drawing(), writeLinetypeFile(), "KRESKA");
        // Style 3 is none of the expected results, so a setter that did nothing would be noticed
        // in each row.
        ustn->setActiveLineStyle("3");
        if (c.checkFails)
            seam.faults().raise("Application", "GetCExpressionValue");

        EXPECT_EQ(vkSetActiveLineStyle(c.name), c.result);

        EXPECT_EQ(commands(), c.keyins);
        EXPECT_EQ(ustn->activeLineStyle(), c.active);
        forgetCad();
    }
}

TEST_F(SymbologySetters, AutoCadLinetypesAreLoadedOrReplacedByContinuous)
{
    struct Case
    {
        const char* name;
        bool withFile; // the configuration has a linetype file
        int result;
        const char* active;
        const char* cached;
    };
    // The name is cleaned before the lookup: the slash in DWA/PUNKTY becomes a blank, the leading
    // #X of #XKRESKA is dropped, and 0 means Continuous. Without a linetype file KRESKA cannot be
    // loaded, so Continuous takes its place and the result is 2 instead of vkDone.
    const std::vector<Case> cases = {
        {"KRESKA", true, vkDone, "KRESKA", "KRESKA"},
        {"KRESKA", false, 2, "Continuous", "KRESKA"},
        {"DWA/PUNKTY", true, vkDone, "DWA PUNKTY", "DWA/PUNKTY"},
        {"#XKRESKA", true, vkDone, "KRESKA", "#XKRESKA"},
        {"0", true, vkDone, "Continuous", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        attachAcad();
        if (c.withFile)
            vkLinetypeFile = writeLinetypeFile();

        EXPECT_EQ(vkSetActiveLineStyle(c.name), c.result);

        EXPECT_EQ(variableText("CELTYPE"), c.active);
        // The cache keeps the name as the caller gave it, even where the CAD got a cleaned or
        // replaced one. It therefore cannot be used to tell which linetype is active.
        EXPECT_EQ(vkSymbologyCache.LineStyle, c.cached);
        EXPECT_TRUE(commands().isEmpty());
        // The path is a global, so it is cleared here; otherwise the row without a file would
        // still find the one from the row before.
        vkLinetypeFile.clear();
        forgetCad();
    }
}

TEST_F(SymbologySetters, TheAutoCadCommandLineQuotesALinetypeWithBlanks)
{
    attachAcadDde();
    cadhost::loadLinetypes(drawing(), writeLinetypeFile(), "DWA PUNKTY");

    EXPECT_EQ(vkSetActiveLineStyle("DWA/PUNKTY"), vkDone);

    // A blank ends an entry on the AutoCAD command line, so without the quotes the CAD would read
    // just DWA as the name.
    EXPECT_EQ(commands(), QStringList({vkCancelPrefix + "CELTYPE\r\"DWA PUNKTY\"\r"}));
    EXPECT_EQ(variableText("CELTYPE"), "DWA PUNKTY");
}

TEST_F(SymbologySetters, ALineStyleThatWouldEndTheKeyinIsRefused)
{
    attachUstnKeyins(CadKind::Ustn7);
    // MicroStation separates key-ins with a semicolon, so lc=A;lv=0 would set a style and then
    // change the level. The whole name is refused and nothing is sent, not even the part before
    // the semicolon.
    EXPECT_EQ(vkSetActiveLineStyle("A;lv=0"), vkFailed);
    EXPECT_TRUE(commands().isEmpty());
}

class LayerSettings : public SymbologySetters
{
protected:
    // CLAYER must name an existing layer, since the result of find() is dereferenced. The record
    // is looked up again at each call and so shows the latest change.
    const cadhost::Layer& activeLayerRecord() const
    {
        return *drawing().layers().find(variableText("CLAYER"));
    }
};

TEST_F(LayerSettings, TheActiveLayerTakesWeightColourAndLinetype)
{
    attachAcad();
    vkLinetypeFile = writeLinetypeFile();

    EXPECT_EQ(vkSetLayerWeight(2), vkDone);
    EXPECT_EQ(vkSetLayerColor(5), vkDone);
    EXPECT_EQ(vkSetLayerLineStyle("KRESKA"), vkDone);

    // Weight 2 is 0.25 mm, and the layer record counts in hundredths of a millimetre.
    EXPECT_EQ(activeLayerRecord().lineweight, 25);
    EXPECT_EQ(activeLayerRecord().color, 5);
    EXPECT_EQ(activeLayerRecord().linetype, "KRESKA");
    // A linetype missing from the file gives 2 and puts Continuous on the layer, replacing the
    // KRESKA set above. The comparison is in upper case so that the spelling of the name does not
    // matter.
    EXPECT_EQ(vkSetLayerLineStyle("BRAK"), 2);
    EXPECT_EQ(activeLayerRecord().linetype.toUpper(), "CONTINUOUS");
    EXPECT_TRUE(commands().isEmpty());
}

TEST_F(LayerSettings, TheLayerCommandLineTypesTheWeightAsEachCadTakesIt)
{
    struct Case
    {
        cadhost::AcadIdentity identity;
        int kind;
        QString command;
    };
    // IntelliCAD and ZWCAD share the kind Icad but take the weight differently, 025 against 0.25,
    // so the kind alone does not settle the format. ZWCAD types the number like AutoCAD but opens
    // the command like IntelliCAD.
    const std::vector<Case> cases = {
        {cadhost::AcadIdentity::intelliCad(), CadKind::Icad,
         "(command \"_layer\")\r_LW\r025\r\r\r"},
        {cadhost::AcadIdentity::zwCad(2010), CadKind::Icad,
         "(command \"_layer\")\r_LW\r0.25\r\r\r"},
        {cadhost::AcadIdentity::autoCad(19), CadKind::Acad, "_-Layer\r_LW\r0.25\r\r\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.identity.name.toStdString());
        attachAcad(c.identity, c.kind);
        // With the active layer out of reach of automation, the setter has to type the command.
        seam.faults().raise("Document", "ActiveLayer");

        EXPECT_EQ(vkSetLayerWeight(2), vkFailed) << "a command line reports nothing";

        EXPECT_EQ(commands(), QStringList({vkCancelPrefix + c.command}));
        // All three spellings must arrive as the same 0.25 mm, whatever the returned code says.
        EXPECT_EQ(activeLayerRecord().lineweight, 25);
        forgetCad();
    }
}

TEST_F(LayerSettings, TheLayerCommandLineSetsColourAndQuotedLinetype)
{
    attachAcadDde();
    cadhost::loadLinetypes(drawing(), writeLinetypeFile(), "DWA PUNKTY");

    EXPECT_EQ(vkSetLayerColor(4), vkFailed);
    EXPECT_EQ(vkSetLayerLineStyle("DWA/PUNKTY"), vkFailed);

    // The strings are compared exactly, including the different case of _-Layer and _-LAYER. The
    // linetype name is cleaned and quoted here just as for CELTYPE.
    EXPECT_EQ(commands(), QStringList({vkCancelPrefix + "_-Layer\r_C\r4\r\r\r",
                                       vkCancelPrefix + "_-LAYER\r_LT\r\"DWA PUNKTY\"\r\r\r"}));
    EXPECT_EQ(activeLayerRecord().color, 4);
    EXPECT_EQ(activeLayerRecord().linetype, "DWA PUNKTY");
}

TEST_F(LayerSettings, OnlyTheAutoCadFamilyHasThem)
{
    attachConnect();
    // The refusal has its own code, so a caller can tell a CAD without these settings from a
    // failed attempt.
    EXPECT_EQ(vkSetLayerWeight(2), vkNotSupported);
    EXPECT_EQ(vkSetLayerColor(2), vkNotSupported);
    EXPECT_EQ(vkSetLayerLineStyle("0"), vkNotSupported);
    EXPECT_TRUE(commands().isEmpty());
}

namespace {

// An angle in radians as degrees from 0 to 360.
double degrees(double radians)
{
    // fmod keeps the sign of its first operand, so -30 degrees stays -30 and needs the added turn
    // to become 330.
    const double d = std::fmod(radians * 180.0 / std::numbers::pi, 360.0);
    return d < 0 ? d + 360.0 : d;
}

} // namespace

TEST_F(SymbologySetters, TheFirstAngleOverAutomationAlsoGoesAsAKeyinLaterOnesDoNot)
{
    attachConnect();

    // The bridge's angle runs against MicroStation's, so 30 is sent as 360 - 30 = 330. This first
    // call reports vkFailed although the angle does arrive.
    EXPECT_EQ(vkSetActiveAngle(30.0), vkFailed) << "sent as a key-in";
    EXPECT_EQ(commands(), QStringList({"active angle 330.00000000"}));
    EXPECT_NEAR(degrees(ustn->settings().angle), 330.0, 1e-9);

    seam.transcript().clear();
    // The second call needs no key-in and returns vkDone: 360 - 45 = 315.
    EXPECT_EQ(vkSetActiveAngle(45.0), vkDone);
    EXPECT_TRUE(commands().isEmpty());
    EXPECT_NEAR(degrees(ustn->settings().angle), 315.0, 1e-9);
    // The bridge keeps the angle as it was passed, not the reversed one sent to the CAD.
    EXPECT_EQ(vkActiveAngle, 45.0);
}

TEST_F(SymbologySetters, WithoutAutomationTheAngleIsConvertedByTheFilesModeAndFormat)
{
    attachUstnKeyins(CadKind::Ustn);
    ustn->settings().angleMode = 1;   // azimuth
    ustn->settings().angleFormat = 2; // grads

    EXPECT_EQ(vkSetActiveAngle(30.0), vkFailed);

    // Without automation the angle mode and format are read by a macro, and this has to happen
    // before the key-in, because its number depends on both.
    EXPECT_EQ(lastMacroLines().mid(0, 6),
              QStringList({"Sub main", "Dim a1 as String", "Dim a2 as String",
                           "On Error Resume Next", "a1=MbeCExpressionstring(\"tcb->tentsubmode\")",
                           "a2=MbeCExpressionstring(\"tcb->anglefmt\")"}));
    // 30 + 90 = 120 degrees, and 120 * 400 / 360 = 133.33333333 grads. Read as an azimuth,
    // clockwise from north, that is 90 - 120 = -30, the 330 checked below. Cutting the grads to
    // eight decimals costs about 3e-9 degrees, hence the wider tolerance of 1e-6.
    EXPECT_EQ(commands().last(), "active angle 133.33333333") << "(30 + 90) in grads";
    EXPECT_NEAR(degrees(ustn->settings().angle), 330.0, 1e-6) << "the direction the map meant";
    EXPECT_EQ(vkAngleMode, 1);
    EXPECT_EQ(vkAngleFormat, 2);
}

TEST_F(SymbologySetters, OtherKindsOnlyKeepTheAngle)
{
    attachAcad();
    EXPECT_EQ(vkSetActiveAngle(12.5), vkDone);
    EXPECT_EQ(vkActiveAngle, 12.5);
    // The angle is just remembered in vkActiveAngle; no command reaches the CAD.
    EXPECT_TRUE(seam.transcript().texts(platform::SeamChannel::Command).isEmpty());
}

TEST_F(SymbologySetters, TheColourCommandOfEachFamily)
{
    struct Case
    {
        cadhost::AcadIdentity identity;
        int kind;
        QString command;
    };
    const std::vector<Case> cases = {
        {cadhost::AcadIdentity::intelliCad(), CadKind::Icad, "(command \"_COLOR\")\r3\r"},
        {cadhost::AcadIdentity::autoCad(19), CadKind::Acad, "_-Color\r3\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.identity.name.toStdString());
        attachAcad(c.identity, c.kind);
        // The refused SetVariable pushes the colour onto the command line, whose form depends on
        // the family.
        seam.faults().raise("Document", "SetVariable");

        EXPECT_EQ(vkSetActiveColor(3), vkFailed) << "a command line reports nothing";

        EXPECT_EQ(commands(), QStringList({vkCancelPrefix + c.command}));
        EXPECT_EQ(variableText("CECOLOR"), "3");
        forgetCad();
    }
}
