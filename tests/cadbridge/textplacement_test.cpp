/*
 * Runs vkPlaceTextInteractive from the call to the finished text in the drawing. Each test
 * attaches a CAD, sets the shared state that picks the route (vkLockWhileDrawing, vkSmartText, the
 * symbology cache) and then makes the call. Clicks, typing and dialog answers must be queued on
 * user and dialogs beforehand, because the call uses them up while it runs. The outcome is read
 * from model space, from vkPlacedHandle and from the commands sent, since the return value differs
 * between the CADs.
 */
#include "cadbridge/placement/textplacement.h"
#include "cadbridge/placement/textplacementsteps.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/placementstate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/symbology/symbologycache.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/drawing/handle.h"
#include "common/files.h"
#include "common/waitfrm.h"
#include "tests/cadbridge/symbologyfixture.h"

#include <QApplication>
#include <QLabel>
#include <QCoreApplication>
#include <QFile>
#include <QPushButton>

using cadhost::Entity;
using cadhost::EntityKind;

class TextPlacement : public SymbologyTest
{
protected:
    // Texts come in drawing order, so the newest is the last. The pointers lead into the drawing,
    // so the list is taken again after a further placement.
    std::vector<const Entity*> texts() const
    {
        std::vector<const Entity*> found;
        const cadhost::Block& ms = drawing().modelSpace();
        for (int i = 0; i < ms.count(); ++i)
            if (ms.at(i).textData())
                found.push_back(&ms.at(i));
        return found;
    }
    // Searches the block definitions, not the inserts, so a definition left behind is found even
    // when nothing in model space refers to it.
    QStringList temporaryBlocks() const
    {
        QStringList names;
        for (int i = 0; i < drawing().blockCount(); ++i)
            if (drawing().blockAt(i).name.startsWith("temptxt", Qt::CaseInsensitive))
                names << drawing().blockAt(i).name;
        return names;
    }
    // Written the way vkPlacedHandle holds it: AutoCAD's handle text, or a plain decimal number
    // for MicroStation.
    QString handleOf(const Entity* e) const
    {
        return acad ? cadhost::handleText(e->handle) : QString::number(e->handle);
    }
};

TEST_F(TextPlacement, MicroStationPlacesTheGivenTextAtTheClickAndCatchesIt)
{
    attachConnect();
    // With the lock on, the call sees the placement through, so the text and its handle can be
    // checked as soon as it returns.
    vkLockWhileDrawing = true;
    user.point({10, 20, 0});
    // On MicroStation 0 is the result even when the text was placed; the AutoCAD text tool returns
    // 1 for that.
    EXPECT_EQ(vkPlaceTextInteractive("Ala", TextMode::Plain, false), 0);
    const auto placed = texts();
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0]->textData()->text, "Ala");
    EXPECT_EQ(placed[0]->textData()->position, (cadhost::Point3{10, 20, 0}));
    EXPECT_EQ(vkPlacedHandle, handleOf(placed[0]));
}

TEST_F(TextPlacement, MicroStationLetsTheUserTypeOneTextAfterAnother)
{
    attachConnect();
    vkLockWhileDrawing = true;
    // The dialog offers the default; the user types over it, then stops with a reset.
    user.point({0, 0, 0}).type("Pierwszy").point({0, 10, 0}).type("Drugi").enter();
    // The "$?" at the end asks the user for the text, and what stands before it, Opis, is offered
    // as the default. The last argument repeats the placement until the user stops.
    vkPlaceTextInteractive("Opis$?", TextMode::Plain, true);
    const auto placed = texts();
    // Two texts but three offers: the third, with Drugi as its default, is ended by the reset and
    // places nothing.
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[0]->textData()->text, "Pierwszy");
    EXPECT_EQ(placed[1]->textData()->text, "Drugi");
    EXPECT_EQ(vkPlacedHandle, handleOf(placed[1]));
    // Each text typed is the default of the next one.
    EXPECT_EQ(commands().filter("INSERT_TEXT"),
              (QStringList{"TEXTEDITOR PLAYCOMMAND INSERT_TEXT \"Opis\"",
                           "TEXTEDITOR PLAYCOMMAND INSERT_TEXT \"Pierwszy\"",
                           "TEXTEDITOR PLAYCOMMAND INSERT_TEXT \"Drugi\""}));
}

TEST_F(TextPlacement, ATextTypedWithASemicolonNeverBecomesAKeyin)
{
    attachConnect();
    vkLockWhileDrawing = true;
    // The user types a text that would end the text key-in and start a command of its own.
    user.point({0, 0, 0}).type("a;DELETE ELEMENT");
    vkPlaceTextInteractive("$?", TextMode::Plain, true);
    EXPECT_EQ(texts().size(), 1u) << "the typed text itself is placed";
    EXPECT_TRUE(commands().filter("DELETE").isEmpty()) << commands().join('|').toStdString();
    forgetCad();

    // A given text with ";" is refused on every key-in route.
    for (const bool lock : {false, true}) {
        SCOPED_TRACE(lock ? "lock" : "no lock");
        attachUstnKeyins();
        vkLockWhileDrawing = lock;
        vkPlaceTextInteractive("1;DELETE ELEMENT", TextMode::Plain, false);
        EXPECT_TRUE(commands().filter("DELETE").isEmpty()) << commands().join('|').toStdString();
        // On some routes the text travels inside a macro and would not show up in commands(), so
        // the macro sources are searched as well.
        for (const auto& macro : ustn->macros())
            EXPECT_FALSE(macro.text.contains("DELETE")) << macro.text.toStdString();
        forgetCad();
    }
}

TEST_F(TextPlacement, MicroStationWithoutTheLockOnlyStartsTheCommand)
{
    attachUstnKeyins();
    vkPlaceTextInteractive("Ala", TextMode::Above, false);
    // The mode picks the command, and the text follows as a second key-in after T. No click is
    // queued, because without the lock the call returns once the command has started.
    EXPECT_EQ(commands().last(), "PLACE TEXT ABOVE;T,Ala");
    vkPlaceTextInteractive("$?", TextMode::Plain, false);
    // A bare "$?" gives no text to send, so the dialog version of the tool is started and the
    // typing is left to the user.
    EXPECT_EQ(commands().last(), "PLACE DIALOGTEXT ICON;PLACE DIALOGTEXT TMATRIX");
}

TEST_F(TextPlacement, MicroStationMacroPlacesTheTextWithItsQuotesAtTheClick)
{
    attachUstnKeyins();
    vkLockWhileDrawing = true;
    user.point({5, 6, 0});
    vkPlaceTextInteractive("ul. \"Nowa\"", TextMode::Plain, false);
    ASSERT_FALSE(ustn->macros().empty());
    // The macro is really run, so a quoting mistake would show as an error here and not just as a
    // different string.
    EXPECT_TRUE(ustn->macros().back().ran) << ustn->macros().back().error.toStdString();
    const QString macro = ustn->macros().back().text;
    // A quote inside a Basic string is written twice; left single, it would end the string after
    // "ul. ". The placed text below has its single quotes back.
    EXPECT_TRUE(macro.contains(" elemText=\"ul. \"\"Nowa\"\"\"")) << macro.toStdString();
    ASSERT_EQ(texts().size(), 1u);
    EXPECT_EQ(texts()[0]->textData()->text, "ul. \"Nowa\"");
    EXPECT_EQ(texts()[0]->textData()->position, (cadhost::Point3{5, 6, 0}));
    // The macro must hand the CAD back with no placement tool still active.
    EXPECT_TRUE(ustn->activeTool().isDefault());
}

TEST_F(TextPlacement, TheAutoCadTextToolPlacesTheTextAndLeavesNoBlockBehind)
{
    for (const bool automation : {true}) {
        SCOPED_TRACE(automation ? "automation" : "command line");
        attachAcad();
        vkSmartText = true;
        vkLockWhileDrawing = true;
        vkSymbologyCache.TextHeight = 2.0;
        vkSymbologyCache.Justification = 30;
        user.point({100, 200, 0});
        EXPECT_EQ(vkPlaceTextInteractive("Ala", TextMode::Plain, false), 1);
        const auto placed = texts();
        ASSERT_EQ(placed.size(), 1u);
        // The tool carries the text to the click as a temporary block and explodes it there. A
        // block insert in place of the text would mean that the last step did not happen.
        EXPECT_EQ(placed[0]->kind(), EntityKind::Text) << "the block was exploded";
        EXPECT_EQ(placed[0]->textData()->text, "Ala");
        EXPECT_EQ(placed[0]->textData()->vertical, 2) << "middle centre";
        EXPECT_EQ(placed[0]->textData()->horizontal, 1);
        // The handle must be that of the text left by the explosion, not of the insert that
        // vanished with it.
        EXPECT_EQ(vkPlacedHandle, handleOf(placed[0]));
        EXPECT_TRUE(temporaryBlocks().isEmpty()) << temporaryBlocks().join(' ').toStdString();
        forgetCad();
    }
}

TEST_F(TextPlacement, TheTextToolLeavesNothingWhenTheUserCancels)
{
    attachAcad();
    vkSmartText = true;
    vkLockWhileDrawing = true;
    // An element drawn earlier shows two things: cancelling removes nothing that was there before,
    // and the last element of the drawing is not mistaken for a placed text.
    drawing().add(Entity::line({0, 0, 0}, {1, 0, 0}));
    user.escape();
    EXPECT_EQ(vkPlaceTextInteractive("Ala", TextMode::Plain, false), 0);
    EXPECT_TRUE(texts().empty());
    EXPECT_EQ(drawing().modelSpace().count(), 1);
    EXPECT_TRUE(vkPlacedHandle.isEmpty());
    EXPECT_TRUE(temporaryBlocks().isEmpty());

    // Cancelling the question for the text draws nothing and asks the CAD nothing.
    dialogs.cancelInput();
    // An empty text makes the tool ask for one in a dialog. No click is queued, as the question
    // comes before the point.
    EXPECT_EQ(vkPlaceTextInteractive("", TextMode::Plain, false), 0);
    EXPECT_TRUE(texts().empty());
}

TEST_F(TextPlacement, TheTextToolRepeatsAGivenTextAndAsksForTypedOnes)
{
    attachAcad();
    vkSmartText = true;
    vkLockWhileDrawing = true;
    user.point({0, 0, 0}).point({0, 10, 0}).escape();
    // The escape at the third point ends the repetition, and the result is still 1 because texts
    // were placed before it.
    EXPECT_EQ(vkPlaceTextInteractive("Ala", TextMode::Plain, true), 1);
    EXPECT_EQ(texts().size(), 2u);
    EXPECT_TRUE(temporaryBlocks().isEmpty());

    dialogs.answerInput("Pierwszy");
    dialogs.answerInput("Drugi");
    dialogs.cancelInput();
    // Two points are enough for three questions: the third is cancelled before a point is asked
    // for.
    user.point({20, 0, 0}).point({20, 10, 0});
    EXPECT_EQ(vkPlaceTextInteractive("", TextMode::Plain, true), 1);
    const auto placed = texts();
    // The two texts of the first run are still there, so index 3 is the second one typed.
    ASSERT_EQ(placed.size(), 4u);
    EXPECT_EQ(placed[3]->textData()->text, "Drugi");
}

TEST_F(TextPlacement, UnderlinedTextsGetTheCodesAround)
{
    attachAcad();
    vkSmartText = true;
    vkLockWhileDrawing = true;
    vkSymbologyCache.Underline = true;
    user.point({0, 0, 0});
    vkPlaceTextInteractive("Ala", TextMode::Plain, false);
    ASSERT_EQ(texts().size(), 1u);
    // %%u switches underlining on and off in a single-line AutoCAD text, so it stands at both
    // ends.
    EXPECT_EQ(texts()[0]->textData()->text, "%%uAla%%u");
}

TEST_F(TextPlacement, WithoutAutomationTheToolWaitsForTheAbortProgramWithALimit)
{
    attachAcadDde();
    vkUseVbaMacro = false;
    vkSmartText = true;
    // The tool learns from this file that the insert is over, and it must delete it afterwards, or
    // the next placement would take the old file for its own answer.
    const QString end = GetTempDir() + "Vekto_end.tmp";
    // The abort program notices the user's click in the CAD.
    clock.at(clock.nowMs() + 2000, [&] { SaveTextToFile("513\r\n", end); });
    user.point({5, 5, 0});
    EXPECT_EQ(vkPlaceTextInteractive("Ala", TextMode::Plain, false), 1);
    EXPECT_EQ(texts().size(), 1u);
    EXPECT_FALSE(QFile::exists(end));
    EXPECT_TRUE(temporaryBlocks().isEmpty());

    // Nobody answers: the wait window comes after the time limit and the user stops it.
    bool shown = false;
    // Scheduled before the call, because the call does not return while it waits. At 31 seconds
    // the wait window must already be up.
    clock.at(clock.nowMs() + 31000, [&] {
        auto* window = qobject_cast<TWaitFrm*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        // A failed ASSERT_NE leaves just this lambda, and the lambda might not run at all, so the
        // flag is checked after the call.
        shown = true;
        window->BitBtn1->click();
    });
    user.setStrict(false); // the insert waits for a click nobody gives
    EXPECT_EQ(vkPlaceTextInteractive("Ola", TextMode::Plain, false), 0);
    EXPECT_TRUE(shown);
    // The text from the first half is still the sole one, and the abandoned insert has left no
    // block behind.
    EXPECT_EQ(texts().size(), 1u);
    EXPECT_TRUE(temporaryBlocks().isEmpty()) << temporaryBlocks().join(' ').toStdString();
}

TEST_F(TextPlacement, TheTextCommandLeavesTheTypingToTheUser)
{
    attachAcad();
    // Code 25 is the TEXT command's own default, so no justify option is typed. Without
    // vkSmartText the bridge starts the CAD's command instead of its own tool.
    vkSymbologyCache.Justification = 25;
    // After the point, the two enters accept the height and rotation offered; then comes the text
    // and the enter that closes it.
    user.point({1, 1, 0}).enter().enter().type("Ręcznie").enter();
    vkPlaceTextInteractive("", TextMode::Plain, false);
    EXPECT_EQ(commands().last(), "_TEXTANGLE 0\r_TEXT\r");
    ASSERT_EQ(texts().size(), 1u);
    EXPECT_EQ(texts().back()->textData()->text, "Ręcznie");
    // Nothing left in the queue means the command asked exactly the questions expected.
    EXPECT_EQ(user.pending(), 0);

    // A justified text: the command ends at its keyword and the person's point places it.
    vkSymbologyCache.Justification = 30;
    user.point({5, 5, 0}).enter().enter().type("Środkiem").enter();
    vkPlaceTextInteractive("", TextMode::Plain, false);
    // Code 30 adds the justify option with _MC, middle centre.
    EXPECT_EQ(commands().last(), "_TEXTANGLE 0\r_TEXT _J\r_MC\r");
    ASSERT_EQ(texts().size(), 2u);
    EXPECT_EQ(texts().back()->textData()->text, "Środkiem");
    EXPECT_EQ(user.pending(), 0);

    user.setStrict(false);
    vkPlaceTextInteractive("", TextMode::Rotate, false);
    // In rotate mode the angle is not set to 0 first. Strict checking is off because no input is
    // queued for the prompts.
    EXPECT_EQ(commands().last(), "_TEXT _J\r_MC\r");
}

// A justification code outside the table: the CAD's TEXT command gets no justify keyword.
TEST_F(TextPlacement, ACodeOutsideTheTableLeavesTheTextCommandAtItsDefault)
{
    attachAcad();
    user.setStrict(false);
    vkSymbologyCache.Justification = 99;
    vkPlaceTextInteractive("", TextMode::Plain, false);
    EXPECT_EQ(commands().last(), "_TEXTANGLE 0\r_TEXT\r");
}

TEST_F(TextPlacement, AMaskedTextOfTheToolShowsItsCharactersAndUnderline)
{
    attachAcad();
    vkSmartText = true;
    vkLockWhileDrawing = true;
    vkSymbologyCache.Underline = true;
    user.point({0, 0, 0}).point({10, 0, 0}); // the point, then the rotation
    // The characters \, { and } are control codes in MTEXT and must be escaped; lines() gives the
    // text as displayed, so it has to equal the input.
    EXPECT_EQ(vkPlaceTextInteractive("C:\\Plan {a}", TextMode::On, false), 1);
    const cadhost::Block& space = drawing().modelSpace();
    ASSERT_EQ(space.count(), 1);
    ASSERT_EQ(space.at(0).kind(), EntityKind::MText) << "the block was exploded";
    const auto& m = space.at(0).data<cadhost::MTextData>();
    EXPECT_EQ(m.lines(), QStringList{"C:\\Plan {a}"}) << m.text.toStdString();
    EXPECT_FALSE(m.text.contains("%%u")) << "MTEXT shows %%u as it stands";
    // MTEXT switches underlining on with \L and off with \l, where a single-line text uses %%u.
    EXPECT_TRUE(m.text.startsWith("\\L") && m.text.endsWith("\\l")) << m.text.toStdString();
}
