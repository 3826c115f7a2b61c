// The program started by "/cad:" beside the CAD programs driven by automation alone: TurboCAD,
// DesignCAD and Corel DRAW.

#include "tests/mainwindow/mainwindowfixture.h"

#include "cadbridge/primitives/lines.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadhost/corel/corelhost.h"
#include "cadhost/designcad/designcadhost.h"
#include "cadhost/turbocad/turbocadhost.h"
#include "mainwindow/configurationfiles.h"
#include "tests/support/picture.h"

#include <QComboBox>
#include <QCoreApplication>

#include <functional>

class BesideOtherProgramsTest : public MainWindowTest
{
};

TEST_F(BesideOtherProgramsTest, StartsWithTheSampleAndDrawsThroughTheirObjectModels)
{
    struct Case
    {
        const char* argument;
        int kind;
        std::function<std::unique_ptr<cadhost::CadProgram>()> start;
    };
    const Case cases[] = {
        {"/cad:31", CadKind::TurboCad, [] { return std::make_unique<cadhost::TurboCadHost>(); }},
        {"/cad:41", CadKind::DesignCad, [] { return std::make_unique<cadhost::DesignCadHost>(); }},
        {"/cad:60", CadKind::CorelDraw, [] { return std::make_unique<cadhost::CorelHost>(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        // The host is started before the window is made and, being local to the round, is
        // destroyed only after window.reset() below.
        std::unique_ptr<cadhost::CadProgram> cad = c.start();
        cad->setUserInput(&user);
        TVelmarFrm& frm = makeWindow({c.argument}, "Mapa zasadnicza 500.cfg");
        frm.FormShow();

        EXPECT_FALSE(frm.program().StartupAborted);
        EXPECT_EQ(vkCadKind, c.kind);
        EXPECT_TRUE(frm.configurationFiles().ConfigurationLoaded());
        EXPECT_EQ(frm.CBe1->count(), 10);
        EXPECT_FALSE(vkLinkOpen);
        // The return code cannot tell success here: vkFailed comes back although the line is
        // drawn, so the entity count is what proves it.
        EXPECT_EQ(vkDrawLine(100, 200, 0, 110, 220, 0), vkFailed) << "drawn, and 0 as ever";
        ASSERT_EQ(cad->drawing().modelSpace().count(), 1);

        frm.resize(420, 560);
        frm.show();
        // Lets the pending events run, so that the window is laid out and painted before its
        // picture is saved.
        QCoreApplication::processEvents();
        savePicture(frm, QStringLiteral("main-window-beside-%1").arg(c.kind));
        EXPECT_TRUE(frm.FormClose());
        EXPECT_TRUE(frm.shutDown());
        // The window goes first, while its CAD host still lives. The kind is a global and is put
        // back to None so that the next round starts without the CAD of this one.
        window.reset();
        vkCadKind = CadKind::None;
    }
}
