/*
 * Sets font, size, justification and underline through the bridge and compares what is sent, what
 * the CAD then holds and what vkSymbologyCache remembers. MicroStation takes these as its own
 * active settings, by key-in or automation. The AutoCAD family gets a text style and TEXTSIZE,
 * while justification and underline stay in the cache for texts drawn later. A result of vkFailed
 * therefore need not mean that the value was lost.
 */
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/symbology/symbologycache.h"
#include "cadbridge/symbology/textsettings.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/drawing/groupvalue.h"
#include "tests/cadbridge/symbologyfixture.h"
#include "tests/support/qtprinters.h"

using TextSettingsTest = SymbologyTest;

namespace {

// The tests pass a height other than zero, so that the setter's reset of it to 0 can be seen.
void addStyle(cadhost::Drawing& d, const QString& name, double height)
{
    cadhost::TextStyle style;
    style.name = name;
    style.height = height;
    d.addTextStyle(style);
}

} // namespace

TEST_F(TextSettingsTest, MicroStationTakesTheFontNumberOnly)
{
    attachUstnKeyins(CadKind::Ustn7);

    // The number in front is what counts: "3 Arial" is sent as ft=3 and the name is dropped.
    EXPECT_EQ(vkSetTextFont("3 Arial"), vkDone);
    EXPECT_EQ(vkSetTextFont("7"), vkDone);
    EXPECT_EQ(vkSetTextFont("Arial"), vkFailed) << "a name alone";
    EXPECT_EQ(vkSetTextFont("x Arial"), vkFailed);
    // An empty font counts as done and sends nothing, unlike a name without a number, which fails.
    EXPECT_EQ(vkSetTextFont(""), vkDone);

    EXPECT_EQ(commands(), QStringList({"ft=3", "ft=7"}));
    EXPECT_EQ(ustn->settings().text.font, 7);
}

TEST_F(TextSettingsTest, AutoCadMakesTheStyleActiveOrStandardWhenItIsMissing)
{
    attachAcad();
    addStyle(drawing(), "OPISY", 2.0);

    EXPECT_EQ(vkSetTextFont("OPISY"), vkDone);
    EXPECT_EQ(variableText("TEXTSTYLE"), "OPISY");
    EXPECT_EQ(drawing().textStyles().find("OPISY")->height, 0.0) << "texts take the active size";

    // The leading number is skipped and BRAK is looked up. As it is missing, Standard becomes
    // active and the result is 2, which sets this apart from both success and failure.
    EXPECT_EQ(vkSetTextFont("4 BRAK"), 2);
    EXPECT_EQ(variableText("TEXTSTYLE"), "Standard");
    EXPECT_TRUE(commands().isEmpty());
    EXPECT_EQ(vkGetActiveFont(), "Standard");

    // The reverse of MicroStation: here a number alone is of no use and fails.
    EXPECT_EQ(vkSetTextFont("4"), vkFailed) << "no name";
}

TEST_F(TextSettingsTest, WithoutAutomationTheStyleCommandSetsStyleAndHeight)
{
    attachAcadDde();
    addStyle(drawing(), "OPISY 2", 2.0);

    EXPECT_EQ(vkSetTextFont("OPISY 2"), vkDone);

    // The name is typed without quotes despite its blank. The 0 is the height, which leaves the
    // size to TEXTSIZE; the remaining returns accept what the command offers.
    EXPECT_EQ(commands(), QStringList({vkCancelPrefix + "_-Style\rOPISY 2\r\r0\r\r\r\r\r"}));
    EXPECT_EQ(variableText("TEXTSTYLE"), "OPISY 2");
    EXPECT_EQ(drawing().textStyles().find("OPISY 2")->height, 0.0);
}

TEST_F(TextSettingsTest, MicroStationTextSizeByKeyinLeavesANegativeValueAlone)
{
    attachUstnKeyins(CadKind::Ustn7);
    // A known width shows that the -1 below is skipped and not written.
    ustn->settings().text.width = 3.0;

    EXPECT_EQ(vkSetTextSize(2.5, -1, 15), vkDone);
    EXPECT_EQ(vkSetTextSize(-1, -1, -1), vkDone);

    // The width is left out of the key-in, while height and slant are joined by a semicolon with
    // seven decimals.
    EXPECT_EQ(commands(), QStringList({"th=2.5000000;active txslant 15.0000000"}))
        << "nothing at all for three negatives";
    EXPECT_EQ(ustn->settings().text.height, 2.5);
    EXPECT_EQ(ustn->settings().text.width, 3.0);
    EXPECT_EQ(ustn->settings().text.slant, 15.0);
    // The cache takes the negative width although the CAD keeps 3.0, so the two may differ.
    EXPECT_EQ(vkSymbologyCache.TextWidth, -1.0);
}

TEST_F(TextSettingsTest, MicroStationTextSizeByAutomation)
{
    attachConnect();
    ustn->settings().text.width = 3.0;

    EXPECT_EQ(vkSetTextSize(2.5, -1, -1), vkDone);

    EXPECT_TRUE(commands().isEmpty());
    EXPECT_EQ(ustn->settings().text.height, 2.5);
    // Automation must skip a negative value in the same way as the key-in does.
    EXPECT_EQ(ustn->settings().text.width, 3.0);
}

TEST_F(TextSettingsTest, AutoCadTextSizeReachesTextsizeAndANegativeOneNothing)
{
    for (const bool automation : {true, false}) {
        SCOPED_TRACE(automation ? "automation" : "command line");
        attachAcadBy(automation);

        EXPECT_EQ(vkSetTextSize(1.75, 1.5, -1), vkFailed) << "the AutoCAD family reports 0";
        // The negative height is neither sent nor cached, yet the width of 2.0 from the same call
        // is remembered.
        EXPECT_EQ(vkSetTextSize(-1, 2.0, -1), vkFailed);

        // Two calls give one command, since the second has no height to send.
        EXPECT_EQ(commands(), automation ? QStringList()
                                         : QStringList({vkCancelPrefix + "_TEXTSIZE 1.750000\r"}));
        EXPECT_EQ(variableText("TEXTSIZE"), "1.75");
        EXPECT_EQ(vkSymbologyCache.TextHeight, 1.75) << "a negative height is not kept";
        EXPECT_EQ(vkSymbologyCache.TextWidth, 2.0);
        forgetCad();
    }
}

TEST_F(TextSettingsTest, InBatchModeTheSameHeightIsNotSentAgain)
{
    attachAcadDde();
    // Lasts until the end of the test, so both calls fall into the same batch.
    const BatchScope batch;
    vkSetTextSize(1.75, 1, -1);
    vkSetTextSize(1.75, 1, -1);
    EXPECT_EQ(commands().size(), 1);
}

TEST_F(TextSettingsTest, JustificationKeyinLettersAndAutomationValues)
{
    struct Case
    {
        int code;
        const char* letters; // nothing is sent without
        int automation;      // -1: the text style keeps its justification
        int cached;
    };
    // Code -1 is treated as 25, in the cache too. Code 5 has no justification: nothing is sent,
    // but the call still returns vkDone and caches the 5.
    const std::vector<Case> cases = {
        {0, "LT", 0, 0},    {2, "RT", 12, 2},    {6, "CT", 6, 6},   {8, "LB", 16, 8},
        {10, "RB", 24, 10}, {14, "CB", 20, 14},  {24, "LC", 1, 24}, {25, "LB", 2, 25},
        {26, "RC", 13, 26}, {27, "RB", 14, 27},  {30, "CC", 7, 30}, {31, "CB", 8, 31},
        {-1, "LB", 2, 25},  {5, nullptr, -1, 5},
    };
    attachUstnKeyins(CadKind::Ustn7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Cleared for each row, so that commands() holds just the key-in of that row.
        seam.transcript().clear();
        EXPECT_EQ(vkSetTextJustification(c.code), vkDone);
        EXPECT_EQ(commands(),
                  c.letters ? QStringList({QString("active txj=") + c.letters}) : QStringList());
        EXPECT_EQ(vkSymbologyCache.Justification, c.cached);
    }
    forgetCad();

    attachConnect();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Reset to a known value before each row, so that code 5 can be seen to leave it at 12.
        ustn->settings().text.justification = 12;
        EXPECT_EQ(vkSetTextJustification(c.code), vkDone);
        EXPECT_EQ(ustn->settings().text.justification, c.automation < 0 ? 12 : c.automation);
    }
    EXPECT_TRUE(commands().isEmpty());
}

TEST_F(TextSettingsTest, TheAutoCadFamilyKeepsJustificationAndUnderlineForItsTexts)
{
    attachAcad();
    // vkFailed says that the CAD received nothing; the value is kept all the same, as the cache
    // shows below.
    EXPECT_EQ(vkSetTextJustification(30), vkFailed);
    EXPECT_EQ(vkSetTextUnderline(true), vkDone);
    EXPECT_TRUE(seam.transcript().texts(platform::SeamChannel::Command).isEmpty());
    EXPECT_EQ(automationCalls().filter("SetVariable"), QStringList());
    EXPECT_EQ(vkSymbologyCache.Justification, 30);
    EXPECT_TRUE(vkSymbologyCache.Underline);
}

TEST_F(TextSettingsTest, MicroStationUnderline)
{
    attachUstnKeyins(CadKind::Ustn7);
    EXPECT_EQ(vkSetTextUnderline(true), vkDone);
    EXPECT_TRUE(ustn->settings().text.underline);
    EXPECT_EQ(vkSetTextUnderline(false), vkDone);
    EXPECT_FALSE(ustn->settings().text.underline);
    EXPECT_EQ(commands(), QStringList({"active txunderline on", "active txunderline off"}));
}
