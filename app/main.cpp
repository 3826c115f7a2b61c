/*
 * Runs Velmar and an embedded CAD in one process: it answers a help request, sets up the units,
 * creates the host for the chosen CAD kind, and shows the CAD window and then the main window. One
 * of the three host pointers is filled, and that decides whose window is taken. The order of
 * declarations matters, since destruction runs backwards: main window, units, hosts, application.
 */
#include "app/commandlinehelp.h"
#include "app/embeddedcad.h"
#include "cadbridge/state/bridgeunits.h"
#include "cadbridge/state/cadkinds.h"
#include "cadhost/acad/acadhost.h"
#include "cadhost/corel/corelhost.h"
#include "cadhost/designcad/designcadhost.h"
#include "cadhost/turbocad/turbocadhost.h"
#include "cadhost/ustn/ustnhost.h"
#include "cadhost/window/acadwindow.h"
#include "cadhost/window/ustnwindow.h"
#include "common/commonunits.h"
#include "common/memorysettings.h"
#include "mainwindow/velmarfrm.h"
#include "model/entitymodelvertices.h"
#include "model/sidefilestore.h"
#include "platform/qttranslations.h"

#include <QApplication>

#include <cstdio>
#include <memory>

int main(int argc, char* argv[])
{
    // Read from argv because QCoreApplication::arguments() needs an application object, and help
    // is to be printed without creating one.
    QStringList given;
    for (int i = 1; i < argc; ++i)
        given << QString::fromLocal8Bit(argv[i]);
    if (AsksForHelp(given)) {
        std::fputs(CommandLineHelpText().toLocal8Bit().constData(), stdout);
        return 0;
    }
    ApplyProgramMemorySettings();
    QApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("Velmar"));
    platform::InstallPolishQtTranslations(application);

    // The embedded CAD stands where the user's CAD program would run beside Velmar. It is made
    // once the units are up and outlives their finalisation, which releases the link to it.
    std::unique_ptr<cadhost::ustn::UstnHost> microStation;
    std::unique_ptr<cadhost::AcadHost> autoCad;
    std::unique_ptr<cadhost::CadProgram> program; // TurboCAD, DesignCAD or Corel
    const CommonUnits units(QCoreApplication::applicationFilePath());
    const BridgeUnits bridge;
    InstallSideFileStore();
    InstallEntityModelVertexReader();

    // Must come before EmbeddedCadKind, which tests the preferred platforms against the allowed
    // kinds.
    TVelmarFrm::AllowCadKinds();
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    switch (EmbeddedCadKind(arguments)) {
    case CadKind::Ustn7:
        microStation = std::make_unique<cadhost::ustn::UstnHost>(cadhost::ustn::UstnIdentity::v7());
        break;
    case CadKind::Ustn:
        // value(0) is an empty string when there are no arguments, so a kind taken from the
        // settings starts as CONNECT.
        microStation = std::make_unique<cadhost::ustn::UstnHost>(
            arguments.value(0) == QLatin1String("USTNXM") ? cadhost::ustn::UstnIdentity::v8(QStringLiteral("08.09.04.88"))
                                                          : cadhost::ustn::UstnIdentity::connect());
        break;
    case CadKind::Icad:
        autoCad = std::make_unique<cadhost::AcadHost>(cadhost::AcadIdentity::intelliCad());
        break;
    case CadKind::TurboCad: program = std::make_unique<cadhost::TurboCadHost>(); break;
    case CadKind::DesignCad: program = std::make_unique<cadhost::DesignCadHost>(); break;
    case CadKind::CorelDraw: program = std::make_unique<cadhost::CorelHost>(); break;
    // Takes AutoCAD and whatever kind has no case of its own, so autoCad is filled whenever the
    // other two pointers are empty; the choice of window below relies on that.
    default:
        autoCad = std::make_unique<cadhost::AcadHost>();
        break;
    }
    cadhost::DrawingWindow* cadWindow = nullptr;
    if (microStation) {
        OpenUsersDesignFile(*microStation);
        cadWindow = &microStation->window();
    } else if (program) {
        cadWindow = &program->window();
    } else {
        cadWindow = &autoCad->window();
    }
    cadWindow->show();

    TVelmarFrm mainWindow;
    mainWindow.WireExchangeCommands();
    CloseCadWithProgram(mainWindow, *cadWindow, [&application] { application.quit(); });
    mainWindow.show();
    return QApplication::exec();
}
