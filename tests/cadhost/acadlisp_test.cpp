#include "acadfixture.h"
#include "lisptesthost.h"

#include "cadhost/drawing/drawing.h"
#include "platform/codepage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace cadhost;
using platform::AutoValue;

namespace {

QString fileText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

// What the program does for a point: the LISP loaded from a file, then its command typed.
TEST_F(AcadTest, PointPickProgramLoadedAndRunAsACommandWritesItsAnswer)
{
    QTemporaryDir folder;
    const QString answer = folder.filePath("ovpt");
    const QString program = folder.filePath("ovpt.lsp");
    {
        QFile f(program);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // In the CAD's code page, as the program writes it.
        f.write(platform::toCp1250(
            lispFixture("pointpick.lsp", {{"prompt", "Wskaż punkt"}, {"file", answer}})));
    }
    drawing().setVariable("TRUSTEDPATHS", folder.path() + "/;"); // as the program makes it
    send(QStringLiteral("(command)\r(load \"%1\")\r").arg(program));

    user.expecting("Wskaż punkt").point({1000, 2000, 5});
    send("(command)\rOV_GET_POINT2\r");
    EXPECT_EQ(fileText(answer).trimmed(), "\"1000.000000 2000.000000 5.000000\"");

    QFile::remove(answer);
    user.escape();
    send("(command)\rOV_GET_POINT2\r");
    EXPECT_EQ(fileText(answer).trimmed(), "\"nil\"") << "the error handler answers Esc";
    EXPECT_EQ(groupInteger(*drawing().variable("CMDACTIVE")), 0);
}

TEST_F(AcadTest, LispCommandCallsReachTheCommandLine)
{
    const AutoValue first = modelSpace().call("AddPoint", {AutoValue::point(0, 0, 0)});
    const AutoValue second = modelSpace().call("AddPoint", {AutoValue::point(1, 1, 0)});
    QString adds;
    for (const AutoValue& p : {first, second}) {
        adds += QStringLiteral("\r(ssadd (handent \"%1\") ss)").arg(p.get("Handle").toText());
    }
    send(lispFixture("groupcommand.lsp", {{"adds", adds}, {"name", "*"}, {"description", "opis"}}));
    ASSERT_EQ(drawing().groups().count(), 1);
    EXPECT_EQ(drawing().groups().at(0).members.size(), 2u);
    EXPECT_EQ(drawing().groups().at(0).description, "opis");

    // The IntelliCAD form of an insert: LISP starts it, the typed lines go on, the person
    // gives the point.
    send(lispFixture("textblock.lsp", {{"name", "ZNAK"}}));
    ASSERT_TRUE(drawing().block("ZNAK"));
    user.expecting("punkt wstawienia").point({10, 20, 0});
    send("(command \"_INSERT\" \"ZNAK\")\r_X\r1\r_Y\r1\r_ROTATE\r0\r");
    ASSERT_EQ(drawing().newest()->kind(), EntityKind::Insert);
    EXPECT_EQ(drawing().newest()->data<InsertData>().position, (Point3{10, 20, 0}));

    EXPECT_EQ(document().call("EvaluateLispExpression", {"(list 1 2 3)"}),
              AutoValue::reals({1, 2, 3}));
    EXPECT_THROW(document().call("EvaluateLispExpression", {"(car"}), platform::AutomationError)
        << "an unbalanced program fails";
}

// What a real command line reads as syntax at a prompt: "!" gives a LISP variable's value, and
// Esc cancels the command even inside a quoted name, the rest running as commands of its own.
TEST_F(AcadTest, BangGivesALispValueAndEscapeCancelsInsideQuotes)
{
    send("(setq warstwa \"Rzeki\")\r");
    send("_-LAYER _N !warstwa\r\r");
    EXPECT_TRUE(drawing().layers().find("Rzeki"));

    send(QStringLiteral("_-LAYER _N \"Nowa") + QChar(27) + QStringLiteral("_POINT 1,1\r"));
    EXPECT_FALSE(drawing().layers().find("Nowa"));
    EXPECT_EQ(modelSpace().get("Count").toInt(), 1) << "the text after Esc ran as a command";
    EXPECT_EQ(groupInteger(*drawing().variable("CMDACTIVE")), 0);
}

// (load) of a file outside TRUSTEDPATHS: SECURELOAD 0 loads it, 1 asks the person (the CAD's
// security question), 2 refuses it.
TEST_F(AcadTest, LoadHonoursTheTrustedPaths)
{
    QTemporaryDir folder;
    QDir(folder.path()).mkpath("sub/deeper");
    const QString program = folder.filePath("sub/deeper/p.lsp");
    {
        QFile f(program);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("(setq loaded 1)");
    }
    const QString windowsForm = QString(folder.path()).replace('/', '\\').toUpper();
    struct Case
    {
        const char* name;
        QString trusted;
        int secureLoad;
        const char* answer; // typed at the security question; nullptr: not asked
        bool loads;
    };
    for (const Case& c : {
             Case{"in a trusted folder", folder.filePath("sub/deeper") + ";", 1, nullptr, true},
             Case{"Windows form, any case, subfolders", "C:\\x;" + windowsForm + "\\...", 2,
                  nullptr, true},
             Case{"a parent without its subfolders", folder.path(), 2, nullptr, false},
             Case{"outside, refused", "", 2, nullptr, false},
             Case{"outside, loaded once when the person says so", "", 1, "W", true},
             Case{"outside, the person declines", "", 1, "", false},
             Case{"outside, no security", "", 0, nullptr, true},
         }) {
        SCOPED_TRACE(c.name);
        drawing().setVariable("TRUSTEDPATHS", c.trusted);
        drawing().setVariable("SECURELOAD", qint64(c.secureLoad));
        if (c.answer) {
            user.expecting("poza zaufanymi lokalizacjami").type(c.answer);
        }
        send("(setq loaded nil)\r");
        send(QStringLiteral("(load \"%1\")\r").arg(program));
        EXPECT_EQ(document().call("EvaluateLispExpression", {"loaded"}).isNull(), !c.loads);
        EXPECT_EQ(user.pending(), 0);
        if (!c.loads) {
            EXPECT_TRUE(user.messages().last().contains("TRUSTEDPATHS"))
                << user.messages().last().toStdString();
        }
    }
}
