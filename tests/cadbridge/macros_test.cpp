/*
 * Runs BASIC macros in MicroStation and checks the file written, the MACRO key-in, the result code
 * and the files left afterwards. To wait for a macro, the bridge adds lines that write a marker
 * file. Where the text does not end in End Sub it runs a second macro, wait.bas, and waits for
 * that one's answer. In these tests 2 means the marker came, 1 that the macro was sent without
 * one, and 0 that it was not sent or did not finish.
 */
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/commands/macros.h"
#include "cadbridge/windows/vkfrm.h"
#include "common/files.h"
#include "tests/cadbridge/cadfixture.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>

using platform::SeamChannel;

class RunMacros : public CadBridgeTest
{
protected:
    void attachV8()
    {
        startUstn(cadhost::UstnIdentity::v8());
        attachAs(CadKind::Ustn);
        // Version 10 is the border: below it the bridge runs BASIC, from it on it does not. A
        // failed ASSERT here leaves only this helper, not the test that called it.
        ASSERT_LT(vkCadVersion, 10.0f);
        seam.transcript().clear();
    }
    QStringList macroLines(std::size_t index) const
    {
        // Blank lines are dropped, so a test that needs exact line positions has to split the text
        // itself.
        return ustn->macros().at(index).text.split("\r\n", Qt::SkipEmptyParts);
    }
    // The name is fixed and the folder is read at each call, so the path follows a changed
    // VELMAR_TEMP_DIR.
    QString bas() const { return GetTempDir() + "ovustnc.bas"; }
};

TEST_F(RunMacros, AMacroEndingInEndSubPrintsTheCompletionMarkerThatIsWaitedFor)
{
    attachV8();
    const QString answer = GetTempDir() + "answer.tmp";

    // The lower-case "end sub" is deliberate: the ending has to be recognised whatever its case.
    const int result = vkRunMacroLines({"Sub main", "Open \"" + answer + "\" For Output As #1",
                                        "Print #1,42", "Close #1", "end sub"});

    EXPECT_EQ(result, 2);
    EXPECT_EQ(commands(), QStringList({"MACRO \"" + bas() + '"'}));
    ASSERT_EQ(ustn->macros().size(), 1u);
    const QStringList lines = ustn->macros()[0].text.split("\r\n");
    // Five lines went in, at 0 to 4. The marker's Open, Print and Close and a new End Sub take 5
    // to 8, which makes at least nine.
    ASSERT_GE(lines.size(), 9);
    EXPECT_EQ(lines[4], "") << "the last line gives way to a blank one";
    EXPECT_TRUE(lines[5].startsWith("Open \"" + GetTempDir()));
    // The marker uses file number 9, so it does not clash with the macro's own #1.
    EXPECT_TRUE(lines[5].endsWith("\" For Output As #9"));
    EXPECT_EQ(lines.mid(6, 3), QStringList({"Print #9,123", "Close #9", "End Sub"}));
    EXPECT_EQ(Sandbox::readFile(answer).trimmed(), "42");
    EXPECT_FALSE(QFile::exists(bas())) << "a waited macro's file goes";
    // Skips the six characters of Open, blank and quote, then reads up to the closing quote, which
    // gives the marker's path.
    const QString marker = lines[5].mid(6).section('"', 0, 0);
    EXPECT_FALSE(QFile::exists(marker));
}

TEST_F(RunMacros, AMacroWithoutEndSubRunsAndThenTheBridgeWaitsUntilMicroStationIsIdle)
{
    // The CAD refuses what this test sends it on purpose.
    expectCadError("Sub main bez End Sub");
    attachV8();

    // The last line is "End If", so there is no End Sub to put a marker before, and the result is
    // 1 although the CAD refuses the macro.
    EXPECT_EQ(vkRunMacroLines({"Sub main", "If 1 Then", "End If"}), 1);

    EXPECT_EQ(commands(),
              QStringList({"MACRO \"" + bas() + '"', "MACRO \"" + GetTempDir() + "wait.bas\""}));
    EXPECT_EQ(macroLines(0), QStringList({"Sub main", "If 1 Then", "End If"})) << "no marker";
    EXPECT_EQ(ustn->macros()[0].error, "Sub main bez End Sub") << "the CAD refuses the torso";
    EXPECT_EQ(macroLines(1).size(), 5);
    EXPECT_EQ(Sandbox::readFile(GetTempDir() + "wait.bas.tmp").trimmed(), "123")
        << "the idle answer stays until the next wait";
    EXPECT_FALSE(QFile::exists(GetTempDir() + "wait.bas"));
}

TEST_F(RunMacros, AMacroThatDoesNotFinishInTimeIsMadeHarmless)
{
    // The CAD refuses what this test sends it on purpose.
    expectCadError("Przekroczono limit kroków makra");
    attachV8();
    const QString bab = GetTempDir() + "ovustnc.bab";
    // A compiled macro is put in place beforehand, so that the test can see it being overwritten
    // after the timeout.
    SaveTextToFile("compiled", bab);
    ustn->setMacroLimits({10'000, 10'000, {}}); // the loop below stops there, without its marker

    // The result is 0 although the macro was sent: what counts here is that its marker did not
    // come in time.
    EXPECT_EQ(vkRunMacroText({"Sub main", "Do", "Loop", "End Sub"}, true, "", 2, 1, ""), 0);

    EXPECT_EQ(Sandbox::readFile(bab), " \r\n") << "the compiled macro cannot run again";
    EXPECT_EQ(ustn->macros().size(), 1u) << "it was sent";
}

TEST_F(RunMacros, MicroStationConnectRunsNoBasicAndNoFileIsWritten)
{
    startUstn();
    attachAs(CadKind::Ustn);
    ASSERT_GE(vkCadVersion, 10.0f);
    seam.transcript().clear();

    // The three ways in, lines, text and the idle wait, have to stop before a file is written or a
    // key-in sent.
    EXPECT_EQ(vkRunMacroLines({"Sub main", "End Sub"}), 0);
    EXPECT_EQ(vkRunMacroText({"Sub main", "End If"}, false, "", 0, 0, ""), 0);
    EXPECT_EQ(vkWaitUntilIdle(), 0);

    EXPECT_TRUE(commands().isEmpty());
    EXPECT_TRUE(temporaryFiles().isEmpty());
}

TEST_F(RunMacros, AMacroSentWithoutWaitingLeavesItsFileForTheCad)
{
    attachV8();
    vkFrm->Macro->clear();
    vkFrm->Macro->appendPlainText("Sub main");
    vkFrm->Macro->appendPlainText("End Sub");

    EXPECT_EQ(vkFrm->RunMacroNoWait(), 1);

    EXPECT_EQ(ustn->macros().size(), 1u);
    EXPECT_EQ(macroLines(0), QStringList({"Sub main", "End Sub"})) << "no marker without waiting";
    // Without a wait the bridge does not learn when the CAD has read the file, so it must not
    // delete it.
    EXPECT_TRUE(QFile::exists(bas()));
}

TEST_F(RunMacros, TheMacroKeyinQuotesItsPathAndRefusesOneItCannotCarry)
{
    struct Case
    {
        const char* folder;
        bool sent;
    };
    // The key-in puts the path in quotes, which takes care of blanks. A quote in the path would
    // end it early and a semicolon would start another key-in, so those two are not sent.
    for (const Case& c : {Case{"/with blanks", true}, Case{"/with \"quote\"", false},
                          Case{"/with;semicolon", false}}) {
        SCOPED_TRACE(c.folder);
        const QString folder = sandbox.root() + QString::fromUtf8(c.folder);
        ASSERT_TRUE(QDir().mkpath(folder));
        qputenv("VELMAR_TEMP_DIR", QFile::encodeName(folder));
        attachV8();

        EXPECT_EQ(vkRunMacroText({"Sub main", "End Sub"}, false, "", 0, 0, ""), c.sent ? 1 : 0);

        EXPECT_EQ(commands(), c.sent ? QStringList({"MACRO \"" + bas() + '"'}) : QStringList());
        if (c.sent) {
            ASSERT_EQ(ustn->macros().size(), 1u);
            EXPECT_EQ(ustn->macros()[0].path, bas()) << "the CAD found the file";
        }
        // Forgets the CAD so that the next folder starts with a new one and an empty macro list.
        vkCadKind = CadKind::None;
        ustn.reset();
    }
}
