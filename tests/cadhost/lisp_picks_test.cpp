/*
 * Runs Lisp programs that ask for a point, an element or a rectangle, or read a variable, and
 * compares the answer files they write character for character. The user's replies are queued
 * first, because a program consumes them while its command runs. A pick goes through runPick,
 * which fills the prompt and file path into the program text, evaluates it, runs the command and
 * reads the file back. The variable reader has no command, so evaluating its text already writes
 * the answer.
 */
#include "lisptesthost.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace cadhost;

namespace {

QString readAnswer(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll())
                                       : QStringLiteral("<none>");
}

// Sends a pick program as the bridge does (head and definitions, then the command) and
// returns the answer file it wrote.
struct PickRun
{
    const char* fixture;
    const char* command;
};

QString runPick(LispFixture& f, const QTemporaryDir& dir, const PickRun& pick,
                const QString& prompt)
{
    // The count runs on across calls and tests, so runs that share one directory write answer1,
    // answer2 and so on. With a fixed name, a program that wrote nothing would pass on the answer
    // of the case before it.
    static int n = 0;
    const QString answer = dir.filePath(QStringLiteral("answer%1").arg(++n));
    const QString text =
        lispFixture(QString::fromLatin1(pick.fixture), {{"prompt", prompt}, {"file", answer}});
    // These checks are EXPECT because ASSERT returns without a value, which does not compile in a
    // function that returns a QString.
    EXPECT_TRUE(f.lisp.evaluate(text).ok) << pick.fixture;
    EXPECT_TRUE(f.lisp.hasCommand(QString::fromLatin1(pick.command)));
    f.lisp.runCommand(QString::fromLatin1(pick.command));
    return readAnswer(answer);
}

} // namespace

TEST(LispPicks, PointProgramWritesTheClickedPointOrNilOnEsc)
{
    QTemporaryDir dir;
    const PickRun pick{"pointpick.lsp", "OV_GET_POINT2"};
    struct Case
    {
        const char* what;
        std::function<void(ScriptedUser&)> script;
        QString answer;
    };
    // An answer starts with a newline and ends with a space, and numbers carry six decimals. Typed
    // "-1.25,3" has no third coordinate and comes out with z 0.000000.
    const Case cases[] = {
        {"a click",
         [](ScriptedUser& u) {
             u.expecting("Wskaż punkt").point({1000, 2000, 5});
         },
         "\n\"1000.000000 2000.000000 5.000000\" "},
        {"typed coordinates", [](ScriptedUser& u) { u.type("-1.25,3"); },
         "\n\"-1.250000 3.000000 0.000000\" "},
        {"Esc goes through the error handler", [](ScriptedUser& u) { u.escape(); }, "\n\"nil\" "},
        {"Enter gives no point", [](ScriptedUser& u) { u.enter(); }, "\n\"nil\" "},
    };
    for (const Case& c : cases) {
        LispFixture f;
        c.script(f.user);
        EXPECT_EQ(runPick(f, dir, pick, QStringLiteral("Wskaż punkt")), c.answer) << c.what;
        // No reply may be left in the queue, which shows that the program asked for as many as
        // were scripted.
        EXPECT_EQ(f.user.pending(), 0) << c.what;
    }
}

TEST(LispPicks, DefinitionsSentOnceServeLaterPicksInTheSameDrawing)
{
    QTemporaryDir dir;
    LispFixture f;
    // Both clicks are queued up front: the first run takes (1, 2, 0) and leaves (3, 4, 0) for the
    // second.
    f.user.point({1, 2, 0}).point({3, 4, 0});
    runPick(f, dir, {"pointpick.lsp", "OV_GET_POINT2"}, QStringLiteral("Pierwszy"));
    // The second time the bridge sends only the two lines that set prompt and file.
    const QString second = dir.filePath(QStringLiteral("second"));
    ASSERT_TRUE(
        f.lisp
            .evaluate(
                QStringLiteral("(setq ov_msg \"\\nDrugi\")\r(setq ovfp \"%1\")\r").arg(second))
            .ok);
    f.lisp.runCommand(QStringLiteral("OV_GET_POINT2"));
    EXPECT_EQ(readAnswer(second), "\n\"3.000000 4.000000 0.000000\" ");
    EXPECT_EQ(f.user.prompts(), (QStringList{"Pierwszy", "Drugi"}));
}

TEST(LispPicks, ElementProgramWritesHandleAndPickPoint)
{
    QTemporaryDir dir;
    const PickRun pick{"elementpick.lsp", "OV_GET_ELEM"};
    struct Case
    {
        const char* what;
        std::function<void(ScriptedUser&, Handle)> script;
        QString answer; // %1: the line's handle
    };
    const Case cases[] = {
        {"a pick",
         [](ScriptedUser& u, Handle h) {
             u.pick(h, {5, 0.2, 0});
         },
         "\n\"%1\" \n\"5.000000\" \n\"0.200000\" "},
        {"a click on nothing",
         [](ScriptedUser& u, Handle) {
             u.point({50, 50, 0});
         },
         "\n\"nil\" "},
        {"Esc", [](ScriptedUser& u, Handle) { u.escape(); }, "\n\"nil\" "},
    };
    for (const Case& c : cases) {
        LispFixture f;
        // The pick at (5, 0.2) lies 0.2 off this line, and the answer must hold the picked point,
        // not the nearest point on the line. The click at (50, 50) is far from it and finds
        // nothing.
        const Handle line = f.drawing.add(Entity::line({0, 0, 0}, {10, 0, 0}));
        c.script(f.user, line);
        // QString::arg warns when the text has no place marker, so the "nil" answers skip it.
        EXPECT_EQ(runPick(f, dir, pick, QStringLiteral("Wskaż element")),
                  c.answer.contains(QLatin1String("%1")) ? c.answer.arg(handleText(line))
                                                         : c.answer)
            << c.what;
        // The program restores the error function it found, on every path.
        EXPECT_EQ(f.run("*error*"), "nil") << c.what;
    }
}

TEST(LispPicks, RectangleProgramWritesBothCornersOrNil)
{
    QTemporaryDir dir;
    const PickRun pick{"rectanglepick.lsp", "OV_GET_RECT"};
    struct Case
    {
        const char* what;
        std::function<void(ScriptedUser&)> script;
        QString answer;
    };
    // The corners are written in the order they were clicked, x and y only: (10, 20) comes before
    // (5, 8) although it is the larger. Esc after the first corner must leave a single "nil" and
    // no half answer.
    const Case cases[] = {
        {"two corners",
         [](ScriptedUser& u) {
             u.expecting("Prostokąt").point({10, 20, 0}).point({5, 8, 0});
         },
         "\n\"10.000000 20.000000 5.000000 8.000000\" "},
        {"Esc at the second corner",
         [](ScriptedUser& u) {
             u.point({10, 20, 0}).escape();
         },
         "\n\"nil\" "},
        {"Enter at the first corner", [](ScriptedUser& u) { u.enter(); }, "\n\"nil\" "},
    };
    for (const Case& c : cases) {
        LispFixture f;
        c.script(f.user);
        EXPECT_EQ(runPick(f, dir, pick, QStringLiteral("Prostokąt")), c.answer) << c.what;
    }
    LispFixture f;
    f.user.point({1, 1, 0}).point({2, 2, 0});
    runPick(f, dir, pick, QStringLiteral("Prostokąt"));
    // ASSERT stops the test here, since the next lines index the second request. That request must
    // be of the corner kind and start from the first click, (1, 1, 0).
    ASSERT_EQ(f.user.asked().size(), 2u);
    EXPECT_EQ(f.user.asked()[1].request.kind, InputKind::Corner);
    EXPECT_EQ(f.user.asked()[1].request.basePoint, (Point3{1, 1, 0}));
}

TEST(LispPicks, VariableReaderWritesTheSystemVariableThenTheLispOne)
{
    QTemporaryDir dir;
    struct Case
    {
        const char* name;
        const char* answer;
    };
    // The system variable's value stands alone on the first line, and the Lisp variable follows in
    // printed form, so "DROGI" keeps its quotes. A name unknown to either side gives nil there.
    const Case cases[] = {
        {"CLAYER", "0\nnil "},
        {"TEXTSIZE", "2.5\nnil "},
        {"$USERSI1", "nil\n\"DROGI\" "},
        {"NOSUCHVAR", "nil\nnil "},
    };
    for (const Case& c : cases) {
        LispFixture f;
        // Set in all four cases, so the nil for CLAYER also shows that the reader looks up just
        // the name it was given.
        f.run("(setq $USERSI1 \"DROGI\")");
        const QString answer = dir.filePath(QString::fromLatin1(c.name));
        ASSERT_TRUE(f.lisp
                        .evaluate(lispFixture(QStringLiteral("readvariable.lsp"),
                                              {{"file", answer}, {"name", c.name}}))
                        .ok);
        EXPECT_EQ(readAnswer(answer), QString::fromLatin1(c.answer)) << c.name;
    }
}
