/*
 * Chooses the CAD kind to embed, opens the drawing MicroStation starts with, and ties the end of
 * the CAD window to that of the main window.
 */
#include "app/embeddedcad.h"

#include "cadbridge/state/bridgesettings.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/commandlineswitches.h"
#include "cadhost/ustn/ustnhost.h"
#include "cadhost/window/drawingwindow.h"
#include "mainwindow/velmarfrm.h"
#include "platform/specialfolders.h"

#include <QDir>
#include <QFileInfo>

int EmbeddedCadKind(const QStringList& arguments)
{
    if (!arguments.isEmpty()) {
        // These names are tested before the switches. "USTNXM" gives the same kind as the CONNECT
        // default; main looks at the argument again to tell them apart.
        if (arguments.first() == QLatin1String("USTN7"))
            return CadKind::Ustn7;
        if (arguments.first() == QLatin1String("USTNXM"))
            return CadKind::Ustn;
        const std::optional<int> named = vkCommandLineCadKind(arguments);
        // An empty result and CadKind::None differ: the first means MicroStation V8 at once, the
        // second goes on to the preferred platforms.
        if (!named)
            return CadKind::Ustn;
        if (*named != CadKind::None)
            return *named;
    }
    // The bridge detects the running CAD in the order of its preferred platforms.
    vkLoadBridgeSettings();
    for (const int kind : vkPlatform) {
        if (vkIsCadKindAllowed(kind))
            return kind;
    }
    return CadKind::Ustn;
}

void OpenUsersDesignFile(cadhost::ustn::UstnHost& microStation)
{
    // A new user's documents folder may not be there yet.
    const QString documents = platform::specialFolderPath(platform::SpecialFolder::Documents);
    QDir().mkpath(documents);
    const QString designFile = QDir(documents).filePath(QStringLiteral("rysunek.dgn"));
    if (!QFileInfo::exists(designFile) || !microStation.openDesignFile(designFile, false))
        microStation.newDesignFile(designFile);
}

void CloseCadWithProgram(TVelmarFrm& mainWindow, cadhost::DrawingWindow& cadWindow,
                         std::function<void()> quit)
{
    // The CAD window is the context object, so the connection ends with it and the captured
    // reference is not used afterwards. `quit` is copied because the parameter is gone when the
    // signal comes.
    QObject::connect(&mainWindow, &TVelmarFrm::closed, &cadWindow, [&cadWindow, quit] {
        if (cadWindow.close())
            quit();
    });
}
