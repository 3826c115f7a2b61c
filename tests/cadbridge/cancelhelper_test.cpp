/*
 * Checks both halves of the cancel helper: the call that starts it as a separate program, and the
 * window that program shows. The two sides talk through files in the temp folder: the window lasts
 * as long as the control file exists, and it writes a stop file to ask for an abort. Most tests
 * keep to one process, with launches recorded and polling moved on by a manual clock where time
 * matters; the last one runs the built program.
 */
#include "cadbridge/commands/cancelhelper.h"
#include "cadbridge/windows/cancelhelperwindow.h"
#include "common/manualclock.h"
#include "platform/processlauncher.h"
#include "tests/support/sandbox.h"

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QTest>

namespace {

// Records a launch instead of making it. A program and its arguments share the same index in the
// two lists, and the answer is true, so the caller goes on as after a successful start.
class HelperLauncher : public platform::ProcessLauncher
{
public:
    bool start(const QString& program, const QStringList& arguments, const QString&) override
    {
        programs << program;
        argumentLists << arguments;
        return true;
    }
    QStringList programs;
    QList<QStringList> argumentLists;
};

class CancelHelper : public ::testing::Test
{
protected:
    void SetUp() override { platform::ProcessLauncher::setInstance(&launcher); }
    // The launcher is a member of the fixture, so the process-wide pointer has to be taken back
    // before the fixture is destroyed, or it would dangle.
    void TearDown() override { platform::ProcessLauncher::setInstance(nullptr); }

    // Puts an executable file where the launch looks for the program. Its content does not matter,
    // as HelperLauncher runs nothing.
    QString installHelper() const
    {
        const QString path = sandbox.writeFile("program/Vekto/CancelActiveCommand", "#!/bin/sh\n");
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }
    QString tempFile(const QString& name) const { return sandbox.tempFolder() + '/' + name; }

    Sandbox sandbox;
    HelperLauncher launcher;
};

} // namespace

TEST_F(CancelHelper, TheProgramGetsItsFourTextsAndTheCloseBoxFlag)
{
    vkStartCancelHelper("Kreślenie tekstu", "Przerwij", "Vekto_op.tmp", "Vekto_end.tmp", true);
    EXPECT_TRUE(launcher.programs.isEmpty()) << "nothing happens without the program";

    const QString helper = installHelper();
    vkStartCancelHelper("Kreślenie tekstu", "Przerwij", "Vekto_op.tmp", "Vekto_end.tmp", true);
    vkStartCancelHelper("Trwa \"kreślenie\" ramek", "Przerwij", "Vekto_op.tmp", "Vekto_br.tmp",
                        false);

    // Without the close box flag the fifth argument is left out, not sent empty: five arguments in
    // the first launch, four in the second.
    ASSERT_EQ(launcher.programs.size(), 2);
    EXPECT_EQ(launcher.programs[0], helper);
    EXPECT_EQ(launcher.argumentLists[0],
              QStringList({"Kreślenie tekstu", "Przerwij", "Vekto_op.tmp", "Vekto_end.tmp", "X"}));
    EXPECT_EQ(launcher.argumentLists[1],
              QStringList({"Trwa \"kreślenie\" ramek", "Przerwij", "Vekto_op.tmp", "Vekto_br.tmp"}))
        << "a quote in a caption does not shift the file names";
}

TEST_F(CancelHelper, TheWindowLastsWhileTheControlFileExists)
{
    ManualClock clock;
    // Declared before the window, so the manual clock is still installed when the window is
    // destroyed.
    const ScopedClock scopedClock(clock);
    sandbox.writeFile("temp/Vekto_op.tmp", ".\r\n");
    TCancelActiveCommandFrm window("Trwa kreślenie ramek", "Przerwij", "Vekto_op.tmp",
                                   "Vekto_br.tmp", false);
    window.show();

    clock.advance(1000);
    EXPECT_TRUE(window.isVisible());
    QFile::remove(tempFile("Vekto_op.tmp"));
    // One poll interval is enough for the window to notice that the control file has gone.
    clock.advance(TCancelActiveCommandFrm::kPollInterval);

    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(QFileInfo::exists(tempFile("Vekto_br.tmp"))) << "ending is not aborting";
}

TEST_F(CancelHelper, TheButtonWritesTheStopFile)
{
    sandbox.writeFile("temp/Velmar_op.tmp", ".\r\n");
    TCancelActiveCommandFrm window("Przetwarzanie mapy", "Przerwij", "Velmar_op.tmp",
                                   "Velmar_end.tmp", false);
    window.show();
    window.close(); // without a close box the window stays
    EXPECT_TRUE(window.isVisible());

    QTest::mouseClick(window.findChild<QPushButton*>("BitBtn1"), Qt::LeftButton);

    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(Sandbox::readFile(tempFile("Velmar_end.tmp")), "-1\r\n");
}

TEST_F(CancelHelper, WithACloseBoxClosingAbortsToo)
{
    sandbox.writeFile("temp/Vekto_op.tmp", ".\r\n");
    TCancelActiveCommandFrm window("Kreślenie tekstu", "Przerwij", "Vekto_op.tmp", "Vekto_end.tmp",
                                   true);
    window.show();

    // With the flag set, close() takes the same way as the button and leaves the same -1 line in
    // the stop file.
    window.close();

    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(Sandbox::readFile(tempFile("Vekto_end.tmp")), "-1\r\n");
}

TEST_F(CancelHelper, TheProgramEndsWhenTheRunHasEnded)
{
    // The built program itself, started as the callers start it, with no control file.
    QProcess helper;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Lets Qt run the program on a machine without a display.
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    helper.setProcessEnvironment(environment);
    helper.start(CANCEL_HELPER_PATH,
                 {"Kreślenie tekstu", "Przerwij", "Vekto_op.tmp", "Vekto_end.tmp", "X"});
    ASSERT_TRUE(helper.waitForFinished(10000));
    EXPECT_EQ(helper.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(helper.exitCode(), 0);

    // Three texts are too few: the program ends with 2, where a run that is already over ends with
    // 0.
    helper.start(CANCEL_HELPER_PATH, {"only", "three", "texts"});
    ASSERT_TRUE(helper.waitForFinished(10000));
    EXPECT_EQ(helper.exitCode(), 2);
}
