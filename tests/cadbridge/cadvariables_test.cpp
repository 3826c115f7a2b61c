/*
 * Checks setting CAD variables, the line style scale and the multiline style, through automation
 * and through typed commands. Each test looks at both ends: the commands sent, and the value the
 * embedded drawing holds afterwards. The result code matters too: vkFailed means that the CAD or
 * the bridge refused the value, vkNotSupported that the attached CAD or route has no such setting.
 */
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/commands/cadvariables.h"
#include "cadbridge/symbology/linestyles.h"
#include "cadbridge/symbology/multilinestyle.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/drawing/groupvalue.h"
#include "tests/cadbridge/symbologyfixture.h"
#include "tests/support/qtprinters.h"

using platform::AutoValue;

using CadVariables = SymbologyTest;

namespace {

// A variable the drawing lacks is read as a default GroupValue, so a missing one shows up as a
// failed comparison and not as access to an empty optional.
double realVariable(const cadhost::Drawing& d, const char* name)
{
    return cadhost::groupReal(
        d.variable(QString::fromLatin1(name)).value_or(cadhost::GroupValue()));
}

} // namespace

TEST_F(CadVariables, TheLineStyleScaleKeepsItsFractionOnEveryRoute)
{
    for (const bool automation : {true, false}) {
        SCOPED_TRACE(automation ? "automation" : "command line");
        attachAcadBy(automation);

        EXPECT_EQ(vkSetLineStyleScale(2.5), vkDone);

        // Automation must type nothing at all. The command line writes eight decimals, so 2.5 goes
        // out as 2.50000000 and keeps its fraction.
        EXPECT_EQ(commands(), automation ? QStringList() : QStringList({"LTSCALE 2.50000000\r"}));
        EXPECT_EQ(realVariable(drawing(), "LTSCALE"), 2.5);
        forgetCad();
    }
    attachUstnKeyins(CadKind::Ustn7);
    EXPECT_EQ(vkSetLineStyleScale(0.125), vkDone);
    EXPECT_EQ(commands(), QStringList({"active linestylescale 0.12500000"}));
    EXPECT_EQ(ustn->settings().lineStyleScale, 0.125);
}

TEST_F(CadVariables, AutomationTriesTheValueInTheFormsTheVariableTakes)
{
    attachAcad();
    // An integer variable refuses the real 1.0 and takes it as a whole number; a text variable
    // takes the number only as a text.
    EXPECT_EQ(vkSetCadVariable("OSMODE", 1.0), vkDone);
    EXPECT_EQ(cadhost::groupInteger(*drawing().variable("OSMODE")), 1);
    // The number 3 is stored as the text "3", because this variable holds a colour as text.
    EXPECT_EQ(vkSetCadVariable("CECOLOR", 3), vkDone);
    EXPECT_EQ(cadhost::groupText(*drawing().variable("CECOLOR")), "3");
    EXPECT_EQ(vkSetCadVariable("NIEZNANA", 3), vkFailed);
}

TEST_F(CadVariables, TheCommandLineWritesEachValueAsTheVariableReadsIt)
{
    attachAcadDde();
    EXPECT_EQ(vkSetCadVariable("OSMODE", 3), vkDone);
    EXPECT_EQ(vkSetCadVariable("TEXTSIZE", 1.25), vkDone);
    EXPECT_EQ(vkSetCadVariable("CLAYER", "0"), vkDone);
    // A \r ends a line in the CAD, so a name or a text holding one would start _ERASE as a second
    // command.
    EXPECT_EQ(vkSetCadVariable("OSMODE\r_ERASE", 3), vkFailed) << "a name breaking the line";
    EXPECT_EQ(vkSetCadVariable("CLAYER", "0\r_ERASE"), vkFailed);

    // Just the three accepted lines are there, so the refused calls sent nothing, not even their
    // first part. The integer goes without decimals, the real with five and the text without
    // quotes.
    EXPECT_EQ(commands(), QStringList({"OSMODE 3\r", "TEXTSIZE 1.25000\r", "CLAYER 0\r"}));
    EXPECT_EQ(realVariable(drawing(), "TEXTSIZE"), 1.25);
}

TEST_F(CadVariables, OnlyTheAutoCadFamilySetsThem)
{
    // Refused before anything is typed: the list of commands stays empty.
    attachUstnKeyins(CadKind::Ustn7);
    EXPECT_EQ(vkSetCadVariable("LTSCALE", 2.0), vkNotSupported);
    EXPECT_TRUE(commands().isEmpty());
}

TEST_F(CadVariables, AMultilineStyleCountsOnlyWhenTheCadReportsItActive)
{
    attachAcad();
    cadhost::MLineStyle style;
    style.name = "DROGA";
    drawing().addMLineStyle(style);

    EXPECT_EQ(vkSetMultilineStyle("DROGA"), vkDone);
    EXPECT_EQ(cadhost::groupText(*drawing().variable("CMLSTYLE")), "DROGA");
    // The drawing has no style BRAK; the call fails and the style set before stays active.
    EXPECT_EQ(vkSetMultilineStyle("BRAK"), vkFailed);
    EXPECT_EQ(cadhost::groupText(*drawing().variable("CMLSTYLE")), "DROGA");
    // The CAD finds a style in any case and reports it under its own spelling.
    for (const char* name : {"STANDARD", "standard", "droga"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(vkSetMultilineStyle(name), vkDone);
    }
    // The last name of the loop, "droga", has selected the style the drawing spells "DROGA".
    EXPECT_EQ(cadhost::groupText(*drawing().variable("CMLSTYLE")), "DROGA");
    EXPECT_EQ(vkSetMultilineStyle("STANDARD"), vkDone);
    // The CAD answers "Standard" to "STANDARD", so the call could not succeed if it compared the
    // two texts exactly.
    EXPECT_EQ(cadhost::groupText(*drawing().variable("CMLSTYLE")), "Standard");

    forgetCad();
    attachAcadDde();
    EXPECT_EQ(vkSetMultilineStyle("DROGA"), vkNotSupported);
}
