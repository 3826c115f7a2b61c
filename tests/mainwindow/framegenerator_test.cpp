// "Generator ramek" of the main window: the choice of a template of the configuration, then
// the frame generator opened on it with the drawing's folder and the default scale.

#include "tests/mainwindow/mainwindowfixture.h"

#include "common/ovgrid.h"
#include "mainwindow/seltextfrm.h"
#include "tests/cadbridge/windowscript.h"
#include "tests/support/picture.h"
#include "tools/frames/tolvmainfrm.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QMenu>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QLabel>
#include <QRadioButton>

namespace {

// Runs the menu item from the main window through two modal windows in turn: the template list,
// then the frame generator opened on the chosen template. The constructor starts AutoCAD first, so
// that the window made in the test finds it running. Handlers registered with WindowScript check
// each window and click a button to close it, all within the one trigger() call.
class FrameGeneratorMenuTest : public MainWindowTest
{
protected:
    FrameGeneratorMenuTest()
    {
        startAcadSeeingSampleLineTypes();
    }
};

TEST_F(FrameGeneratorMenuTest, OpensOnTheChosenTemplateOfTheConfiguration)
{
    TVelmarFrm& frm = startedBesideRunningAcad();

    WindowScript script;
    // Registered ahead of trigger(), which does not return until the windows it opens are closed.
    script.expect("SelTextFrm", [](QDialog& window) {
        auto& choice = static_cast<TSelTextFrm&>(window);
        EXPECT_EQ(choice.windowTitle(), "Tworzenie projektu ramki");
        EXPECT_EQ(choice.Label1->text(), "Wybierz szablon:");
        // One template plus the browsing row; a wrong count stops the handler before item() could
        // return null.
        ASSERT_EQ(choice.ListBox1->count(), 2);
        EXPECT_EQ(choice.ListBox1->item(0)->text(), "Arkusz 1-500");
        EXPECT_EQ(choice.ListBox1->item(1)->text(), "Przeglądaj...");
        // The first row is already current, so BitBtn1 takes that template without a selection
        // being made here.
        EXPECT_EQ(choice.ListBox1->currentRow(), 0);
        savePicture(choice, "ramki_wybor_szablonu");
        clickButton(choice, "BitBtn1");
    });
    bool opened = false;
    script.expect("TolvMainFrm", [&opened](QDialog& window) {
        opened = true;
        auto& frames = static_cast<TTolvMainFrm&>(window);
        EXPECT_EQ(frames.OvGridFixTxt->gridModel().cell(0, 1), "MAPA ZASADNICZA") << "the template was read";
        EXPECT_EQ(frames.ComboBoxScale->currentText(), "500") << "the main window's default scale";
        EXPECT_FALSE(frames.RadioButtonMultiFiles->isChecked());
        savePicture(frames, "ramki_okno");
        clickButton(frames, "BitBtn2");
    });
    QAction* item = frm.findChild<QAction*>("Tolv1");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), "Generator ramek");
    EXPECT_TRUE(item->isEnabled());
    QMenu* tools = frm.findChild<QMenu*>("Narzdzia1");
    ASSERT_NE(tools, nullptr);
    // popup() returns at once, unlike exec(), so events are processed to let the menu appear
    // before its picture is taken.
    tools->popup(frm.mapToGlobal(QPoint(0, 0)));
    QCoreApplication::processEvents();
    savePicture(*tools, "menu_narzedzia_generator_ramek");
    tools->hide();
    item->trigger();
    // Shows that the second handler really ran; without it the checks inside could be skipped
    // unnoticed.
    EXPECT_TRUE(opened);
    EXPECT_TRUE(script.problems().isEmpty()) << script.problems().join('\n').toStdString();
    EXPECT_FALSE(frm.isMinimized()) << "the main window comes back";
    // The answer has to be waiting before FormClose() asks its question.
    dialogs.answerMessage(mrNo);
    EXPECT_TRUE(frm.FormClose());
}

} // namespace
