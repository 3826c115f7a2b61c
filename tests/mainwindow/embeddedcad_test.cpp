// The CAD the program's start plays beside the main window: the one the main window's start-up
// will look for.

#include "app/embeddedcad.h"
#include "cadbridge/state/cadkinds.h"
#include "common/registry.h"
#include "mainwindow/velmarfrm.h"
#include "tests/cadbridge/bridgefixture.h"

using EmbeddedCadTest = BridgeTest;

TEST_F(EmbeddedCadTest, TheCommandLineOrElseTheFirstPreferredPlatformChoosesTheCad)
{
    TVelmarFrm::AllowCadKinds();
    const QString settings = QStringLiteral("SOFTWARE\\Ovra\\Vekto");
    struct Case
    {
        QStringList arguments;
        int kind;
    };
    const auto check = [](const QList<Case>& cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.arguments.join(' ').toStdString());
            EXPECT_EQ(EmbeddedCadKind(c.arguments), c.kind);
        }
    };
    // The defaults put MicroStation V8 first.
    check({{{}, CadKind::Ustn},
           {{"USTN7"}, CadKind::Ustn7},
           {{"USTNXM"}, CadKind::Ustn},
           {{"/cad:12"}, CadKind::Acad},
           {{"plik.dwg", "/CAD:21"}, CadKind::Icad},
           {{"plik.dwg"}, CadKind::Ustn},
           {{"/vksvr:0", "/cad:12"}, CadKind::Ustn}});

    // No kind leaves it to the preferred platforms, of which those the program does not take
    // are passed over; "/cad:" names also those.
    RegWriteString(HKEY_CURRENT_USER, settings, "vkPlatform1", "41");
    RegWriteString(HKEY_CURRENT_USER, settings, "vkPlatform2", "21");
    check({{{}, CadKind::Icad},
           {{"/cad:0"}, CadKind::Icad},
           {{"/cad:1"}, CadKind::Ustn7},
           {{"/cad:31"}, CadKind::TurboCad},
           {{"/cad:41"}, CadKind::DesignCad},
           {{"/cad:60"}, CadKind::CorelDraw}});
}
