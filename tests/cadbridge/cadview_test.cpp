/*
 * Checks how the bridge shows a command and prompt text in the CAD and how it zooms to a
 * rectangle. Texts are compared with what the host or its scripted user received, zooms with the
 * centre of the drawing's view or with the commands sent. The interface gives X as northing and Y
 * as easting, so the corners must be swapped before they reach the CAD.
 */
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/commands/cadview.h"
#include "cadhost/drawing/drawing.h"
#include "tests/cadbridge/cadfixture.h"

using platform::SeamChannel;

namespace {

// A ZwCAD that reports 19.05 under the name "ZWCAD+". Attached as Icad, it ends in the Acad kind
// with the name "ZwCAD+".
cadhost::AcadIdentity zwCadPlus()
{
    cadhost::AcadIdentity identity = cadhost::AcadIdentity::zwCad(2019);
    identity.name = "ZWCAD+";
    identity.version = "19.05";
    return identity;
}

} // namespace

using CadView = CadBridgeTest;

TEST_F(CadView, MicroStationShowsCommandAndPromptExceptWhereAnAtSignLeavesThemAlone)
{
    startUstn();
    attachAs(CadKind::Ustn);
    // Gives the command field a known text, so that "@" can be seen to leave it alone.
    ustn->showCommand("Kreślenie");

    EXPECT_EQ(vkShowPrompt("@", "Wskaż punkt"), vkDone);
    EXPECT_EQ(ustn->commandText(), "Kreślenie");
    EXPECT_EQ(ustn->promptText(), "Wskaż punkt");
    EXPECT_EQ(vkShowPrompt("Tekst", "@"), vkDone);
    EXPECT_EQ(ustn->commandText(), "Tekst");
    EXPECT_EQ(ustn->promptText(), "Wskaż punkt");

    vkUseOle = false;
    EXPECT_EQ(vkShowPrompt("Tekst", "Wskaż punkt"), vkFailed) << "no way over DDE";
}

TEST_F(CadView, AutoCadShowsCommandAndPromptOnOneNewLine)
{
    struct Case
    {
        cadhost::AcadIdentity identity;
        int kind;
        const char* command;
        const char* prompt;
        QString shown;
    };
    // Only the ZwCAD+ row expects these 59 spaces and the \r after its text. The colon appears
    // only when both a command and a prompt are given.
    const QString padding = QString(59, ' ') + '\r';
    const std::vector<Case> cases = {
        {cadhost::AcadIdentity::autoCad(19), CadKind::Acad, "Kreślenie", "Wskaż punkt",
         "\rKreślenie: Wskaż punkt"},
        {cadhost::AcadIdentity::autoCad(19), CadKind::Acad, "", "Wskaż punkt", "\rWskaż punkt"},
        {zwCadPlus(), CadKind::Icad, "Tekst", "", "\rTekst" + padding},
    };
    for (const Case& c : cases) {
        startAcad(c.identity);
        attachAs(c.kind);
        EXPECT_EQ(vkShowPrompt(c.command, c.prompt), vkDone);
        // Taking the last element of an empty list is not allowed, so the test stops here if
        // nothing was shown.
        ASSERT_FALSE(user.messages().isEmpty());
        EXPECT_EQ(user.messages().last(), c.shown);
        vkCadKind = CadKind::None;
        acad.reset();
    }
}

TEST_F(CadView, ZoomWindowShowsTheRectangleOfInterfaceCorners)
{
    // X northing, Y easting: the CAD's x is 200..400, its y 100..300.
    startAcad(cadhost::AcadIdentity::autoCad(19));
    attachAs(CadKind::Acad);
    EXPECT_EQ(vkZoomWindow(100, 200, 300, 400), vkDone);
    // The middle of 200 and 400 is 300 in x, and the middle of 100 and 300 is 200 in y.
    EXPECT_NEAR(acad->activeDrawing()->view().centre.x, 300, 1e-9);
    EXPECT_NEAR(acad->activeDrawing()->view().centre.y, 200, 1e-9);
    EXPECT_TRUE(commands().isEmpty()) << "through automation";

    // Changes only the name the bridge holds; the running host is still AutoCAD, so the view can
    // be checked after the typed zoom.
    vkCadName = "GStarCAD"; // its ZoomWindow is not used
    seam.transcript().clear();
    EXPECT_EQ(vkZoomWindow(1000, 2000, 3000, 4000.5), vkDone);
    // Easting comes first in each corner, with four decimals, and the cancel prefix is sent before
    // the zoom and once more after it.
    EXPECT_EQ(commands(), QStringList({"(command)\r_Zoom _w 2000.0000,1000.0000,0 "
                                       "4000.5000,3000.0000,0 \r\r",
                                       "(command)\r"}));
    // (2000 + 4000.5) / 2; the half metre in one corner shows that the fraction survives the
    // command text.
    EXPECT_NEAR(acad->activeDrawing()->view().centre.x, 3000.25, 1e-9);
    acad.reset();

    vkCadKind = CadKind::None;
    startUstn();
    attachAs(CadKind::Ustn);
    seam.transcript().clear();
    EXPECT_EQ(vkZoomWindow(100, 200, 300, 400), vkDone);
    // MicroStation gets the whole zoom as one key-in, its steps parted by semicolons; the final
    // reset ends the window command.
    EXPECT_EQ(
        commands(),
        QStringList({"WINDOW AREA EXTENDED;xy=200.0000,100.0000;xy=400.0000,300.0000;reset"}));
}
