#include "cadbridge/bridgeunits.h"
#include "common/commonunits.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("Velmar"));
    const CommonUnits units(QCoreApplication::applicationFilePath());
    const BridgeUnits bridge;
    return 0;
}
