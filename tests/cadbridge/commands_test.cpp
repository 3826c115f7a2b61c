/*
 * Tests sending commands to a CAD: splitting long key-ins, cancelling a running command, waiting
 * for the end, and choosing between automation and DDE. Tests start an embedded CAD, attach to it
 * and, where they compare everything that was sent, clear the transcript first, because attaching
 * can leave traffic of its own. Waiting runs on a manual clock, so limits are checked by adding up
 * sleeps and not by real time.
 */
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/commands/commands.h"
#include "cadbridge/state/operationframe.h"
#include "cadhost/acad/acaddocument.h"
#include "cadhost/drawing/drawing.h"
#include "common/files.h"
#include "platform/activeobjects.h"
#include "tests/cadbridge/cadfixture.h"

#include <QFile>

#include <numeric>

using platform::AutomationError;
using platform::SeamChannel;

namespace {

// Asks the running CAD itself, past the bridge, so that the answer does not depend on the code
// under test.
int ustnActiveColor()
{
    return platform::ActiveObjects::instance()
        .getActiveObject("MicroStationDGN.Application")
        .get("ActiveSettings")
        .get("Color")
        .toInt();
}

int sumOfSleeps(const ManualClock& clock)
{
    return std::accumulate(clock.sleeps().begin(), clock.sleeps().end(), 0);
}

} // namespace

using SendCommands = CadBridgeTest;

TEST_F(SendCommands, ALongKeyinSendsItsTailThroughAnAtFileBehindTheLastSeparatorThatFits)
{
    startUstn();
    attachAs(CadKind::Ustn);
    QStringList keyins;
    // The joined text exceeds the 255 characters that the head may have, with a separator every
    // few characters to split at.
    for (int i = 0; i < 60; ++i)
        keyins << "co=" + QString::number(i + 1);
    const QString keyin = keyins.join(';'); // 347 characters
    seam.transcript().clear();

    EXPECT_EQ(vkSendCommandEx(keyin, true), vkDone);

    const QStringList sent = commands();
    ASSERT_EQ(sent.size(), 2) << "the head, then the file's key-ins as the CAD reads them";
    // The file's name stands between ;@" and the closing quote, so three characters are skipped
    // and the last one is dropped.
    const qsizetype at = sent[0].indexOf(";@\"");
    ASSERT_GT(at, 0) << sent[0].toStdString();
    const QString tail = sent[0].mid(at + 3).chopped(1);
    EXPECT_LE(sent[0].size(), 255);
    EXPECT_GT(sent[0].size(), 250 - tail.size()) << "the last separator that fits is taken";
    EXPECT_TRUE(tail.startsWith(GetTempDir()));
    EXPECT_EQ(sent[0].left(at) + ';' + sent[1], keyin);
    // The colours rise from 1 to 60, so 60 remains only if the tail ran after the head.
    EXPECT_EQ(ustnActiveColor(), 60) << "head and tail ran in order";
    EXPECT_FALSE(QFile::exists(tail)) << "a waited key-in has been read: its file goes";
}

TEST_F(SendCommands, TheOnlySeparatorSplitsTheKeyinAndATailSentWithoutWaitingStaysForTheCad)
{
    // The CAD refuses what this test sends it on purpose.
    expectCadError("Nieprawidłowa wartość: co=111");
    startUstn();
    attachAs(CadKind::Ustn);
    // The head has 39 characters and the tail 260, which makes 300 with the separator. The tail is
    // over 255 by itself, but in the file that does not matter.
    const QString head = "lv=" + QString(36, 'A');
    const QString tail = "co=" + QString(257, '1');
    seam.transcript().clear();

    EXPECT_EQ(vkSendCommandEx(head + ';' + tail, false), vkDone);

    const QStringList sent = commands();
    ASSERT_FALSE(sent.isEmpty());
    ASSERT_TRUE(sent[0].startsWith(head + ";@\"")) << sent[0].toStdString();
    const QString file = sent[0].mid(head.size() + 3).chopped(1);
    EXPECT_EQ(QString::fromLatin1(Sandbox::readFile(file)), tail) << "260 characters behind the ;";
    EXPECT_TRUE(QFile::exists(file))
        << "deleted at the end of the run, not before the CAD reads it";
}

TEST_F(SendCommands, AKeyinThatCannotBeSplitIsNotSent)
{
    startUstn();
    attachAs(CadKind::Ustn);
    seam.transcript().clear();

    // 303 characters without a separator: nothing may be sent, not even a cut-off part, and no
    // file may be left.
    EXPECT_EQ(vkSendCommandEx("lv=" + QString(300, 'A'), true), vkFailed);

    EXPECT_TRUE(commands().isEmpty());
    EXPECT_TRUE(temporaryFiles().isEmpty());
}

TEST_F(SendCommands, AnEmptyAcadCommandSendsNothing)
{
    startAcad();
    attachAs(CadKind::Acad);
    seam.transcript().clear();

    EXPECT_EQ(vkSendCommandEx("", true), vkDone);

    EXPECT_TRUE(seam.transcript().lines().isEmpty())
        << seam.transcript().lines().join('\n').toStdString();
}

TEST_F(SendCommands, ARunningCommandIsCancelledFirstWithTheCadsPrefix)
{
    struct Case
    {
        int release;
        const char* prefix;
    };
    // Two releases with different prefixes; the prefix is sent once, although the command is found
    // active twice.
    for (const Case& c : {Case{19, "(command)\r"}, Case{23, ""}}) {
        SCOPED_TRACE(c.release);
        startAcad(cadhost::AcadIdentity::autoCad(c.release));
        attachAs(CadKind::Acad);
        ASSERT_EQ(vkCancelPrefix, QString::fromLatin1(c.prefix));
        seam.transcript().clear();
        // Busy at the first look and once more after the pause.
        acad->documentObject(acad->activeDrawing())->keepCommandActiveFor(2);

        EXPECT_EQ(vkSendCommandEx("_ZOOM _E\r", true), vkDone);

        EXPECT_EQ(commands(), QStringList({c.prefix, "_ZOOM _E\r"}))
            << "with an empty prefix an empty text is sent";
        EXPECT_EQ(clock.sleeps().front(), 500);
        // Detaches before the host goes, so the next release is attached from scratch.
        vkCadKind = CadKind::None;
        acad.reset();
    }
}

TEST_F(SendCommands, AnIdleCadGetsOnlyTheCommandAndTheWaitEndsWithIt)
{
    startAcad(cadhost::AcadIdentity::autoCad(19));
    attachAs(CadKind::Acad);
    seam.transcript().clear();

    // The first return ends the second point and the second ends LINE, so the line is drawn and no
    // command is left to wait for.
    EXPECT_EQ(vkSendCommandEx("_LINE 0,0 10,0\r\r", true), vkDone);

    EXPECT_EQ(commands(), QStringList({"_LINE 0,0 10,0\r\r"}));
    EXPECT_EQ(acad->activeDrawing()->modelSpace().count(), 1);
    EXPECT_TRUE(clock.sleeps().empty()) << "no command was running before or after";
}

TEST_F(SendCommands, TheWaitForACommandEndsAtItsTimeLimit)
{
    startAcad();
    attachAs(CadKind::Acad);
    // Far more looks than the time limit allows, so only the limit can end the wait.
    acad->documentObject(acad->activeDrawing())->keepCommandActiveFor(1'000'000);

    EXPECT_EQ(vkSendCommandEx("_REGEN\r", true), vkFailed) << "the command did not end";

    EXPECT_GE(sumOfSleeps(clock), kCommandWaitLimitMs);
    EXPECT_LT(sumOfSleeps(clock), kCommandWaitLimitMs + 2000);
}

TEST_F(SendCommands, ACadThatStopsAnsweringDuringTheWaitEndsItAfterItsSilenceLimit)
{
    startAcad();
    attachAs(CadKind::Acad);
    acad->documentObject(acad->activeDrawing())->keepCommandActiveFor(1'000'000);
    clock.at(5000, [] { platform::AutoFaults::instance().raise("Document", "GetVariable"); });

    EXPECT_EQ(vkSendCommandEx("_REGEN\r", true), vkFailed);

    // The last answer came in the poll before the fault.
    EXPECT_GE(sumOfSleeps(clock), 5000 - 700 + kSilentCadLimitMs);
    // The bounds allow for a poll gap of up to 700 ms: the last answer falls between 4300 and 5000
    // ms, and the silence limit is counted from there.
    EXPECT_LT(sumOfSleeps(clock), 5000 + kSilentCadLimitMs + 700);
}

TEST_F(SendCommands, IntelliCadTriesRunCommandBeforeTheDocumentsSendCommand)
{
    startAcad(cadhost::AcadIdentity::zwCad(2020));
    attachAs(CadKind::Icad);
    ASSERT_FALSE(vkIcadSendCommand);
    seam.transcript().clear();

    EXPECT_EQ(vkSendCommand("_CIRCLE 0,0 5\r"), vkDone);

    const QStringList calls = seam.transcript().texts(SeamChannel::Automation);
    EXPECT_EQ(calls.filter("RunCommand").size(), 1) << calls.join('\n').toStdString();
    EXPECT_EQ(calls.filter("SendCommand").size(), 1) << "the embedded CAD has no RunCommand";
    // One circle: the failed first try has drawn nothing, and the fallback runs the command once.
    EXPECT_EQ(acad->activeDrawing()->modelSpace().count(), 1);
}

TEST_F(SendCommands, WithoutAutomationTheTextGoesOverDde)
{
    startAcad(cadhost::AcadIdentity::autoCad(19));
    // Has to be set before the attachment, which picks the route.
    vkCadSwitchOverrides.noOle = true; // "/cadddde"
    attachAs(CadKind::Acad);
    ASSERT_FALSE(vkUseOle);
    seam.transcript().clear();

    EXPECT_EQ(vkSendCommandEx("_LINE 0,0 1,1\r\r", true), vkDone);

    EXPECT_EQ(seam.transcript().texts(SeamChannel::Dde), QStringList({"_LINE 0,0 1,1\r\r"}));
    EXPECT_EQ(acad->activeDrawing()->modelSpace().count(), 1);
}

TEST_F(SendCommands, CommandActiveIsReadFromTheDocument)
{
    startAcad();
    attachAs(CadKind::Acad);
    EXPECT_EQ(vkIsCommandActive(), 0);
    // One look sees the command active. The fault after it makes the state unreadable, which is -1
    // and not 0, so that silence is not taken for an idle CAD.
    acad->documentObject(acad->activeDrawing())->keepCommandActiveFor(1);
    EXPECT_EQ(vkIsCommandActive(), 1);
    seam.faults().raise("Document", "GetVariable");
    EXPECT_EQ(vkIsCommandActive(), -1);

    acad.reset();
    vkCadKind = CadKind::None;
    startUstn();
    attachAs(CadKind::Ustn);
    EXPECT_EQ(vkIsCommandActive(), vkNotSupported);
}

TEST_F(SendCommands, ACadBusyForEverFailsTheCallAtTheMessageFiltersTimeLimit)
{
    startAcad();
    attachAs(CadKind::Acad);
    seam.faults().retryLater("Document", "SendCommand", -1);

    EXPECT_EQ(vkSendCommand("_REGEN\r"), vkFailed);

    // Retries of a busy call sleep on the seam's clock, not on the fixture clock the other tests
    // add up.
    std::chrono::milliseconds waited{0};
    for (const auto sleep : seam.clock().sleeps())
        waited += sleep;
    EXPECT_GE(waited, platform::BusyCallRetry::kDefaultTimeLimit);
    EXPECT_LT(waited, platform::BusyCallRetry::kDefaultTimeLimit + std::chrono::milliseconds(200));
}
