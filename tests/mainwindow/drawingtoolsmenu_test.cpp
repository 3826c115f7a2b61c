// The drafting tools of the menu "Kreśl" / "Specjalne": a person picks the lines in the CAD
// and the tool draws there.

#include "tests/mainwindow/mainwindowfixture.h"

#include "cadbridge/state/bridgealiases.h"
#include "cadbridge/state/placementstate.h"
#include "cadbridge/symbology/symbologycache.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/drawing/handle.h"
#include "tests/support/picture.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace {

// Each test scripts the person beforehand, picks and points in user and dialog answers in dialogs,
// then runs a menu item or button and reads the model space. The script has to be queued before
// the command starts, because the command uses it up while it runs. A user.pending() of 0
// afterwards shows that the command asked for as much as was queued.
class DrawingToolsMenuTest : public MainWindowTest
{
protected:
    DrawingToolsMenuTest()
    {
        // AutoCAD sees the configuration's line types, so the start-up check is quiet.
        startAcadSeeingSampleLineTypes();
    }

    TVelmarFrm& started() { return startedBesideRunningAcad(); }
    // The line runs 40 m east at height y. It is an LwPolyline on purpose: the tools draw their
    // strokes as Line entities, so count(Line) stays free of the lines the test itself adds.
    cadhost::Handle line(double y)
    {
        return acad->activeDrawing()->add(
            cadhost::Entity::polyline(cadhost::EntityKind::LwPolyline, {{0, y, 0}, {40, y, 0}}));
    }
    // Kinds are compared exactly, so an LwPolyline and a Polyline2d count apart; a test that
    // accepts either has to add the two counts.
    int count(cadhost::EntityKind kind) const
    {
        const cadhost::Block& model = acad->activeDrawing()->modelSpace();
        int n = 0;
        for (int i = 0; i < model.count(); ++i)
            n += model.at(i).kind() == kind ? 1 : 0;
        return n;
    }
    // An item of "Kreśl" › "Specjalne" chosen with the mouse.
    static void special(TVelmarFrm& frm, const char* caption)
    {
        chooseMenuItem(frm, {"Kreśl", "Specjalne", QString::fromUtf8(caption)});
    }
    void close(TVelmarFrm& frm)
    {
        // The No has to be queued before FormClose, so that a question on closing finds its
        // answer; the window must still agree to close after it.
        dialogs.answerMessage(mrNo);
        EXPECT_TRUE(frm.FormClose());
    }
};

TEST_F(DrawingToolsMenuTest, TheSpecialMenuOffersTheSlopeAndRouteTools)
{
    TVelmarFrm& frm = started();
    QMenu* special = frm.findChild<QMenu*>("Specjalne1");
    ASSERT_NE(special, nullptr);
    QStringList captions;
    // Separators are not skipped here: one would add an empty caption and fail the comparison,
    // which also fixes the order of the items.
    for (QAction* action : special->actions())
        captions.append(action->text());
    EXPECT_EQ(captions, (QStringList{"Kreśl z tabeli współrzędnych",
                                     "Wypełnienie skarpy - rozstaw automatyczny",
                                     "Wypełnienie skarpy - rozstaw ustalony", "Szrafury górnicze",
                                     "Szrafura ściany oporowej",
                                     "Szrafura ściany oporowej -pojedynczo", "Schody",
                                     "Rzędna z tabeli (0,1m)", "Rzędna z tabeli (0,01m)",
                                     "Środek trasy", "Szpaler", "Opis piętrowy",
                                     "Opis przewodu (wg K-1)"}));
    // The descriptions are special drawings, not items of "Kreśl" itself.
    QStringList drawCaptions;
    // actions() gives the direct items of the menu and does not descend into submenus, so a
    // caption inside "Specjalne" does not show up in this list.
    for (QAction* action : frm.findChild<QMenu*>("Kresl1")->actions())
        drawCaptions.append(action->text());
    EXPECT_FALSE(drawCaptions.contains("Opis piętrowy"));
    EXPECT_FALSE(drawCaptions.contains("Opis przewodu (wg K-1)"));
    // popup() returns at once, unlike exec(); the events are processed next so that the menu is
    // painted before its picture is taken.
    special->popup(frm.mapToGlobal(QPoint(0, 0)));
    QCoreApplication::processEvents();
    savePicture(*special, "menu_specjalne");
    QMenu* mining = frm.findChild<QMenu*>("Szrafurygrnicze1");
    ASSERT_NE(mining, nullptr);
    mining->popup(frm.mapToGlobal(QPoint(0, 0)));
    QCoreApplication::processEvents();
    savePicture(*mining, "menu_szrafury_gornicze");
    mining->hide();
    special->hide();
    close(frm);
}

TEST_F(DrawingToolsMenuTest, TheSlopeAndTheRouteCentreAreDrawnBetweenPickedLines)
{
    TVelmarFrm& frm = started();
    const cadhost::Handle top = line(10), foot = line(0);
    // The order matters: first the upper edge, then the foot, each picked at the middle of its 40
    // m.
    user.pick(top, {20, 10, 0}).pick(foot, {20, 0, 0});
    frm.findChild<QAction*>("Skarpa1")->trigger();
    // 40 m in steps of 10 m are 4 intervals with one stroke for each, not 5 strokes with both
    // ends.
    EXPECT_EQ(count(cadhost::EntityKind::Line), 4) << "an even number of intervals, 10 m";
    EXPECT_EQ(user.pending(), 0);

    user.pick(top, {20, 10, 0}).pick(foot, {20, 0, 0});
    frm.findChild<QAction*>("Skarpazoowa1")->trigger();
    // The strokes of the first fill are still in the drawing, so anything above 4 proves that the
    // zone slope drew something, without fixing its number.
    EXPECT_GT(count(cadhost::EntityKind::Line), 4);

    // The fixed spacing is asked for, in metres ("2,5" would be millimetres of the map), and
    // offered again the next time.
    user.pick(top, {20, 10, 0}).pick(foot, {20, 0, 0});
    dialogs.answerInput("2.5");
    // The count before the command is the baseline, as the earlier fills stay in the drawing. 40 /
    // 2.5 gives the 16 new strokes expected below.
    int lines = count(cadhost::EntityKind::Line);
    frm.findChild<QAction*>("Wypenienieskarpyrozstawustalony1")->trigger();
    const auto* asked = dialogs.last<InputQueryRequest>();
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->caption, "Szrafura skarpy");
    EXPECT_EQ(asked->prompt, "Rozstaw kresek:");
    EXPECT_EQ(count(cadhost::EntityKind::Line) - lines, 16) << "a stroke every 2.5 m of 40 m";
    user.pick(top, {20, 10, 0}).pick(foot, {20, 0, 0});
    dialogs.answerInput("2,5");
    lines = count(cadhost::EntityKind::Line);
    frm.findChild<QAction*>("Wypenienieskarpyrozstawustalony1")->trigger();
    // The value of the request is what the box offered when it opened: the answer of the previous
    // run with a point, not the "2,5" just typed.
    EXPECT_EQ(dialogs.last<InputQueryRequest>()->value, "2.5");
    // With a comma the same digits mean map millimetres: 2.5 mm at 1:500 is 1.25 m on the ground,
    // and 40 / 1.25 gives 32 strokes.
    EXPECT_EQ(count(cadhost::EntityKind::Line) - lines, 32) << "1.25 m at 1:500";
    // Cancelled, the spacing draws nothing and nothing is picked.
    dialogs.cancelInput();
    // No picks are queued for this run, since Cancel must end the command before it asks for the
    // lines.
    lines = count(cadhost::EntityKind::Line);
    frm.findChild<QAction*>("Wypenienieskarpyrozstawustalony1")->trigger();
    EXPECT_EQ(count(cadhost::EntityKind::Line), lines);
    EXPECT_TRUE(dialogs.problems().isEmpty()) << dialogs.problems().join(" | ").toStdString();

    user.pick(top, {20, 10, 0}).pick(foot, {20, 0, 0});
    lines = count(cadhost::EntityKind::Line);
    frm.findChild<QAction*>("rodektrasy1")->trigger();
    // The two picked lines are LwPolylines, so the single Polyline2d can come from the tool alone.
    EXPECT_EQ(count(cadhost::EntityKind::Polyline2d), 1) << "the centre line, drawn by automation";
    EXPECT_EQ(count(cadhost::EntityKind::Line), lines) << "no marks";
    EXPECT_EQ(user.pending(), 0);
    close(frm);
}

// Stairs and walls ask for their spacing first; a spacing of 0 is asked again. The stairs take no
// element an earlier command left behind: the person outlines them now.
TEST_F(DrawingToolsMenuTest, StairsAndWallsAskForTheirSpacingAndDrawWhatThePersonPicks)
{
    TVelmarFrm& frm = started();
    const cadhost::Handle earlier = line(20);
    // The leftover handle names a real line of the drawing. If the stairs took it as their
    // outline, the points queued below would stay unread and user.pending() would not be 0.
    vkLastElementHandle = cadhost::handleText(earlier);
    // Two answers serve one run of "Schody": the 0 is refused and the question comes again, then 1
    // is taken.
    dialogs.answerInput("0");
    dialogs.answerInput("1");
    // The four corners outline a rectangle of 10 m by 4 m, and Enter ends the outline.
    user.point({0, 0, 0}).point({10, 0, 0}).point({10, 4, 0}).point({0, 4, 0}).enter();
    special(frm, "Schody");
    // Strokes stand at 0, 1, ... 10 m, so 10 intervals give 11 lines; here both ends count, unlike
    // in the slope fill.
    EXPECT_EQ(count(cadhost::EntityKind::Line), 11) << "across the 10 m sides, 1 m apart, the end sides included";
    EXPECT_EQ(user.pending(), 0);
    const auto* query = dialogs.last<InputQueryRequest>();
    ASSERT_NE(query, nullptr);
    EXPECT_EQ(query->caption, "Kreślenie schodów");
    EXPECT_EQ(query->prompt, "Odległość między stopniami (terenowa):");

    const cadhost::Handle first = line(30), second = line(33);
    // The baseline holds the 11 lines of the stairs, so the later differences count wall strokes
    // only.
    const int before = count(cadhost::EntityKind::Line);
    dialogs.answerInput("1");
    user.pick(first, {20, 30, 0}).pick(second, {20, 33, 0});
    special(frm, "Szrafura ściany oporowej");
    EXPECT_EQ(count(cadhost::EntityKind::Line) - before, 9) << "three groups of three on 40 m";
    EXPECT_EQ(user.pending(), 0);
    EXPECT_EQ(dialogs.last<InputQueryRequest>()->caption, "Kreślenie szrafury");

    // Cancelling the spacing ends the wall; one at a time asks again until it has one, the
    // previous answer offered.
    dialogs.cancelInput();
    special(frm, "Szrafura ściany oporowej");
    // The difference is still measured from before the first wall, so 9 means that the cancelled
    // run added nothing.
    EXPECT_EQ(count(cadhost::EntityKind::Line) - before, 9) << "nothing more";
    dialogs.cancelInput();
    // Together with the Cancel above, these make three replies to one command: Cancel and 0 each
    // bring the question back, and 1 lets it go on. unusedAnswers() of 0 below proves that the
    // three were taken.
    dialogs.answerInput("0");
    dialogs.answerInput("1");
    // After the two walls the point at y = 31, between them, places one stroke group, and Escape
    // ends the placing.
    user.pick(first, {20, 30, 0}).pick(second, {20, 33, 0}).point({10, 31, 0}).escape();
    special(frm, "Szrafura ściany oporowej -pojedynczo");
    EXPECT_EQ(dialogs.unusedAnswers(), 0);
    // This is the question asked after the refused 0, and it still offers 1: a refused answer does
    // not become the next default.
    EXPECT_EQ(dialogs.last<InputQueryRequest>()->value, "1");
    EXPECT_EQ(user.pending(), 0);
    EXPECT_GT(count(cadhost::EntityKind::Line) - before, 9) << "drawn after the spacing was given";
    close(frm);
}

// "Schody" and "Szpaler" forget the symbology the bridge last sent, as every drawing command
// does, so that their first setter reaches the CAD even in a batch.
TEST_F(DrawingToolsMenuTest, StairsAndTheSymbolRowSendTheirSymbologyAfresh)
{
    TVelmarFrm& frm = started();
    for (const char* item : {"Schody", "Szpaler"}) {
        SCOPED_TRACE(item);
        // Values are planted that differ from those checked after the command, so an untouched
        // cache would fail. They are set again on each turn, because the item before has already
        // reset them.
        vkSymbologyCache.Level = "DROGI";
        vkSymbologyCache.Color = 3;
        vkSymbologyCache.Justification = 14;
        dialogs.answerInput(QString(item) == "Schody" ? "1" : "PKT_GR");
        // Escape ends the command at its first pick, so the reset is checked without depending on
        // anything being drawn.
        user.escape();
        special(frm, item);
        EXPECT_EQ(user.pending(), 0);
        EXPECT_TRUE(vkSymbologyCache.Level.isEmpty());
        EXPECT_EQ(vkSymbologyCache.Color, -3);
        EXPECT_EQ(vkSymbologyCache.Justification, 25);
    }
    close(frm);
}

TEST_F(DrawingToolsMenuTest, TheLeaderToolbarDrawsLeadersUntilAPickIsCancelled)
{
    TVelmarFrm& frm = started();
    frm.ToolbarLeaders->show();
    QCoreApplication::processEvents();
    savePicture(*frm.ToolbarLeaders, "toolbar_odnosniki");
    savePicture(frm, "okno_z_paskiem_odnosnikow");
    const cadhost::Handle text =
        acad->activeDrawing()->add(cadhost::Entity::text("Dom", {0, 0, 0}, 2.0));
    // The text and the end point make one leader; Escape then refuses the next pick, which is what
    // ends the repeating command.
    user.pick(text, {1, 1, 0}).point({10, -10, 0}).escape();
    frm.ToolbarButton9716->click();
    // Either kind of polyline will do for the leader, but there must be exactly one.
    EXPECT_EQ(count(cadhost::EntityKind::LwPolyline) + count(cadhost::EntityKind::Polyline2d), 1);
    EXPECT_EQ(user.pending(), 0);
    // The flag is a global that outlives the command, so leaving it set would carry over into
    // later drawing.
    EXPECT_FALSE(vkLeaderTextSymbology) << "cleared after the command";
    close(frm);
}

// The texts of the drawing, sorted.
QStringList drawnTexts(const cadhost::Drawing& drawing)
{
    QStringList found;
    const cadhost::Block& model = drawing.modelSpace();
    for (int i = 0; i < model.count(); ++i)
        if (model.at(i).kind() == cadhost::EntityKind::Text)
            found << model.at(i).data<cadhost::TextData>().text;
    // Sorting makes the result independent of the drawing order. It goes by characters, not by
    // value, so "-5,00-" precedes the digits and "10,00" precedes "2,00"; expected lists must
    // follow that order.
    found.sort();
    return found;
}

// "Czołówka" writes each side with 2 decimals between "-"; "Miary ortogonalne" the running
// measures and offsets of the points with the measuring and offset lines.
TEST_F(DrawingToolsMenuTest, TheMeasureItemsDrawTheirMeasures)
{
    TVelmarFrm& frm = started();
    QMenu* draw = frm.findChild<QMenu*>("Kresl1");
    ASSERT_NE(draw, nullptr);
    draw->popup(frm.mapToGlobal(QPoint(0, 0)));
    QCoreApplication::processEvents();
    savePicture(*draw, "menu_kresl_miary");
    draw->hide();

    // Two points make one side of length 5 (3 east, 4 north), written as "-5,00-"; Escape ends the
    // chain.
    user.point({0, 0, 0}).point({3, 4, 0}).escape();
    frm.findChild<QAction*>("Czowka1")->trigger();
    EXPECT_EQ(drawnTexts(*acad->activeDrawing()), QStringList{"-5,00-"});
    EXPECT_EQ(user.pending(), 0);

    // The first two points set the measuring line from x = 0 to x = 10 at y = 10. The point (4,
    // 12) lies 4,00 along it and 2,00 off it. The point (5, 9) gets no texts of its own: neither
    // 5,00 nor 1,00 is expected.
    user.point({0, 10, 0}).point({10, 10, 0}).point({5, 9, 0}).point({4, 12, 0}).escape();
    frm.findChild<QAction*>("Miaryortogonalne1")->trigger();
    // The "-5,00-" is left over from the first item, as both draw into the same model space.
    EXPECT_EQ(drawnTexts(*acad->activeDrawing()), (QStringList{"-5,00-", "0,00", "10,00", "2,00", "4,00"}));
    EXPECT_EQ(user.pending(), 0);
    close(frm);
}

// The toolbar's text move: the text "7" goes 5 east and its leader ends where the person
// clicks, the coordinate tables having no point 7.
TEST_F(DrawingToolsMenuTest, TheTextMoveButtonMovesTheTextAndDrawsItsLeader)
{
    TVelmarFrm& frm = started();
    frm.ToolbarLeaders->show();
    QCoreApplication::processEvents();
    savePicture(*frm.ToolbarLeaders, "toolbar_odnosniki_przesun");
    ASSERT_NE(frm.ToolbarButton9717, nullptr);
    EXPECT_EQ(frm.ToolbarButton9717->toolTip(),
              "Przesuń tekst i kreśl odnośnik dla numeru punktu z tabeli");
    const cadhost::Handle text =
        acad->activeDrawing()->add(cadhost::Entity::text("7", {0, 0, 0}, 2.0));
    // The move is the difference between the pick and the first point, 5.5 - 0.5 = 5 east, so the
    // text goes from x = 0 to x = 5. The next point ends the leader, and Escape ends the command.
    user.pick(text, {0.5, 0.5, 0}).point({5.5, 0.5, 0}).point({1, -3, 0}).escape();
    frm.ToolbarButton9717->click();
    EXPECT_EQ(user.pending(), 0);
    // Looking the text up by its old handle shows that the entity itself was moved, not replaced
    // by a new one.
    const cadhost::Entity* moved = acad->activeDrawing()->entity(text);
    ASSERT_NE(moved, nullptr);
    EXPECT_NEAR(moved->data<cadhost::TextData>().position.x, 5.0, 1e-9);
    const cadhost::Block& model = acad->activeDrawing()->modelSpace();
    // Two entities are the text and one leader; a copy left at the old place would make three.
    ASSERT_EQ(model.count(), 2);
    close(frm);
}

} // namespace
