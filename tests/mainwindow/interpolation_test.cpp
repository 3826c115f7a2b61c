// The toolbar "Pomocnik interpolacji ręcznej" of the main window: the settings shown modally
// before the tool, or the tool run with the settings as they are.

#include "tests/mainwindow/mainwindowfixture.h"

#include "tests/cadbridge/windowscript.h"
#include "tests/support/picture.h"
#include "tools/interpolation/interpolatsetupfrm.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

namespace {

class InterpolationToolbarTest : public MainWindowTest
{
};

TEST_F(InterpolationToolbarTest, TheSettingsComeBeforeTheTool)
{
    TVelmarFrm& frm = startedBesideAcad();
    QAction* settings = frm.findChild<QAction*>("ToolbarButton9711");
    QAction* run = frm.findChild<QAction*>("ToolbarButton9712");
    ASSERT_NE(settings, nullptr);
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(settings->text(), "Ustawienia - interpolacja ręczna");

    bool shown = false;
    WindowScript script;
    script.expect("InterpolatSetupFrm", [&](QDialog& window) {
        shown = true;
        auto& setup = static_cast<TInterpolatSetupFrm&>(window);
        EXPECT_EQ(setup.windowTitle(), "Ustawienia pomocnika interpolacji ręcznej");
        EXPECT_FALSE(setup.RadioButtonInterpolatM3->isEnabled()) << "no table is attached";
        EXPECT_TRUE(setup.RadioButtonInterpolatM1->isChecked());
        EXPECT_FALSE(setup.CheckBoxW4->isChecked());
        EXPECT_EQ(setup.EditInterpolatLayer->text(), "_interpolacja");
        savePicture(setup, "interpolacja_ustawienia");
        setup.CheckBoxInterpolatRepeat->setChecked(false);
        clickButton(window, "BitBtn1");
    });
    // With OK the tool asks for the first height at once; the person cancels.
    user.escape();
    settings->trigger();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(script.problems().isEmpty()) << script.problems().join('\n').toStdString();

    // The tool with the settings as they are, without the window.
    user.escape();
    run->trigger();
    EXPECT_FALSE(frm.interpolation().isVisible());
    EXPECT_EQ(user.pending(), 0);

    dialogs.answerMessage(mrNo);
    EXPECT_TRUE(frm.FormClose());
}

} // namespace
