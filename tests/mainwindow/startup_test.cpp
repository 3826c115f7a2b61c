// Start-up and shutdown of the main window against the embedded CAD: with the sample
// configuration, and stopped at every step that can stop it, after which the shutdown still
// runs cleanly.

#include "tests/mainwindow/mainwindowfixture.h"

#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "common/appinifile.h"
#include "common/valedit.h"
#include "mainwindow/cfgf.h"
#include "mainwindow/configoptions.h"
#include "platform/profilefile.h"
#include "tests/cadbridge/windowscript.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTest>

// Takes the main window through creation, FormShow and closing beside an embedded AutoCAD, and
// checks what each stage leaves in the program state, the bridge's globals and the ini files. The
// fixture's constructor starts the CAD and puts the linetype library in its support folder, so a
// test begins from a start that can succeed. Ini keys and dialog answers are set before the call
// that uses them. The closing is checked in one place, FormClose first and shutDown after it, and
// the aborted starts reuse it after taking away one thing the start depends on.
class StartupTest : public MainWindowTest
{
protected:
    StartupTest()
    {
        startAcad();
        acad->setSupportPath(supportFolder());
        // QFile::copy does not create folders, so the support folder has to exist before the
        // library is copied into it.
        QDir().mkpath(supportFolder());
        // The library the sample needs is where the CAD looks, so the start asks nothing.
        QFile::copy(configsFolder() + "MZ500/AutoCAD/shx/mz500.lin", supportFolder() + "/mz500.lin");
    }
    QString supportFolder() const { return sandbox.root() + "/acad/support"; }
    // Every shutdown leaves the CAD link released and the history gone.
    void expectShutDown(TVelmarFrm& frm)
    {
        EXPECT_TRUE(frm.FormClose());
        EXPECT_TRUE(frm.shutDown());
        EXPECT_EQ(frm.ElementHistory(), nullptr);
        // The link flag and vkFrm are globals of the bridge that outlive the window, so the
        // shutdown itself has to reset them.
        EXPECT_FALSE(vkLinkOpen);
        EXPECT_FALSE(vkFrm);
    }
};

TEST_F(StartupTest, StartsWithTheSampleConfigurationAndClosesWithoutAQuestion)
{
    // The second argument is the configuration the test's chooser picks, and chooserCalls counts
    // how often the start asked it.
    TVelmarFrm& frm = makeWindow({"/cad:12"}, "Mapa zasadnicza 500.cfg");
    frm.FormShow();
    EXPECT_FALSE(frm.program().StartupAborted);
    EXPECT_EQ(chooserCalls, 1);
    EXPECT_EQ(vkCadKind, CadKind::Acad);
    EXPECT_EQ(frm.program().ConfigName, "Mapa zasadnicza 500.cfg");
    EXPECT_EQ(frm.program().ConfigsFolder, configsFolder());
    EXPECT_TRUE(frm.configurationFiles().ConfigurationLoaded());
    EXPECT_EQ(frm.CBe1->count(), 10);
    EXPECT_EQ(frm.CBe1->itemText(0), "Osnowa geodezyjna");
    ASSERT_NE(frm.ElementHistory(), nullptr);
    EXPECT_EQ(frm.definitionTable().state().SelectionPath[0], 2);
    EXPECT_EQ(frm.configurationFiles().CadResourceFolder, configsFolder() + "MZ500/AutoCAD/");
    EXPECT_EQ(vkLinetypeFile, "mz500.lin");
    EXPECT_FALSE(vkLinkOpen) << "the link opened by the detection is closed again";
    EXPECT_TRUE(dialogs.asked().empty());

    // The start has already run through the direct FormShow call; the window is sized and shown
    // here for the pictures.
    frm.resize(420, 560);
    frm.show();
    QCoreApplication::processEvents();
    savePicture(frm, "main-window-started");
    frm.PageControl1->setCurrentWidget(frm.TabSheetOpcje);
    savePicture(frm, "main-window-configuration");

    // Changes a program setting rather than the configuration: the closing must store it as "0" in
    // the program's ini without a save question.
    frm.CheckBoxHideUndefinedDefs->setChecked(false);
    expectShutDown(frm);
    EXPECT_TRUE(dialogs.asked().empty());
    // The fallback is the opposite of the expected value, so a key that was never written fails
    // the check.
    EXPECT_TRUE(AppIniReadBool("STARTUP", "showcfgdialog", false));
    // Canonical paths make a trailing slash or a symbolic link irrelevant. A path that does not
    // exist would give an empty string, which cannot match the existing folder.
    EXPECT_EQ(QFileInfo(AppIniReadString("STARTUP", "configspath2", "")).canonicalFilePath(),
              QFileInfo(configsFolder()).canonicalFilePath());
    EXPECT_EQ(AppIniReadString("TCheckBox", "CheckBoxHideUndefinedDefs", ""), "0");
}

TEST_F(StartupTest, WithoutTheChooserTheDefaultConfigurationIsLoaded)
{
    // The key has to be in the ini before the start reads it. The chooser is given another name,
    // so a configuration taken from it would show up in ConfigName.
    AppIniWriteBool("STARTUP", "showcfgdialog", false);
    TVelmarFrm& frm = makeWindow({"/cad:12"}, "nigdy.cfg");
    frm.FormShow();
    EXPECT_EQ(chooserCalls, 0);
    EXPECT_EQ(frm.program().ConfigName, "Mapa zasadnicza 500.cfg");
    EXPECT_TRUE(frm.configurationFiles().ConfigurationLoaded());
    expectShutDown(frm);
    EXPECT_FALSE(AppIniReadBool("STARTUP", "showcfgdialog", true));
}

// A start stopped at any step closes the program without asking and frees only what exists.
enum class Stop { ConfigsFolderMissing, NoCad, ChooserCancelled, ChosenFileVanished };

// Adds only the parameter. The inherited constructor still runs for each stop, so the CAD is up
// and the library copied before the test body takes something away.
class AbortedStartupTest : public StartupTest, public ::testing::WithParamInterface<Stop>
{
};

TEST_P(AbortedStartupTest, ShutsDownCleanly)
{
    const Stop stop = GetParam();
    if (stop == Stop::ConfigsFolderMissing) {
        // The folder goes before the window is made, and mrOk is queued for the message that
        // reports it missing.
        QDir(configsFolder()).removeRecursively();
        dialogs.answerMessage(mrOk);
    }
    if (stop == Stop::NoCad)
        acad.reset();
    TVelmarFrm& frm =
        makeWindow({"/cad:12"}, stop == Stop::ChooserCancelled ? QString() : "Mapa zasadnicza 500.cfg");
    // The real chooser, in which the user picks the sample while it is being deleted: told
    // so, the user gives up.
    WindowScript script;
    if (stop == Stop::ChosenFileVanished) {
        // Replaces the test's chooser with the real dialog; this needs the window to exist and
        // must happen before FormShow opens the chooser.
        window->setChooser([](ProgramState& program, const QString& loaded) {
            return ChooseConfiguration(program, loaded, nullptr);
        });
        // The order matters: the sample is selected while its file still exists, then the file is
        // deleted, and mrOk is queued before the Button1 click that raises the message. The
        // chooser stays open after that, and Button2 ends it.
        script.expect("CfgF", [this](QDialog& chooser) {
            static_cast<TCfgF&>(chooser).selectConfiguration("Mapa zasadnicza 500");
            QFile::remove(samplePath());
            dialogs.answerMessage(mrOk);
            QTest::mouseClick(static_cast<TCfgF&>(chooser).Button1, Qt::LeftButton);
            QTest::mouseClick(static_cast<TCfgF&>(chooser).Button2, Qt::LeftButton);
        });
    }
    frm.FormShow();
    EXPECT_TRUE(script.problems().isEmpty()) << script.problems().join('\n').toStdString();
    if (stop == Stop::ChosenFileVanished) {
        EXPECT_EQ(dialogs.last<MessageRequest>()->text,
                  "Nie można wczytać konfiguracji Mapa zasadnicza 500: nie ma takiego pliku ani "
                  "folderu.");
    }
    EXPECT_TRUE(frm.program().StartupAborted);
    EXPECT_TRUE(frm.program().ConfigName.isEmpty());
    if (stop == Stop::ConfigsFolderMissing) {
        EXPECT_EQ(dialogs.last<MessageRequest>()->text,
                  "Nie znaleziono folderu z konfiguracjami. Zainstaluj ponownie program Velmar.");
    }
    // The history exists only when the start got as far as the chooser; a missing folder or CAD
    // stops it earlier.
    EXPECT_EQ(frm.ElementHistory() != nullptr, stop == Stop::ChooserCancelled || stop == Stop::ChosenFileVanished);

    // The closing asks nothing, not even the confirmation, and writes the start-up keys.
    const size_t asked = dialogs.asked().size();
    frm.CheckBoxCloseQuery->setChecked(true);
    EXPECT_TRUE(frm.FormCloseQuery());
    expectShutDown(frm);
    EXPECT_EQ(dialogs.asked().size(), asked);
    // Only the key's presence is tested. Reading it with a fallback could not tell a missing key
    // from a stored value.
    EXPECT_TRUE(platform::ProfileFile(GetAppIniFileName()).valueExists("STARTUP", "showcfgdialog"));
}

INSTANTIATE_TEST_SUITE_P(EveryStep, AbortedStartupTest,
                         ::testing::Values(Stop::ConfigsFolderMissing, Stop::NoCad,
                                           Stop::ChooserCancelled, Stop::ChosenFileVanished));

TEST_F(StartupTest, CancellingTheSaveQuestionKeepsTheProgramOpen)
{
    TVelmarFrm& frm = makeWindow({"/cad:12"}, "Mapa zasadnicza 500.cfg");
    frm.FormShow();
    // The sample file holds 500, so this edit leaves the configuration with an unsaved change and
    // the closing has to ask.
    frm.options()->ValEditDefScale->setText("1000");
    dialogs.answerMessage(mrCancel);
    EXPECT_FALSE(frm.FormClose());
    // After the cancelled FormClose the shutdown refuses as well, and the history must survive
    // because the program goes on running.
    EXPECT_FALSE(frm.shutDown());
    ASSERT_NE(frm.ElementHistory(), nullptr);
    // The cancelled closing has not written the new scale to the sample, while the start-up keys
    // are in the program's ini all the same.
    EXPECT_EQ(platform::ProfileFile(samplePath()).readString("TEdit", "ValEditDefScale", ""), "500");
    EXPECT_TRUE(platform::ProfileFile(GetAppIniFileName()).valueExists("STARTUP", "configspath2"));
    // The change is still unsaved, so the second closing asks again; mrNo lets it finish.
    dialogs.answerMessage(mrNo);
    expectShutDown(frm);
}

// Without the add-ons their submenu offers the parcel download alone; the window fits the
// screen it opens on, and opens again where it was left.
TEST_F(StartupTest, TheWindowFitsTheScreenAndComesBackWhereItWas)
{
    TVelmarFrm& frm = makeWindow({"/cad:12"}, "Mapa zasadnicza 500.cfg");
    frm.FormShow();
    QMenu* addOns = frm.findChild<QMenu*>("Dodatki1");
    ASSERT_NE(addOns, nullptr);
    ASSERT_EQ(addOns->actions().size(), 1);
    EXPECT_EQ(addOns->actions()[0]->objectName(), "PobierzdziakizGeoportalu1");
    EXPECT_TRUE(addOns->menuAction()->isVisible());

    frm.show();
    QCoreApplication::processEvents();
    const QRect screen = frm.screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(frm.frameGeometry())) << "on " << screen.height() << " pixels";

    // A separate ini in the sandbox keeps this round trip apart from the program's own settings.
    platform::ProfileFile settings(sandbox.root() + "/view.ini");
    frm.move(screen.left() + 40, screen.top() + 30);
    // Three times the screen's height is saved on purpose: loading must bring the window back
    // within the screen.
    frm.resize(frm.width(), screen.height() * 3);
    frm.SaveViewSettings(settings);
    // Moves the window away first, so an x of left + 40 afterwards can only come from the saved
    // settings.
    frm.move(screen.topLeft());
    frm.LoadViewSettings(settings);
    EXPECT_TRUE(screen.contains(frm.frameGeometry()));
    EXPECT_EQ(frm.x(), screen.left() + 40);
    expectShutDown(frm);
}
