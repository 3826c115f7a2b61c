/*
 * Draws texts through vkDrawText on one CAD route after another and reads the result back from the
 * simulated drawing. A test attaches a route, sets the text state, draws, and then checks the
 * entities, the commands that were typed or the placed handle. The text settings, the mask flag
 * and vkPlacedHandle are state shared with the bridge, so a test that walks several routes
 * detaches after each of them. vkDrawText takes the CAD's y before its x: a call with 100, 200, 0
 * puts the text at 200,100,0.
 */
#include "cadbridge/primitives/texts.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/symbology/activeangle.h"
#include "cadbridge/symbology/symbologycache.h"
#include "cadbridge/symbology/textsettings.h"
#include "cadhost/acad/commandline.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/drawing/groupvalue.h"
#include "tests/cadbridge/primitivesfixture.h"
#include "tests/support/qtprinters.h"

#include <cmath>
#include <numbers>

using cadhost::EntityKind;
using cadhost::Point3;

class PrimitiveTexts : public PrimitivesTest
{
protected:
    // Height 2, width 1.5, slant 10, centred on the baseline, underlined, turned by 30
    // degrees clockwise.
    void setTextSettings()
    {
        vkSetTextSize(2.0, 1.5, 10.0);
        vkSetTextJustification(31);
        vkSetTextUnderline(true);
        vkSetActiveAngle(30);
        // Whatever the settings sent is dropped here, so the transcript holds the draw alone.
        seam.transcript().clear();
    }
    const cadhost::TextData& text() const
    {
        // EXPECT_TRUE does not stop the test, so a reference has to come back even when the newest
        // entity is no TEXT. The static object outlives the call, and the caller's own checks fail
        // on it instead of reading through a null pointer.
        static const cadhost::TextData none;
        const cadhost::TextData* t = newest().textData();
        EXPECT_TRUE(t) << "no TEXT was made";
        return t ? *t : none;
    }
};

TEST_F(PrimitiveTexts, AnAutoCadTextTakesTheActiveTextSettings)
{
    for (const PrimitiveRoute r : {PrimitiveRoute::AcadAutomation, PrimitiveRoute::AcadCommandLine,
                                   PrimitiveRoute::IcadAutomation}) {
        ROUTE_TRACE(r);
        attach(r);
        setTextSettings();
        EXPECT_EQ(vkDrawText("Opis", 100, 200, 0), vkDone);
        ASSERT_EQ(newest().kind(), EntityKind::Text);
        const cadhost::TextData& t = text();
        // %%u switches underlining on and off within a TEXT, so a pair around the words underlines
        // just them.
        EXPECT_EQ(t.text, "%%uOpis%%u");
        EXPECT_DOUBLE_EQ(t.height, 2.0) << "TEXTSIZE";
        // The sizes set above would give 1.5 / 2.0 = 0.75; without a BatchScope these routes leave
        // the factor at 1.
        EXPECT_DOUBLE_EQ(t.widthFactor, 1.0) << "outside batch mode the width is not applied";
        // Clockwise 30 degrees is -30 in the CAD's counter-clockwise sense. turn() adds two full
        // circles before taking the remainder, so -30 becomes 690 and then 330, and a route that
        // stores 330 directly compares equal.
        EXPECT_NEAR(turn(t.rotation), 330 * kDegree, 1e-9);
        EXPECT_EQ(t.horizontal, 1) << "centre";
        EXPECT_EQ(t.vertical, 0) << "baseline";
        EXPECT_EQ(t.anchor(), Point3(200, 100, 0));
        expectActiveSymbology(newest());
        // The object model hands back the text it made and so its handle; over DDE the handle
        // stays empty.
        EXPECT_EQ(vkPlacedHandle, r == PrimitiveRoute::AcadCommandLine
                                      ? QString()
                                      : cadhost::handleText(newest().handle));
        detach();
    }
}

TEST_F(PrimitiveTexts, InBatchModeTheCachedWidthGivesTheWidthFactor)
{
    attach(PrimitiveRoute::AcadAutomation);
    const CadOperation link;
    // The batch is opened inside the link. Scopes close in reverse order, so batch mode ends while
    // the link is still held; the fixture keeps the same nesting for ConnectBatch.
    const BatchScope batch;
    vkSetTextSize(2.0, 1.5, -1);
    EXPECT_EQ(vkDrawText("Opis", 100, 200, 0), vkDone);
    // Width over height, 1.5 / 2.0: the same sizes that leave the factor at 1 outside batch mode.
    EXPECT_DOUBLE_EQ(text().widthFactor, 0.75);
    EXPECT_TRUE(vkPlacedHandle.isEmpty()) << "batch mode asks for no handle";
}

TEST_F(PrimitiveTexts, TheCommandLineTextIsTypedAsTheCadAsksForIt)
{
    attach(PrimitiveRoute::AcadCommandLine);
    setTextSettings();
    vkDrawText("Opis", 100, 200, 0);
    const QStringList sent = commands();
    ASSERT_FALSE(sent.isEmpty());
    // The answers follow the prompts: justify, centre, the point, an empty one that keeps the
    // proposed height, the angle, the text. One answer too many or too few would shift those after
    // it, and the angle could be taken for the height.
    EXPECT_EQ(sent.last(), "_-TEXT _J\r_C\r200.000000,100.000000,0.000000\r\r-30.00000000\r"
                           "%%uOpis%%u\r");
    // The empty height answer fits only a style without a fixed height. With a fixed one TEXT does
    // not ask for the height, and the empty line would answer the angle prompt instead.
    EXPECT_EQ(vkTextStyleHeight, 0.0);
}

TEST_F(PrimitiveTexts, AMicroStationTextTakesTheCadsActiveTextSettings)
{
    for (const PrimitiveRoute r : {PrimitiveRoute::ConnectBatch, PrimitiveRoute::Connect,
                                   PrimitiveRoute::V8Keyins, PrimitiveRoute::V7Keyins}) {
        ROUTE_TRACE(r);
        attach(r);
        setTextSettings();
        EXPECT_EQ(vkDrawText("Opis", 100, 200, 0), vkDone);
        ASSERT_EQ(newest().kind(), EntityKind::Text);
        const cadhost::TextData& t = text();
        // Underlining is on here as well, but the %%u codes belong to the AutoCAD family, so the
        // text must arrive without them.
        EXPECT_EQ(t.text, "Opis");
        EXPECT_DOUBLE_EQ(t.height, 2.0);
        // 1.5 / 2.0 on all four routes, in batch mode or not, unlike the AutoCAD routes above.
        EXPECT_DOUBLE_EQ(t.widthFactor, 0.75);
        EXPECT_NEAR(t.oblique, 10 * kDegree, 1e-9);
        EXPECT_NEAR(turn(t.rotation), 330 * kDegree, 1e-9);
        EXPECT_EQ(t.horizontal, 1);
        EXPECT_EQ(t.anchor(), Point3(200, 100, 0));
        expectActiveSymbology(newest());
        EXPECT_EQ(vkPlacedHandle, r == PrimitiveRoute::Connect
                                      ? QString::number(newest().handle)
                                      : QString())
            << "known outside batch mode and with automation";
        detach();
    }
}

TEST_F(PrimitiveTexts, AMultiLineTextKeepsItsLines)
{
    // The DDE routes are left out because they make no single element of two lines: the AutoCAD
    // command line writes one TEXT per line, and the key-ins refuse a text with a line break.
    for (const PrimitiveRoute r : {PrimitiveRoute::AcadAutomation, PrimitiveRoute::ConnectBatch,
                                   PrimitiveRoute::Connect}) {
        ROUTE_TRACE(r);
        attach(r);
        EXPECT_EQ(vkDrawText("Ala\rma kota", 100, 200, 0), vkDone);
        ASSERT_EQ(newest().kind(), EntityKind::MText);
        const auto& m = newest().data<cadhost::MTextData>();
        EXPECT_EQ(m.lines(), QStringList({"Ala", "ma kota"}));
        EXPECT_EQ(m.width, 0.0) << "lines break where the caller broke them";
        EXPECT_EQ(m.position, Point3(200, 100, 0));
        detach();
    }
}

TEST_F(PrimitiveTexts, TheCommandLineWritesEachLineAsATextOfItsOwn)
{
    attach(PrimitiveRoute::AcadCommandLine);
    vkSetTextUnderline(true);
    EXPECT_EQ(vkDrawText("Ala\rma kota", 100, 200, 0), vkDone);
    ASSERT_EQ(entityCount(), 2);
    // Read by index, since newest() would show only the second line. The codes are closed and
    // opened again for each line because underlining does not carry over from one TEXT to the
    // next.
    EXPECT_EQ(drawing().modelSpace().at(0).textData()->text, "%%uAla%%u");
    EXPECT_EQ(drawing().modelSpace().at(1).textData()->text, "%%uma kota%%u")
        << "every line underlined";
}

TEST_F(PrimitiveTexts, AnUnderlinedMultilineTextUsesTheFormatCodeOfMText)
{
    attach(PrimitiveRoute::AcadAutomation);
    vkSetTextUnderline(true);
    vkDrawText("Ala\rma kota", 100, 200, 0);
    // In an MTEXT, \L starts underlining, while %%u would appear as plain characters. A route that
    // chooses between TEXT and MTEXT therefore has to choose the code along with it.
    EXPECT_TRUE(newest().data<cadhost::MTextData>().text.startsWith("\\L"));
    EXPECT_FALSE(newest().data<cadhost::MTextData>().text.contains("%%u"));
}

TEST_F(PrimitiveTexts, AMaskedTextIsAnMTextWithABackground)
{
    attach(PrimitiveRoute::AcadAutomation);
    vkTextMask = true;
    EXPECT_EQ(vkDrawText("Opis", 100, 200, 0), vkDone);
    ASSERT_EQ(newest().kind(), EntityKind::MText);
    const auto& m = newest().data<cadhost::MTextData>();
    // The lowest bit switches the background fill on; only that bit is tested, so others may be
    // set beside it.
    EXPECT_EQ(m.backgroundFlags & 1, 1);
    EXPECT_NEAR(m.backgroundScale, 1.07, 1e-12);
    EXPECT_EQ(m.width, 0.0);
    detach();

    // GstarCAD 2012 cannot mask: a TEXT, made at 0,0,0 and moved to its point.
    attachAcad(cadhost::AcadIdentity::gstarCad(2012), CadKind::Icad);
    // The checks below hold only for a CAD recognised as this version. One that can mask would
    // make an MTEXT, and the failure would then point at the wrong thing.
    ASSERT_EQ(vkCadSubVersion, CadSubVersion::GstarCad2012);
    vkTextMask = true;
    vkSetTextJustification(30);
    EXPECT_EQ(vkDrawText("Opis", 100, 200, 0), vkDone);
    // The request is withdrawn on the way, so the flag tells afterwards that this text got no
    // background.
    EXPECT_FALSE(vkTextMask);
    ASSERT_EQ(newest().kind(), EntityKind::Text);
    EXPECT_EQ(text().anchor(), Point3(200, 100, 0));
}

TEST_F(PrimitiveTexts, AMaskedMicroStationTextLeavesTheTextStyleAsItWas)
{
    attach(PrimitiveRoute::Connect);
    vkTextMask = true;
    EXPECT_EQ(vkDrawText("Ala\rma kota", 100, 200, 0), vkDone);
    EXPECT_EQ(newest().data<cadhost::MTextData>().backgroundFlags, 1);
    // The mask is made through the CAD's active text settings. Left on, it would give a background
    // to texts placed later as well.
    EXPECT_FALSE(ustn->settings().text.background) << "switched off again";
}

// Typed texts on the routes that type them: each is drawn as it stands, or refused with its
// reason before anything is sent; none ends its command or runs another.
TEST_F(PrimitiveTexts, TextsTheRouteCannotCarryAreRefused)
{
    struct Case
    {
        QString text;
        bool commandLine; // the AutoCAD-family command line carries it
        bool keyins;      // MicroStation key-ins carry it
    };
    // Where a character stands matters on the command line: !kasuj and '_ERASE are refused, yet
    // x(1)!'^; passes, because there the same characters come after the first. A double quote or
    // an escape is refused there in any of these positions. A semicolon separates key-ins, so both
    // texts that hold one are refused on those routes.
    const Case cases[] = {
        {"Dom 12", true, true},
        {"a;delete all", true, false},
        {"P\"1", false, false},
        {"\"12\"", false, true}, // key-ins take quotes in pairs as they stand
        {"(command \"_ERASE\" \"_ALL\" \"\")", false, true},
        {"!kasuj", false, true},
        {"'_ERASE", false, true},
        {"^C_ERASE", false, true},
        {"x(1)!'^;", true, false},
        {QString("a") + QChar(27) + "_ERASE _ALL", false, true},
        {"dwie\rlinie", true, false},
        {"Ωmega", false, false}, // DDE and key-ins travel in code page 1250
    };
    for (const PrimitiveRoute r :
         {PrimitiveRoute::AcadCommandLine, PrimitiveRoute::V8Keyins, PrimitiveRoute::V7Keyins}) {
        ROUTE_TRACE(r);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.text.toStdString());
            const bool carried = r == PrimitiveRoute::AcadCommandLine ? c.commandLine : c.keyins;
            // Attached anew for each text, so the entity count and the state of the command start
            // from the same point every time.
            attach(r);
            // Put straight into the drawing, not through the bridge. Should _ERASE or delete all
            // run as a command, this line would vanish and the count would show it.
            drawing().add(cadhost::Entity::line({0, 0, 0}, {1, 1, 0}));
            seam.transcript().clear();
            // The question asked beforehand and the draw itself must agree on each text; a caller
            // may rely on an empty refusal.
            EXPECT_EQ(vkDrawTextRefusal(c.text).isEmpty(), carried);

            const int drawn = vkDrawText(c.text, 100, 200, 0);

            if (carried) {
                EXPECT_EQ(drawn, vkDone);
                QStringList texts;
                // Starts at 1 to pass over the line added above. The command line turns
                // dwie\rlinie into two TEXTs, and joining them with \r gives the original text
                // back.
                for (int i = 1; i < entityCount(); ++i)
                    texts << drawing().modelSpace().at(i).textData()->text;
                EXPECT_EQ(texts.join(u'\r'), c.text);
            } else {
                EXPECT_EQ(drawn, vkFailed);
                EXPECT_EQ(entityCount(), 1) << "the earlier line stays, nothing else came";
                EXPECT_TRUE(commands().filter("TEXT").isEmpty() && commands().filter("T,").isEmpty())
                    << commands().join('|').toStdString();
                EXPECT_TRUE(vkPlacedHandle.isEmpty());
            }
            // Only the pointer of the attached family is set. A command still waiting here would
            // take the next thing typed as its text.
            if (acad)
                EXPECT_FALSE(acad->commandLine().isActive());
            else
                EXPECT_TRUE(ustn->activeTool().isDefault()) << ustn->statusText().toStdString();
            detach();
        }
    }
}

TEST_F(PrimitiveTexts, NoLineOfATextRunsAsACommand)
{
    // An empty line ends TEXT: what follows it would run as a command of its own.
    const QString text = "a\r\r_LINE 0,0 7,7";
    for (const bool failingTextMembers : {false, true}) {
        SCOPED_TRACE(failingTextMembers ? "automation whose text members fail" : "command line");
        attach(failingTextMembers ? PrimitiveRoute::AcadAutomation
                                  : PrimitiveRoute::AcadCommandLine);
        // With both members failing, the bridge has to place the text without them, and the
        // outcome must equal that of the command line.
        if (failingTextMembers) {
            seam.faults().raise("ModelSpace", "AddMText");
            seam.faults().raise("ModelSpace", "AddText");
        }
        EXPECT_EQ(vkDrawText(text, 100, 200, 0), vkDone);
        ASSERT_EQ(entityCount(), 2) << "one single-line text per line, the empty one skipped";
        // Two entities alone prove little, as a LINE that ran would count too. The kind is
        // asserted first because textData() gives null for an entity that is no TEXT.
        for (int i = 0; i < 2; ++i)
            ASSERT_EQ(drawing().modelSpace().at(i).kind(), EntityKind::Text);
        EXPECT_EQ(drawing().modelSpace().at(0).textData()->text, "a");
        EXPECT_EQ(drawing().modelSpace().at(1).textData()->text, "_LINE 0,0 7,7");
        EXPECT_FALSE(acad->commandLine().isActive()) << "the text command ended with the text";
        detach();
    }
}

TEST_F(PrimitiveTexts, AnMTextShowsItsCharactersAsTheyAre)
{
    struct Case
    {
        QString text;
        bool mask;
        bool underline;
        QStringList shown;
    };
    // Backslashes and braces are format characters in an MTEXT, so they must be escaped on the way
    // in for lines() to give them back. The single-line texts become MTEXTs through the mask, the
    // others through their \r. The %%u pair in the third text is dropped: "ma %%ukota%%u" shows as
    // "ma kota".
    const Case cases[] = {
        {"C:\\Plan\\12 {a}", true, false, {"C:\\Plan\\12 {a}"}},
        {"C:\\Plan\r{b}\\", false, false, {"C:\\Plan", "{b}\\"}},
        {"Ala\rma %%ukota%%u", false, false, {"Ala", "ma kota"}},
        {"Opis", true, true, {"Opis"}},
    };
    attach(PrimitiveRoute::AcadAutomation);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // One attachment serves all cases, so both flags are set each time; otherwise the mask of
        // the first case would carry over into the second.
        vkTextMask = c.mask;
        vkSetTextUnderline(c.underline);
        EXPECT_EQ(vkDrawText(c.text, 100, 200, 0), vkDone);
        ASSERT_EQ(newest().kind(), EntityKind::MText);
        const auto& m = newest().data<cadhost::MTextData>();
        EXPECT_EQ(m.lines(), c.shown);
        EXPECT_FALSE(m.text.contains("%%u")) << "MTEXT shows %%u as it stands";
        // Compared in both directions: \L must be there when underlining is on, and must not be
        // there when it is off.
        EXPECT_EQ(m.text.startsWith("\\L"), c.underline);
    }
}
