/*
 * Checks how the bridge finds, attaches and configures TurboCAD, DesignCAD and CorelDRAW. Some
 * tests attach a given program, others only start it and leave vkEnsureInitialized() to find it,
 * by detection or through the choice window. Where a window matters, the real Qt windows replace
 * the recording ones for a while, and a WindowScript set up beforehand answers them when they
 * open. Bridge globals, registry values and the window list outlive a single round of a loop, so
 * each round sets up or clears what it depends on and ends with forgetCad().
 */
#include "cadbridge/attach/cadattachment.h"
#include "cadbridge/attach/cadversion.h"
#include "cadbridge/attach/cadwindow.h"
#include "cadbridge/state/bridgesettings.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/operationframe.h"
#include "cadbridge/windows/qtbridgewindows.h"
#include "common/registry.h"
#include "platform/windowlist.h"
#include "tests/cadbridge/programkindsfixture.h"
#include "tests/cadbridge/windowscript.h"

#include <QCheckBox>
#include <QListWidget>
#include <QTabWidget>

using ProgramAttachment = ProgramKindsTest;

namespace {

// The programs keep their own values in subkeys of this one, such as TCAD and DCAD.
const QString kProgramSettingsKey = QStringLiteral("SOFTWARE\\Ovra\\Vekto");

} // namespace

TEST_F(ProgramAttachment, EachProgramIsAttachedWithTheObjectsOfItsKind)
{
    struct Case
    {
        Program program;
        int subVersion;
        bool olderModel;
        float version;
    };
    // The two DesignCAD editions are told apart in different ways: Express by its sub-version, 3D
    // MAX by the older-model flag with no sub-version at all.
    const Case cases[] = {
        {Program::TurboCad, CadSubVersion::None, false, 21.0f},
        {Program::DesignCadExpress, CadSubVersion::DesignCadNewModel, false, 16.0f},
        {Program::DesignCadMax, CadSubVersion::None, true, 16.0f},
        {Program::CorelDraw, CadSubVersion::None, false, -100.0f},
        {Program::CorelDraw12, CadSubVersion::None, false, -100.0f},
    };
    for (const Case& c : cases) {
        PROGRAM_TRACE(c.program);
        // A global flag: the MAX case turns it on, and the CorelDRAW case after it expects it off,
        // so each round starts from false.
        vkDcadOldObjectModel = false;
        attach(c.program);

        EXPECT_EQ(vkCadKind, programKind(c.program));
        EXPECT_EQ(vkCadSubVersion, c.subVersion);
        EXPECT_EQ(vkDcadOldObjectModel, c.olderModel);
        EXPECT_EQ(vkCadName, vkCadKindName(programKind(c.program)));
        // DesignCAD has two object models to try. If the first does not answer, that must not
        // bring up the "not running" window while the second may still succeed.
        EXPECT_EQ(windows.notRunningShown, 0) << "the first DesignCAD attempt is quiet";
        EXPECT_FLOAT_EQ(vkGetCadVersion(), c.version);
        EXPECT_FLOAT_EQ(vkCadVersion, c.version);
        {
            // The objects are filled in only while an operation holds the link. The inner block
            // ends it, so the checks after the block see them released.
            const CadOperation operation;
            EXPECT_TRUE(vkConnected);
            EXPECT_TRUE(vkDocument.isObject());
            // Which objects exist depends on the kind: an active view for TurboCAD alone, a model
            // space for DesignCAD alone.
            EXPECT_EQ(vkActiveView.isObject(), c.program == Program::TurboCad);
            EXPECT_EQ(vkModelSpace.isObject(), programKind(c.program) == CadKind::DesignCad);
        }
        EXPECT_TRUE(vkApp.isEmpty()) << "the link is closed and its objects let go";
        if (programKind(c.program) != CadKind::CorelDraw) // Corel's is only fetched anew
            EXPECT_TRUE(vkDocument.isEmpty());
        EXPECT_TRUE(vkActiveView.isEmpty());
        EXPECT_TRUE(vkModelSpace.isEmpty());
        forgetCad();
    }
}

TEST_F(ProgramAttachment, ThoseNotRunningAreNotFound)
{
    struct Case
    {
        Program running;
        int kind;
    };
    // DesignCAD 3D MAX does not answer as the Express edition, nor CorelDRAW without its window.
    for (const Case& c : {Case{Program::DesignCadMax, CadKind::TurboCad},
                          Case{Program::TurboCad, CadKind::CorelDraw},
                          Case{Program::CorelDraw, CadKind::DesignCad}}) {
        PROGRAM_TRACE(c.running);
        start(c.running);
        // One program runs while another kind is asked for, so the attempt must fail and say so
        // once, and not settle for the program it can find.
        attachAs(c.kind);
        EXPECT_FALSE(vkConnected);
        EXPECT_EQ(windows.notRunningShown, 1);
        // The counter adds up over the rounds; without the reset the second one would see 2
        // instead of 1.
        windows.notRunningShown = 0;
        forgetCad();
    }
}

TEST_F(ProgramAttachment, TheCadWindowIsBroughtToTheFront)
{
    for (const Program program : allPrograms()) {
        PROGRAM_TRACE(program);
        attach(program);
        platform::WindowList& list = platform::WindowList::instance();
        // A second window takes the foreground, and the CAD's own is hidden. The assertion below
        // makes sure of this start, since otherwise the test could pass without the call doing
        // anything.
        const platform::WindowHandle other = list.add("Notepad", "Bez tytułu - Notatnik");
        list.setVisible(cad().windowHandle(), false);
        ASSERT_NE(list.foreground(), cad().windowHandle());

        vkActivateCadWindow();

        EXPECT_EQ(list.foreground(), cad().windowHandle());
        EXPECT_TRUE(list.find(cad().windowHandle())->visible) << "a hidden window is shown";
        // The window list is a single shared instance, so this window would still be there for the
        // next program.
        list.remove(other);
        forgetCad();
    }
}

TEST_F(ProgramAttachment, DetectionFindsEachOfThemInThePreferredOrder)
{
    for (const Program program : allPrograms()) {
        PROGRAM_TRACE(program);
        // Started but not attached: the kind is still None, and vkEnsureInitialized() has to find
        // the program by itself.
        start(program);
        ASSERT_EQ(vkCadKind, CadKind::None);
        QtBridgeWindows realWindows;
        // The Qt windows take over only for this scope. The object is declared before it, so it is
        // still alive when the previous windows are put back.
        const ScopedBridgeWindows scoped(realWindows);
        WindowScript script;
        script.expect(QStringLiteral("VektodetectFrm"), {});

        vkEnsureInitialized();

        EXPECT_EQ(vkCadKind, programKind(program));
        EXPECT_FALSE(vkUseAutoSettings) << "the detected configuration stays";
        // 3D MAX counts as None here although it is DesignCAD too; its difference lies in the
        // object-model flag, not in the sub-version.
        EXPECT_EQ(vkCadSubVersion, program == Program::DesignCadExpress
                                       ? CadSubVersion::DesignCadNewModel
                                       : CadSubVersion::None);
        EXPECT_TRUE(script.problems().isEmpty()) << script.problems().join('\n').toStdString();
        forgetCad();
    }
}

TEST_F(ProgramAttachment, TheChoiceWindowOffersThemAndTheChosenOneIsAttached)
{
    // With automatic detection switched off the choice window comes up instead. Written once, as
    // the value has to hold for every round.
    RegWriteString(HKEY_CURRENT_USER, kProgramSettingsKey, "vkAutoDetectPlatform", "0");
    // The list offers kinds, not editions: DesignCAD and Corel DRAW have one row each, so one
    // program per kind is enough.
    for (const Program program :
         {Program::TurboCad, Program::DesignCadExpress, Program::CorelDraw}) {
        PROGRAM_TRACE(program);
        start(program);
        QtBridgeWindows realWindows;
        const ScopedBridgeWindows scoped(realWindows);
        WindowScript script;
        QStringList offered;
        const QString title = vkCadKindTitle(programKind(program));
        // Runs later, while vkEnsureInitialized() has the window open. It captures by reference,
        // so the list and the title must stay alive until that call returns; the rows collected
        // are compared afterwards.
        script.expect(QStringLiteral("VektoselectFrm"), [&](QDialog& window) {
            auto* list = window.findChild<QListWidget*>(QStringLiteral("ListBox1"));
            for (int row = 0; row < list->count(); ++row)
                offered << list->item(row)->text();
            list->findItems(title, Qt::MatchExactly).front()->setSelected(true);
            clickButton(window, "BitBtn1");
        });

        vkEnsureInitialized();

        // The same eight rows in the same order whichever program is running, so the list does not
        // depend on what was found.
        EXPECT_EQ(offered, QStringList({"MicroStation V8/XM", "MicroStation 95/V7/SE/J",
                                        "IntelliCAD", "AutoCAD/BricsCAD", "AutoCAD R14",
                                        "DesignCAD", "TurboCAD", "Corel DRAW"}));
        EXPECT_EQ(vkCadKind, programKind(program));
        EXPECT_TRUE(vkConnected);
        EXPECT_TRUE(script.problems().isEmpty()) << script.problems().join('\n').toStdString();
        forgetCad();
    }
}

TEST_F(ProgramAttachment, TheirSettingsSheetsAreShownAndWritten)
{
    struct Case
    {
        Program program;
        const char* sheet;
        QStringList checkBoxes; // ticked on the sheet
        QString key;            // where their values are written
        QStringList values;     // one for each box
    };
    const Case cases[] = {
        {Program::TurboCad, "TabSheetTCAD", {"CheckBoxTCADvkLock"}, "TCAD", {"vklock"}},
        {Program::DesignCadExpress,
         "TabSheetDCAD",
         {"CheckBoxDCADvkLock", "CheckBoxDCADEx17DisableMacros"},
         "DCAD",
         {"vklock", "vkDcadEx17DisableMacros"}},
        // The sheet is TurboCAD's too: Corel's own key is not written.
        {Program::CorelDraw, "TabSheetTCAD", {"CheckBoxTCADvkLock"}, "TCAD", {"vklock"}},
    };
    for (const Case& c : cases) {
        PROGRAM_TRACE(c.program);
        // Each box is clicked, which reverses it, so it has to start unticked. The TurboCAD case
        // leaves vklock at 1 under TCAD, and the CorelDRAW case uses that key again: without the
        // reset its click would write 0.
        for (const QString& key : {"TCAD", "DCAD", "CORD"})
            for (const QString& value : {"vklock", "vkDcadEx17DisableMacros"})
                RegWriteString(HKEY_CURRENT_USER, kProgramSettingsKey + '\\' + key, value, "0");
        attach(c.program);
        QtBridgeWindows realWindows;
        const ScopedBridgeWindows scoped(realWindows);
        WindowScript script;
        QStringList sheets;
        QString active;
        // The sheets are noted while the dialog is open, because its widgets may be gone once
        // vkShowSettingsDialog() returns. Only the boxes of this case are clicked before the
        // dialog is confirmed.
        script.expect(QStringLiteral("VektocplFrm"), [&](QDialog& dialog) {
            auto* pages = dialog.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
            for (int i = 0; i < pages->count(); ++i)
                sheets << pages->widget(i)->objectName();
            active = pages->currentWidget()->objectName();
            for (const QString& box : c.checkBoxes)
                dialog.findChild<QCheckBox*>(box)->click();
            clickButton(dialog, "BitBtn1");
        });

        vkShowSettingsDialog(false);

        // Just the general sheet and the one of the attached program are shown, and the program's
        // own is in front.
        EXPECT_EQ(sheets, QStringList({"TabSheetMain", c.sheet}));
        EXPECT_EQ(active, c.sheet);
        for (const QString& value : c.values)
            EXPECT_EQ(RegReadString(HKEY_CURRENT_USER, kProgramSettingsKey + '\\' + c.key, value),
                      "1")
                << value.toStdString();
        // Checked in every case but aimed at CorelDRAW: its tick goes to TCAD, and the 0 written
        // above must still stand under CORD.
        EXPECT_EQ(RegReadString(HKEY_CURRENT_USER, kProgramSettingsKey + "\\CORD", "vklock"), "0");
        ASSERT_NE(dialogs.last<InfoBoxRequest>(), nullptr)
            << "the change counts from the next start";
        EXPECT_TRUE(script.problems().isEmpty()) << script.problems().join('\n').toStdString();
        forgetCad();
    }
}
