/*
 * Checks how vkGetPoint asks the user of an embedded CAD for a point and what it hands back. A
 * test attaches a CAD, queues what the user will do (a click, typed text, Enter, Esc) and only
 * then calls ask(), since the question is answered from that queue while the call runs. The answer
 * comes back as a result code and three coordinates in survey order, where X is the CAD's y. Tests
 * that go through several routes or kinds call forgetCad() at the end of each round, before the
 * next CAD is attached.
 */
#include "cadbridge/input/pointinput.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "common/waitfrm.h"
#include "tests/cadbridge/symbologyfixture.h"

#include <QApplication>
#include <QRegularExpression>
#include <QLabel>
#include <QPushButton>

#include <functional>

class PointInput : public SymbologyTest
{
protected:
    struct Route
    {
        // Goes into the trace, so that a failure inside the loop tells which route it belongs to.
        const char* name;
        // The fixture is passed in as an argument because the table is built by a static method,
        // which has no object to capture.
        std::function<void(PointInput&)> attach;
    };
    // Every route on which the embedded CAD asks its user itself.
    static std::vector<Route> routes()
    {
        return {
            {"MicroStation CONNECT, input queue", [](PointInput& t) { t.attachConnect(); }},
            {"AutoCAD, automation", [](PointInput& t) { t.attachAcad(); }},
            {"AutoCAD over DDE, AutoLISP", [](PointInput& t) { t.attachAcadDde(); }},
            {"IntelliCAD, AutoLISP",
             [](PointInput& t) {
                 t.attachAcad(cadhost::AcadIdentity::intelliCad(), CadKind::Icad);
             }},
        };
    }


    // The files of the temporary folder but the bridge's macro file.
    QStringList answerFiles() const
    {
        // What is left after the removal can only come from a question, so the callers expect an
        // empty list once it is answered.
        QStringList files = temporaryFiles();
        files.removeAll("ovustnc.bas");
        return files;
    }

    struct Asked
    {
        // The start values differ from what a failed question must deliver. If the call left the
        // coordinates untouched, their sum would be -3 and not the 0 that the tests expect.
        int result = -1;
        double X = -1, Y = -1, Z = -1;
    };
    Asked ask(const QString& prompt = "Wskaż punkt:")
    {
        Asked a;
        a.result = vkGetPoint(prompt, a.X, a.Y, a.Z);
        return a;
    }
};

TEST_F(PointInput, EveryRouteGivesTheUsersPointInSurveyCoordinates)
{
    for (const Route& route : routes()) {
        SCOPED_TRACE(route.name);
        route.attach(*this);
        // Both answers are queued in advance and used up in order: the first ask() takes the
        // click, the second the typed text.
        user.point({200.25, 100.5, 5});
        user.type("300,150"); // typed at the prompt instead of a click

        const Asked clicked = ask();
        EXPECT_EQ(clicked.result, vkDone);
        // The user saw the prompt: at the question, or shown before it (AutoCAD's Utility).
        EXPECT_TRUE(user.prompts().last().contains("Wskaż punkt:") ||
                    user.messages().join('|').contains("Wskaż punkt:"))
            << user.prompts().join('|').toStdString();
        EXPECT_DOUBLE_EQ(clicked.X, 100.5) << "X is the CAD's y";
        EXPECT_DOUBLE_EQ(clicked.Y, 200.25);
        EXPECT_DOUBLE_EQ(clicked.Z, 5);

        const Asked typed = ask();
        EXPECT_EQ(typed.result, vkDone);
        // The typed "300,150" is in the CAD's order, x then y, so it arrives as X 150 and Y 300.
        // It has no third number, and Z becomes 0.
        EXPECT_DOUBLE_EQ(typed.X, 150);
        EXPECT_DOUBLE_EQ(typed.Y, 300);
        EXPECT_DOUBLE_EQ(typed.Z, 0);
        // Nothing may stay queued, or the next route would start with an answer meant for this
        // one.
        EXPECT_EQ(user.pending(), 0);
        forgetCad();
    }
}

TEST_F(PointInput, ResetAndEscGiveNothingAndZeros)
{
    for (const Route& route : routes()) {
        for (const bool esc : {false, true}) {
            SCOPED_TRACE(std::string(route.name) + (esc ? ", Esc" : ", reset"));
            route.attach(*this);
            esc ? user.escape() : user.enter();
            const Asked a = ask();
            EXPECT_EQ(a.result, vkFailed);
            EXPECT_EQ(a.X + a.Y + a.Z, 0.0);
            // The CAD is ready for the next question.
            user.point({1, 2, 0});
            // A command left open by the reset or Esc would spoil this second question, so a plain
            // click must succeed on the same attached CAD.
            EXPECT_EQ(ask().result, vkDone);
            forgetCad();
        }
    }
}

TEST_F(PointInput, TheLispCommandIsDefinedOncePerDrawing)
{
    attachAcadDde();
    user.point({1, 1, 0}).point({2, 2, 0});
    // Two questions in the same drawing are needed: the first brings the definitions along, the
    // second has to find them there.
    ASSERT_EQ(ask().result, vkDone);
    ASSERT_EQ(ask().result, vkDone);
    // The definitions make the first LISP text long: it is loaded from a file, the second typed.
    const QString sent = commands().join('\n');
    EXPECT_EQ(sent.count("(load "), 1) << sent.toStdString();
    EXPECT_EQ(sent.count("(setq ov_msg "), 1);
    // The call itself still goes out for each question; only the loading and the definitions are
    // sent once.
    EXPECT_EQ(sent.count("OV_GET_POINT2\r"), 2);
    // The pattern matches names without a dot, which is how an answer file of this route is told
    // from the other temporary files.
    EXPECT_TRUE(temporaryFiles().filter(QRegularExpression("^[^.]*$")).isEmpty())
        << "no answer file is left: " << temporaryFiles().join(' ').toStdString();
}

TEST_F(PointInput, APromptWithQuotesAndLineBreaksStaysOneLispString)
{
    attachAcadDde();
    // The expected text keeps its quotation marks, so they have to survive the way through the
    // LISP string; it stops where the carriage return of the real prompt follows.
    user.expecting("Wskaż \"róg\"").point({1, 1, 0});
    EXPECT_EQ(ask("Wskaż \"róg\"\rdziałki:").result, vkDone);
}

TEST_F(PointInput, MicroStationMacroTakesTheClickAndIsDefaultAfterwards)
{
    for (const int kind : {CadKind::Ustn7, CadKind::Ustn}) {
        SCOPED_TRACE(kind);
        attachUstnKeyins(kind);
        // CR and quotes of the prompt become blanks: the macro's text stays one string.
        user.expecting("Wskaż  róg  działki:").point({200, 100, 0});
        // Each of the three characters is replaced by one blank: the quote before "róg" joins the
        // blank already there, and the closing quote and the carriage return make two more. Hence
        // the double blanks in the expected prompt.
        const Asked a = ask("Wskaż \"róg\"\rdziałki:");
        EXPECT_EQ(a.result, vkDone);
        EXPECT_DOUBLE_EQ(a.X, 100);
        EXPECT_DOUBLE_EQ(a.Y, 200);
        // Stops here when no macro was loaded, because front() on an empty list is undefined.
        ASSERT_GE(ustn->macros().size(), 1u);
        EXPECT_TRUE(ustn->macros().front().ran) << ustn->macros().front().error.toStdString();
        EXPECT_EQ(commands().front(), "nocommand");
        EXPECT_TRUE(ustn->activeTool().isDefault());
        EXPECT_TRUE(answerFiles().isEmpty()) << answerFiles().join(' ').toStdString();

        user.enter();
        EXPECT_EQ(ask().result, vkFailed) << "a reset writes \"break\"";
        user.type("co=4");
        EXPECT_EQ(ask().result, vkFailed) << "so does a key-in";
        EXPECT_TRUE(answerFiles().isEmpty()) << answerFiles().join(' ').toStdString();
        forgetCad();
    }
}

TEST_F(PointInput, AMacroThatNeverAnswersEndsWhenTheUserStopsTheWait)
{
    // The CAD refuses what this test sends it on purpose.
    expectCadError("Przekroczono limit kroków makra");
    attachUstnKeyins();
    ustn->setMacroLimits({1, 10'000, {}}); // the macro stops before it asks: no answer comes
    // The assertion in the callback leaves only the callback, so this flag is what tells the test
    // that the callback ran to its end.
    bool shown = false;
    // The callback has to be registered before ask(), which does not return until the wait is
    // stopped. At 31000 on the test's clock the time limit has passed and the window is up.
    clock.at(31000, [&] {
        auto* window = qobject_cast<TWaitFrm*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr) << "the wait window shows once the time limit is over";
        EXPECT_EQ(window->Info->text(), "Czekam na kliknięcie punktu.");
        shown = true;
        ustn->setMacroLimits({}); // the bridge's next macro ends the command
        window->BitBtn1->click();
    });
    const Asked a = ask();
    EXPECT_TRUE(shown);
    EXPECT_EQ(a.result, vkFailed);
    EXPECT_EQ(a.X + a.Y + a.Z, 0.0);
}

TEST_F(PointInput, KindsWithoutPointInputAnswerNotSupported)
{
    // The kind is set directly and no CAD is attached: the answer depends on the kind alone and
    // differs from the vkFailed of a question the user broke off.
    vkCadKind = CadKind::OvCad;
    EXPECT_EQ(ask().result, vkNotSupported);
}
