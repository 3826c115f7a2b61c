#include "cadbridge/state/bridgeunits.h"
#include "cadhost/acad/acadhost.h"
#include "cadhost/ustn/ustnhost.h"
#include "cadhost/window/acadwindow.h"
#include "cadhost/window/ustnwindow.h"
#include "common/commonunits.h"
#include "mainwindow/velmarfrm.h"

#include <QApplication>

#include <memory>

namespace {

// The embedded CAD stands where the user's CAD program would run beside Velmar. "/cad:2" (the
// program's own switch for MicroStation V8 and later) starts it as MicroStation; otherwise it
// is an AutoCAD-family CAD.
bool wantsMicroStation(const QStringList& arguments)
{
    for (const QString& argument : arguments) {
        if (argument.compare(QLatin1String("/cad:2"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("Velmar"));

    std::unique_ptr<cadhost::ustn::UstnHost> microStation;
    std::unique_ptr<cadhost::AcadHost> autoCad;
    if (wantsMicroStation(QCoreApplication::arguments())) {
        microStation = std::make_unique<cadhost::ustn::UstnHost>();
        microStation->window().show();
    } else {
        autoCad = std::make_unique<cadhost::AcadHost>();
        autoCad->window().show();
    }

    const CommonUnits units(QCoreApplication::applicationFilePath());
    const BridgeUnits bridge;
    // The program ends with its main window; the CAD's window stays a guest.
    TVelmarFrm mainWindow;
    QObject::connect(&mainWindow, &TVelmarFrm::closed, &application, &QCoreApplication::quit);
    mainWindow.show();
    return QApplication::exec();
}
