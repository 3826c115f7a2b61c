// An outline of the sample configuration left open by the person: the main window offers it to
// "Zamknięcie polilinii", and the closing chosen there is the element drawn.

#include "tests/mainwindow/mainwindowfixture.h"

#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/placementstate.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/drawing/handle.h"
#include "cadhost/ustn/elementtypes.h"
#include "definitions/catalogue.h"
#include "definitions/definitionstate.h"
#include "tests/cadbridge/windowscript.h"
#include "tools/closeline/closelinefrm.h"

#include <QPushButton>

namespace {

// Draws an open four-corner outline through a scripted person and checks what the closing window
// makes of it, once for each CAD kind given as the test parameter. outlineDefinition starts the
// CAD before the main window and leaves a plain SHAPE definition in the working row;
// drawOpenOutline only queues the answers, which ActivateDefinition then uses up. The callback for
// the closing window is registered before that call, because the window opens during it. placed
// reads the result back through the global vkPlacedHandle.
class CloseOutlineTest : public MainWindowTest, public ::testing::WithParamInterface<int>
{
protected:
    // The sample's first outline without a fill or a command of its own, made the working row.
    TVelmarFrm& outlineDefinition()
    {
        const bool microStation = GetParam() == CadKind::Ustn;
        drawing = microStation ? &startUstn().drawing() : startAcad().activeDrawing();
        attachAs(GetParam());
        TVelmarFrm& frm = windowWith("Mapa zasadnicza 500.cfg");
        if (!microStation) {
            // The configuration's line types copied for the CAD, as the program offers.
            dialogs.answerMessage(mrYes);
            frm.CheckCadLibraries();
        }
        DefinitionTable& table = frm.definitionTable();
        bool found = false;
        // The walk puts the definitions one after another into the working row, which is what
        // ActiveCell reads. Clearing goOn at the first match ends the walk with that row still in
        // place, and the tests then activate it as DefinitionRows::Active.
        ForEachDefinition(frm.catalogue(), true, [&](bool& goOn) {
            const QString fill = table.ActiveCell("wypełnienie");
            if (table.ActiveCell("typ").toUpper() == "SHAPE" && (fill.isEmpty() || fill == "OFF") &&
                table.ActiveCell("komenda użytkownika").isEmpty()) {
                found = true;
                goOn = false;
            }
        });
        EXPECT_TRUE(found);
        vkLockWhileDrawing = true;
        return frm;
    }
    // The person draws four corners and ends the line without closing it.
    void drawOpenOutline()
    {
        user.point({0, 0, 0}).point({10, 0, 0}).point({10, 10, 0}).point({2, 12, 0});
        GetParam() == CadKind::Ustn ? user.escape() : user.enter();
    }
    const cadhost::Entity* placed() const
    {
        // The handle is text, read as a decimal number for Ustn and by parseHandle for Acad. Text
        // that does not parse becomes 0, and the tests assert that an entity was found before they
        // read it.
        return drawing->entity(GetParam() == CadKind::Ustn ? vkPlacedHandle.toULongLong()
                                                             : cadhost::parseHandle(vkPlacedHandle).value_or(0));
    }

    cadhost::Drawing* drawing = nullptr;
};

TEST_P(CloseOutlineTest, TheClosingChosenInTheWindowIsTheElementDrawn)
{
    TVelmarFrm& frm = outlineDefinition();
    drawOpenOutline();
    WindowScript script;
    script.expect("CloseLineFrm", [](QDialog& window) {
        auto& closing = static_cast<TCloseLineFrm&>(window);
        EXPECT_EQ(closing.windowTitle(), "Zamknięcie polilinii");
        EXPECT_TRUE(closing.BitBtn5->isEnabled());
        clickButton(closing, "BitBtn5");
    });
    frm.activationOptions();
    frm.engine().ActivateDefinition(DefinitionRows::Active);
    EXPECT_TRUE(script.problems().isEmpty()) << script.problems().join('\n').toStdString();
    EXPECT_EQ(user.pending(), 0);
    const cadhost::Entity* outline = placed();
    ASSERT_NE(outline, nullptr);
    ASSERT_TRUE(cadhost::isPolylineKind(outline->kind()));
    const auto& line = outline->data<cadhost::PolylineData>();
    EXPECT_TRUE(line.closed);
    // Four drawn corners plus one added by the closing: the perpendicular to the last side at (2,
    // 12), direction (-2, -8), meets the perpendicular to the first side at (0, 0) in (0, 4). The
    // side back to the first corner comes from the closed flag, so the first point is not repeated
    // as a sixth vertex.
    ASSERT_EQ(line.vertices.size(), 5u);
    EXPECT_NEAR(line.vertices.back().point.x, 0.0, 1e-9);
    EXPECT_NEAR(line.vertices.back().point.y, 4.0, 1e-9);
}

TEST_P(CloseOutlineTest, NotClosingLeavesTheOutlineAsDrawn)
{
    TVelmarFrm& frm = outlineDefinition();
    drawOpenOutline();
    WindowScript script;
    script.expect("CloseLineFrm", [](QDialog& window) { clickButton(window, "BitBtnClose"); });
    frm.activationOptions();
    frm.engine().ActivateDefinition(DefinitionRows::Active);
    EXPECT_TRUE(script.problems().isEmpty()) << script.problems().join('\n').toStdString();
    const cadhost::Entity* outline = placed();
    ASSERT_NE(outline, nullptr);
    // Declining the closing still has to draw the element, with just the four clicked corners.
    EXPECT_FALSE(outline->data<cadhost::PolylineData>().closed);
    EXPECT_EQ(outline->data<cadhost::PolylineData>().vertices.size(), 4u);
}

INSTANTIATE_TEST_SUITE_P(BothPersonalities, CloseOutlineTest,
                         ::testing::Values(int(CadKind::Acad), int(CadKind::Ustn)));

} // namespace
