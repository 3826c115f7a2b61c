/*
 * Shows a window for a running command, built from two texts and two file paths. It exits with 2
 * on fewer than four arguments, and with 0 unshown when the control file is gone.
 */
#include "cadbridge/windows/cancelhelperwindow.h"

#include <QApplication>

// CancelActiveCommand "Text" "ButtonText" "ControlFile" "StopFile" ["X"]
int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("CancelActiveCommand"));
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.size() < 4)
        return 2;
    // value(4) gives an empty string when the fifth argument is absent, so closeBox is then false.
    const bool closeBox = arguments.value(4).compare(QStringLiteral("X"), Qt::CaseInsensitive) == 0;
    TCancelActiveCommandFrm window(arguments[0], arguments[1], arguments[2], arguments[3],
                                   closeBox);
    if (!window.controlFileExists())
        return 0; // the run has ended already
    window.show();
    return QApplication::exec();
}
