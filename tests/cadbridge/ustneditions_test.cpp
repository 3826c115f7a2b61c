/*
 * Runs the bridge's symbology, grouping and variable functions against a simulated V7 and V8 and
 * checks the result inside the CAD as well as through the bridge. Settings go out through the vk
 * setters, are read from the CAD object, then come back through the query, and finally show up on
 * a placed line. Grouping differs by edition: a V8 gathers elements into a cell, while a V7 leaves
 * the drawing alone. The last test reads variables whose names contain macro code. Each test has
 * to attach an edition before it calls the bridge.
 */
#include "cadbridge/entities/entitycolors.h"
#include "cadbridge/commands/cadvariables.h"
#include "cadbridge/entities/grouping.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/operationframe.h"
#include "cadbridge/symbology/activestate.h"
#include "cadbridge/symbology/colorsetter.h"
#include "cadbridge/symbology/levelsetter.h"
#include "cadbridge/symbology/linestyles.h"
#include "cadbridge/symbology/textsettings.h"
#include "cadbridge/symbology/weightsetter.h"
#include "cadhost/drawing/drawing.h"
#include "tests/cadbridge/symbologyfixture.h"

#include <functional>

using platform::AutoValue;

// The bridge against the MicroStation editions below CONNECT: a V7 (kind 1: key-ins over DDE
// and BASIC macros, no automation) and a V8 (kind 2 with automation and BASIC).
class UstnEditions : public SymbologyTest
{
protected:
    struct Edition
    {
        const char* name;
        // A function, because the editions are attached by different fixture calls; it gets the
        // running test, so one test body can serve both.
        std::function<void(UstnEditions&)> attach;
    };
    static std::vector<Edition> editions()
    {
        return {{"V7", [](UstnEditions& t) { t.attachUstnKeyins(CadKind::Ustn7); }},
                {"V8", [](UstnEditions& t) { t.attachV8(); }}};
    }
};

TEST_F(UstnEditions, TheSettersChangeTheActiveSettingsAndTheQueryReadsThemBack)
{
    for (const Edition& e : editions()) {
        SCOPED_TRACE(e.name);
        e.attach(*this);
        ustn->createLevel("DROGI GMINNE");

        vkSetActiveLevel("DROGI GMINNE");
        vkSetActiveColor(5);
        vkSetActiveWeight(28);
        vkSetActiveLineStyle("2");
        vkSetTextSize(2.5, 1.5, 10.0);
        vkSetTextFont("3");
        vkSetTextUnderline(true);

        // The CAD's own state is checked before the bridge's query, so a setter and a reader that
        // are wrong in the same way cannot cancel each other out.
        EXPECT_EQ(ustn->activeLevel(), "DROGI GMINNE");
        EXPECT_EQ(ustn->activeColor(), 5);
        EXPECT_EQ(ustn->activeWeight(), 28) << "a heavy weight is the CAD's to keep";
        EXPECT_EQ(ustn->activeLineStyle(), "2");
        EXPECT_EQ(ustn->settings().text.height, 2.5);
        EXPECT_EQ(ustn->settings().text.width, 1.5);
        EXPECT_EQ(ustn->settings().text.slant, 10.0);
        EXPECT_EQ(ustn->settings().text.font, 3);
        EXPECT_TRUE(ustn->settings().text.underline);

        ActiveSymbology s;
        ASSERT_EQ(vkGetActiveSymbology(s), vkDone);
        // The name is a plain character pointer; making one side a std::string compares the text
        // and not the addresses.
        EXPECT_EQ(s.Level, e.name == std::string("V7") ? "3" : "DROGI GMINNE")
            << "a V7 tells the level's number";
        EXPECT_EQ(s.Color, 5);
        EXPECT_EQ(s.Weight, 28.0);
        EXPECT_EQ(s.LineStyle, "2");
        EXPECT_EQ(s.TextHeight, 2.5);
        EXPECT_EQ(s.Font, "3");

        // A placement with the settings: the element in the drawing carries them.
        ustn->keyin("place line;xy=0,0;xy=10,5;reset");
        const cadhost::Entity& line = *drawing().newest();
        EXPECT_EQ(line.layer, "DROGI GMINNE");
        EXPECT_EQ(line.color, 5);
        EXPECT_EQ(line.linetype, "2");
        // Both editions run in one test, so the first has to be let go before the next one is
        // attached.
        forgetCad();
    }
}

TEST_F(UstnEditions, AV8GroupsTheDrawnElementsIntoACellAndSetsTheirColour)
{
    attachV8();
    // Held to the end of the test, so that opening, filling and closing the group happen within
    // one operation.
    const CadOperation link;
    vkBeginEntityGroup();
    ASSERT_TRUE(vkCollecting);
    for (const auto& [x, y] : {std::pair{10.0, 0.0}, std::pair{0.0, 20.0}}) {
        // The end point takes the pair swapped: for 10 and 0 the line runs to (0, 10), for 0 and
        // 20 to (20, 0). The group call further down gets the same numbers unswapped.
        const AutoValue line = vkAppIntf.call(
            "CreateLineElement", {AutoValue(), vkAppIntf.call("Point3d", {0.0, 0.0, 0.0}),
                                  vkAppIntf.call("Point3d", {y, x, 0.0})});
        vkAppIntf.get("ActiveModelReference").call("AddElement", {line});
        vkSetEntityColor(line, 7);
        EXPECT_EQ(vkGetEntityColor(line), 7);
        EXPECT_TRUE(vkAddToEntityGroup(line, 0, 0, 0, x, y, 0));
    }

    EXPECT_EQ(vkEndEntityGroup("", ""), vkDone);

    const cadhost::Entity& cell = *drawing().newest();
    ASSERT_EQ(cell.kind(), cadhost::EntityKind::Insert);
    // The drawn lines span (0, 0) to (20, 10), whose centre is (10, 5). The coordinates given to
    // the group call span (0, 0) to (10, 20) and would give (5, 10), so the origin must come from
    // the elements themselves.
    EXPECT_EQ(cell.data<cadhost::InsertData>().position, cadhost::Point3(10, 5, 0));
    const cadhost::Block& inside = *drawing().block(cell.data<cadhost::InsertData>().block);
    ASSERT_EQ(inside.count(), 2);
    EXPECT_EQ(inside.at(0).color, 7);
}

TEST_F(UstnEditions, AV7CollectsNoGroupAndKeepsTheDrawingAsItIs)
{
    attachUstnKeyins(CadKind::Ustn7);
    const int before = drawing().modelSpace().count();
    // Opening reports success even though a V7 collects nothing, so the return value does not tell
    // whether a group is open; vkCollecting does. Closing then fails, as there is nothing to
    // close.
    EXPECT_EQ(vkBeginEntityGroup(), vkDone);
    EXPECT_FALSE(vkCollecting);
    EXPECT_EQ(vkEndEntityGroup("", ""), vkFailed) << "no group was opened";
    EXPECT_EQ(drawing().modelSpace().count(), before);
}

TEST_F(UstnEditions, AHostileVariableNameReachesTheMacroAsText)
{
    // Each would end the macro's string and run a statement of its own.
    const QString names[] = {"X\")\r\nMbeSendKeyin \"delete all", "A\" & MbeSettings.color & \"",
                             "K\"\"L"};
    attachUstnKeyins(CadKind::Ustn7);
    // A variable that exists, so the last check shows that reading works and that the empty
    // answers in the loop are due to the names.
    ustn->setConfigurationVariable("MS_DEF", "c:/mapy/");
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const int before = drawing().modelSpace().count();

        const AutoValue value = vkReadCadVariable(name);

        // An empty value could also come from a macro that broke on the name. Having run to the
        // end shows that the name was taken as an ordinary string.
        EXPECT_TRUE(ustn->macros().back().ran) << ustn->macros().back().error.toStdString();
        EXPECT_EQ(value.toText(), "") << "no such variable";
        EXPECT_EQ(drawing().modelSpace().count(), before);
        EXPECT_FALSE(commands().join('\n').contains("delete all"));
    }
    EXPECT_EQ(vkReadCadVariable("MS_DEF").toText(), "c:/mapy/") << "a plain name is read";
}
