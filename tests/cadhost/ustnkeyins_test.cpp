/*
 * Sends key-ins to the emulated CAD and checks what they leave in the active settings, the
 * drawing, the status text and the recorded transcript. Most tests type through the automation
 * queue and read back through the same object model; the V7 test has no automation object and
 * talks to the host directly. The host keeps its state between key-ins, so within a test the order
 * of the calls matters.
 */
#include "tests/cadhost/ustnfixture.h"

#include "platform/codepage.h"
#include "platform/dde.h"

using platform::AutoValue;
using platform::SeamChannel;

TEST_F(UstnTest, KeyinsChangeTheActiveSettings)
{
    // A semicolon separates key-ins, and the quotes hold a level name with a blank together.
    keyin("level create Rzeki;level create \"Drogi gminne\"");
    struct Case
    {
        const char* keyin;
        const char* member;
        const char* expected;
    };
    // The rows run in order on one host, and results are compared as text. By-level colour
    // therefore reads as -1, a switch as True, and an angle typed as 90 degrees comes back in
    // radians.
    const Case cases[] = {
        {"lv=Rzeki", "Level.Name", "Rzeki"},
        {"lv=\"Drogi gminne\"", "Level.Name", "Drogi gminne"},
        {"lv=3", "Level.Name", "Rzeki"}, // by number ("0" and "Default" come first)
        {"co=5", "Color", "5"},
        {"co=bylevel", "Color", "-1"},
        {"co=0", "Color", "0"},
        {"wt=3", "LineWeight", "3"},
        {"lc=2", "LineStyle.Name", "2"},
        {"th=2.5", "TextStyle.Height", "2.5"},
        {"tw=1.25", "TextStyle.Width", "1.25"},
        {"ft=3", "Font.ID", "3"},
        {"active txj=CC", "TextStyle.Justification", "7"},
        {"active txj=LB", "TextStyle.Justification", "2"},
        {"active txslant 15", "TextStyle.Slant", "15"},
        {"active txunderline on", "TextStyle.IsUnderlined", "True"},
        {"active angle 90", "Angle", "1.5707963267949"},
        {"active linestylescale 2", "LineStyleScale", "2"},
        {"active fill on", "Fill", "True"},
        {"Active Class CONSTRUCTION", "ElementClass", "2"},
        {"Active Class PRIMARY", "ElementClass", "0"},
        {"ar=", "CellName", ""}, // refused: no such cell, the active cell stays
    };
    for (const Case& c : cases) {
        keyin(c.keyin);
        EXPECT_EQ(read(settings(), c.member).toText(), c.expected) << c.keyin;
    }
}

TEST_F(UstnTest, RefusedKeyinsKeepTheSettingsAndSaySo)
{
    // Known values to compare with after the refusals.
    keyin("co=4;wt=2;lc=1");
    const char* refused[] = {"co=300", "wt=-1",         "lc=Nieistniejacy", "lv=Nieistniejacy",
                             "th=0",   "active txj=XX", "xy=1,a",           "place nothing"};
    for (const char* k : refused) {
        keyin(k);
        EXPECT_FALSE(host->statusText().isEmpty()) << k;
    }
    EXPECT_EQ(settings().get("Color").toInt(), 4);
    EXPECT_EQ(settings().get("LineWeight").toInt(), 2);
    EXPECT_EQ(read(settings(), "LineStyle.Name").toText(), "1");
    EXPECT_EQ(read(settings(), "Level.Name").toText(), "Default");
    // The status keeps the latest message, so it is the last key-in of the list that shows here.
    EXPECT_EQ(host->statusText(), "Nieznane polecenie: place nothing");
}

// The line-style scale and the change-text justification as the program sets them, through
// the calculator application; before it is loaded "calculat" is no key-in, and a statement
// it cannot read changes nothing.
TEST_F(UstnTest, TheCalculatorSetsTheLineStyleScaleOnceLoaded)
{
    keyin("calculat tcb->lineStyle.scale=3");
    EXPECT_EQ(host->statusText(), "Nieznane polecenie: calculat tcb->lineStyle.scale=3");
    EXPECT_EQ(settings().get("LineStyleScale").toDouble(), 1.0);

    // Clears the refusal above, so that an empty status after the next chain shows that the load
    // and both statements went through without a message.
    host->showStatus(QString());
    keyin("mdl load calculat;calculat tcb->lineStyle.modifiers=1|tcb->lineStyle.modifiers;"
          "calculat tcb->lineStyle.scale=0.250000");
    EXPECT_EQ(host->statusText(), "");
    EXPECT_EQ(settings().get("LineStyleScale").toDouble(), 0.25);
    // The statement reads the variable it sets: 1 or'ed with the old value leaves the lowest bit
    // on.
    EXPECT_EQ(host->settings().lineStyleModifiers, 1);
    keyin("calculat tcb->msToolSettings.changeText.just=0|tcb->msToolSettings.changeText.just");
    EXPECT_EQ(host->statusText(), "");
    keyin("place line;xy=0,0;xy=10,0;nocommand");
    // A new line takes over the scale that is active when it is placed.
    EXPECT_EQ(host->drawing().newest()->linetypeScale, 0.25);

    const struct
    {
        const char* keyin;
        const char* says;
    } refused[] = {{"calculat tcb->nieznana=1", "Nieznana zmienna: tcb->nieznana"},
                   {"calculat tcb->lineStyle.scale=(2", "Brak nawiasu zamykającego: tcb->lineStyle.scale=(2"},
                   {"calculat tcb->lineStyle.scale=0", "Skala musi być większa od zera"},
                   {"calculat tcb->lineStyle.scale=2+tcb->inna", "Nieznana zmienna: tcb->inna"},
                   {"mdl load nieznana", "Nie znaleziono aplikacji MDL nieznana"}};
    for (const auto& r : refused) {
        keyin(r.keyin);
        EXPECT_EQ(host->statusText(), r.says) << r.keyin;
    }
    // None of the refused statements, not even the one that assigns the scale from a partly
    // unknown sum, has touched the 0.25 set above.
    EXPECT_EQ(settings().get("LineStyleScale").toDouble(), 0.25);
}

// Colour and weight by level came with V8: a V7 refuses them and keeps its settings.
TEST_F(UstnTest, AV7KnowsNoSymbologyByLevel)
{
    // The fixture's keyin helper goes through app, which is empty for a V7, so the key-ins below
    // are given to the host itself.
    restart(cadhost::ustn::UstnIdentity::v7());
    for (const char* k : {"co=4;wt=2", "co=bylevel", "wt=bycell"}) {
        host->keyin(k);
    }
    EXPECT_EQ(host->activeColor(), 4);
    EXPECT_EQ(host->activeWeight(), 2);
    EXPECT_EQ(host->statusText(), "Nieprawidłowa wartość: wt=bycell");
}

TEST_F(UstnTest, ChainedKeyinsAndFileTailsRunInOrder)
{
    // The file runs in the middle of the chain, at the place where it is named, and its line break
    // separates key-ins as a semicolon does. The points arrive as 0,0, 10,0, 20,0 and 0,50.
    const QString tail = sandbox.writeFile("tail", "xy=10,0;co=4\r\nxy=20,0");
    const QString text = "co=3;place line;xy=0,0;@" + tail + ";xy=0,50;nocommand";
    keyin(text);

    ASSERT_EQ(elementCount(), 3);
    struct Expected
    {
        double x1, y1, x2, y2;
        int color;
    };
    // Each segment takes the colour active when its end point comes: 3 for the first, then 4,
    // because the file changes the colour between its two points and nothing sets it back.
    const Expected lines[] = {{0, 0, 10, 0, 3}, {10, 0, 20, 0, 4}, {20, 0, 0, 50, 4}};
    const auto& space = host->drawing().modelSpace();
    for (int i = 0; i < 3; ++i) {
        const auto& l = space.at(i).data<cadhost::LineData>();
        EXPECT_EQ(l.start, (cadhost::Point3{lines[i].x1, lines[i].y1, 0})) << i;
        EXPECT_EQ(l.end, (cadhost::Point3{lines[i].x2, lines[i].y2, 0})) << i;
        EXPECT_EQ(space.at(i).color, lines[i].color) << i;
    }
    EXPECT_EQ(seam.transcript().texts(SeamChannel::Command),
              (QStringList{text, "xy=10,0;co=4\r\nxy=20,0"}))
        << "the key-in as sent, then the file it named";
    EXPECT_TRUE(host->activeTool().isDefault());
}

TEST_F(UstnTest, FileTailsThatCannotBeReadStop)
{
    const QString loop = sandbox.root() + "/loop";
    // The file sets a colour and then names itself. The colour shows that it was run, the status
    // that a nesting limit ended it.
    sandbox.writeFile("loop", ("co=6;@" + loop).toUtf8());
    keyin("@" + loop);
    EXPECT_EQ(settings().get("Color").toInt(), 6);
    EXPECT_TRUE(host->statusText().startsWith("Zbyt wiele zagnieżdżonych plików poleceń"));

    keyin("co=2;@" + sandbox.root() + "/missing;co=3");
    EXPECT_EQ(settings().get("Color").toInt(), 3) << "the chain goes on after a missing file";
}

TEST_F(UstnTest, DdeKeyinsAreRunAndRecorded)
{
    platform::DdeClientConversation conversation;
    ASSERT_TRUE(conversation.setLink("Ustn", "keyin"));
    // The level is made through the automation queue and activated over DDE, so both routes have
    // to reach the same CAD.
    keyin("level create Budynki");
    EXPECT_TRUE(conversation.executeMacro("lv=Budynki;co=7", true));
    EXPECT_EQ(read(settings(), "Level.Name").toText(), "Budynki");
    EXPECT_EQ(settings().get("Color").toInt(), 7);
    EXPECT_TRUE(seam.transcript().texts(SeamChannel::Command).contains("lv=Budynki;co=7"));
}

TEST_F(UstnTest, MarkAndUndoMarkTakeBackWhatWasDrawnSince)
{
    // One line lies before the mark. The next key-in adds two, since three points make two
    // segments, and undoing to the mark leaves the first.
    keyin("place line;xy=0,0;xy=1,0;nocommand;mark");
    keyin("place line;xy=0,0;xy=0,1;xy=2,2;nocommand");
    EXPECT_EQ(elementCount(), 3);
    keyin("undo mark");
    EXPECT_EQ(elementCount(), 1);

    // UNDO with a count takes back that many steps; a count that is no whole number is refused.
    keyin("place line;xy=0,0;xy=1,1;xy=2,0;xy=3,1;nocommand");
    EXPECT_EQ(elementCount(), 4);
    // Each segment is a step of its own: four points add three lines to the one left, which makes
    // 4, and taking back 2 leaves 2.
    keyin("undo 2");
    EXPECT_EQ(elementCount(), 2);
    for (const char* refused : {"undo 0", "undo dwa"}) {
        keyin(refused);
        EXPECT_EQ(elementCount(), 2) << refused;
        // Adding 5 skips "undo " and leaves the parameter the message quotes, such as "dwa".
        EXPECT_EQ(host->statusText(), QString("Nieznany parametr polecenia undo: ") + (refused + 5));
    }
}

// "change linestyle scale": the selection changes when a data point accepts it; without one
// each identified element changes; a scale that is no positive number is refused.
TEST_F(UstnTest, ChangeLineStyleScaleTakesTheSelectionAtTheAcceptingPoint)
{
    const cadhost::Handle a = host->addElement(cadhost::Entity::line({0, 0, 0}, {10, 0, 0}));
    const cadhost::Handle b = host->addElement(cadhost::Entity::line({0, 50, 0}, {10, 50, 0}));
    const auto scale = [this](cadhost::Handle h) { return host->drawing().entity(h)->linetypeScale; };
    model().call("SelectElement", {model().call("GetElementByID", {qint64(a)}), true});
    keyin("change linestyle scale 0.200");
    EXPECT_DOUBLE_EQ(scale(a), 1.0) << "nothing changes before the accepting point";
    // The point accepts the change for the selected line; "choose none" then empties the
    // selection, so that the next command works on what a point identifies.
    keyin("xy=0,0;choose none");
    EXPECT_DOUBLE_EQ(scale(a), 0.2);
    EXPECT_DOUBLE_EQ(scale(b), 1.0);
    EXPECT_TRUE(host->activeTool().isDefault());

    keyin("change linestyle scale 2");
    // The point lies on the second line, at its middle, and 50 units away from the first.
    keyin("xy=5,50");
    EXPECT_DOUBLE_EQ(scale(b), 2.0);
    keyin("reset");
    for (const char* refused : {"change linestyle scale", "change linestyle scale 0", "change linestyle scale x"}) {
        keyin(refused);
        EXPECT_EQ(host->statusText(), QString("Nieprawidłowa skala: ") + refused);
    }
}
