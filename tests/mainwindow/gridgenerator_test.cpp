// "Generator siatki krzyży" of the main window: the grid generator opened modally with the
// default scale and the blocks of the AutoCAD drawing, the main window minimised meanwhile; and
// the same window from a definition's "$SIATKA".

#include "tests/mainwindow/mainwindowfixture.h"

#include "cadhost/drawing/drawing.h"
#include "tests/cadbridge/windowscript.h"
#include "tests/support/picture.h"
#include "tools/grids/gensiatkif.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRadioButton>

namespace {

class GridGeneratorMenuTest : public MainWindowTest
{
protected:
    GridGeneratorMenuTest()
    {
        // The configuration's line types where the CAD finds them: no question at start-up.
        startAcadSeeingSampleLineTypes();
    }
};

TEST_F(GridGeneratorMenuTest, OpensWithTheDefaultScaleAndTheDrawingsBlocks)
{
    acad->activeDrawing()->addBlock("KRZYZ");
    TVelmarFrm& frm = startedBesideRunningAcad();

    bool opened = false;
    WindowScript script;
    script.expect("GenSiatkiF", [&](QDialog& window) {
        opened = true;
        auto& grid = static_cast<TGenSiatkiF&>(window);
        EXPECT_EQ(grid.windowTitle(), "Generator siatki ");
        EXPECT_EQ(grid.CBsc->currentText(), "500") << "the main window's default scale";
        EXPECT_EQ(grid.RGoutCells->text(), "Bloki:");
        EXPECT_TRUE(grid.AcBlk->isVisible());
        EXPECT_GE(grid.AcBlk->findText("KRZYZ"), 0);
        EXPECT_TRUE(grid.RGoutCrosses->isChecked());
        EXPECT_FALSE(grid.MenuSelectedRange->isEnabled()) << "the AutoCAD family has no last shape";
        EXPECT_TRUE(frm.isMinimized());
        savePicture(grid, "generator_siatki");
        clickButton(grid, "BtnClose");
    });
    QAction* item = frm.findChild<QAction*>("Generatorsiatki1");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), "Generator siatki krzyży");
    item->trigger();
    EXPECT_TRUE(opened);
    EXPECT_TRUE(script.problems().isEmpty()) << script.problems().join('\n').toStdString();
    EXPECT_FALSE(frm.isMinimized()) << "the main window comes back";

    // A definition's user command opens the same window.
    opened = false;
    script.expect("GenSiatkiF", [&](QDialog& window) {
        opened = true;
        clickButton(window, "BtnClose");
    });
    frm.RunUserCommand("$SIATKA", -1);
    EXPECT_TRUE(opened);
    EXPECT_TRUE(script.problems().isEmpty()) << script.problems().join('\n').toStdString();
    dialogs.answerMessage(mrNo);
    EXPECT_TRUE(frm.FormClose());
}

} // namespace
