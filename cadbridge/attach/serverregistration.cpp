#include "cadbridge/attach/serverregistration.h"

#include "cadbridge/attach/bridgeserver.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/attach/cadattachment.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/attach/cadwindow.h"
#include "cadbridge/commands/commands.h"
#include "cadbridge/commands/escaping.h"
#include "cadbridge/commands/lisp.h"
#include "cadbridge/state/operationframe.h"
#include "cadbridge/commands/postkeys.h"
#include "cadbridge/commands/supportfiles.h"
#include "common/debuglog.h"
#include "common/files.h"
#include "common/processes.h"
#include "common/windowutils.h"
#include "platform/windowmessages.h"

#include <QFile>
#include <QFileInfo>
#include <QWidget>

#include <array>

using platform::WindowHandle;

namespace {

constexpr int kRegistrationPauseMs = 1500;
constexpr int kDdeRegistrationPauseMs = 3000;

// The CAD creates the connector and registers its own application object under the kind.
QString connectorLisp(int kind)
{
    return QStringLiteral("(vl-load-com) (setq vkapp (vlax-get-or-create-object "
                          "\"VektoSvrConnector.VkConApplication\")) (vlax-invoke-method vkapp "
                          "'AddCadApp (vlax-get-Acad-Object) 0 %1) (vlax-release-object vkapp)")
        .arg(kind);
}

struct CadWindow
{
    WindowHandle window = 0;
    QString lisp;             // what the CAD is to load; empty = nothing to send
    bool progeLoader = false; // progeCAD's loader wants Enter and Escape typed after it
};

// A loader of the bridge run by the CAD's VBA; nothing when it is not installed.
QString vbaLoaderLisp(const QString& loader, bool separateRun)
{
    const QString path = vkFindSupportFile(loader);
    if (path.isEmpty()) {
        DebugLog(QStringLiteral("Brak pliku ") + loader);
        return QString();
    }
    const QString load = QStringLiteral("(command \"_-vbaload\" ") + vkLispString(path);
    return separateRun ? load + QStringLiteral(") (command \"_-vbarun\" \"AddCadApp\")")
                       : load + QStringLiteral(" \"_-vbarun\" \"AddCadApp\")");
}

WindowHandle windowByClass(const QString& className)
{
    return platform::WindowList::instance().findByClass(className);
}

CadWindow findCadWindow()
{
    if (vkIsCadKindAllowed(CadKind::Acad)) {
        for (const char* title : {"AutoCAD ", "Bricscad ", "Talvina "})
            if (const WindowHandle window = FindWindowByTitle(QString::fromLatin1(title), 1))
                return {window, connectorLisp(CadKind::Acad)};
    }
    if (!vkIsCadKindAllowed(CadKind::Icad))
        return {};
    for (int year = 2010; year <= 2013; ++year)
        if (const WindowHandle window =
                FindWindowByTitle(QStringLiteral("progeCAD %1").arg(year), 1))
            return {window, vbaLoaderLisp(QStringLiteral("Vekto_Loader_proge_1.vbi"), true), true};
    if (const WindowHandle window = windowByClass(QStringLiteral("ZwCADApplicationWindow")))
        return {window, vbaLoaderLisp(QStringLiteral("Vekto_Loader_1.zvb"), false)};
    for (const char* className : {"IntelliCADApplicationWindow", "ICADApplicationWindow"})
        if (const WindowHandle window = windowByClass(QString::fromLatin1(className)))
            return {window, connectorLisp(CadKind::Icad)};
    return {};
}

// The program's main window as the sender of copy data; 0 when there is none.
WindowHandle programWindow()
{
    QWidget* main = vkProgramMainWindow();
    if (!main)
        return 0;
    platform::WindowList& list = platform::WindowList::instance();
    const WindowHandle handle = list.handleOf(main);
    return handle ? handle
                  : list.addWidget(main, QString::fromLatin1(main->metaObject()->className()));
}

// The server's newest entry becomes the link when the server lists more CADs than before.
bool takeNewEntry(int countBefore)
{
    const int count = vkBridgeServerCadCount();
    return count > countBefore && vkTakeCadFromBridgeServer(count - 1);
}

} // namespace

bool vkRegisterCadWindowWithServer()
{
    const CadWindow cad = findCadWindow();
    if (cad.lisp.isEmpty())
        return false;
    const int countBefore = vkBridgeServerCadCount();
    const QString file = GetTempFileNameEx() + QStringLiteral(".lsp");
    // No automation yet: the command line trusts the folder for the load, the file takes it back.
    if (!SaveTextToFile(vkRestoreTrustLisp() + u'\r' + cad.lisp, file)) {
        DebugLog(QStringLiteral("Nie można zapisać pliku LISP ") + file);
        return false;
    }
    // progeCAD takes the load with a separate Enter.
    const QString load = vkTrustFolderLisp(QFileInfo(file).absolutePath() + u'/') +
                         (cad.progeLoader
                              ? QStringLiteral("(load ") + vkLispString(file) + u')'
                              : QStringLiteral("(load") + vkLispString(file) + QStringLiteral(")\r"));
    platform::sendCopyData(cad.window, programWindow(), 0, platform::copyDataFromText(load));
    if (cad.progeLoader) {
        vkPostKeys(cad.window, QStringLiteral("\r"));
        SleepMs(kRegistrationPauseMs);
        vkPostKeys(cad.window, QString(QChar(platform::VkEscape)));
    } else {
        SleepMs(kRegistrationPauseMs);
    }
    QFile::remove(file);
    if (!takeNewEntry(countBefore))
        return false;
    vkInitialize();
    vkDisconnect();
    return vkCadKind != CadKind::None;
}

void vkMoveDdeAcadToServer()
{
    const int countBefore = vkBridgeServerCadCount();
    vkEvalLisp(connectorLisp(CadKind::Acad) + u'\r');
    SleepMs(kDdeRegistrationPauseMs);
    if (!takeNewEntry(countBefore))
        return;
    vkUseOle = true;
    vkInitialize();
    vkSendCommand(QStringLiteral("_CMDACTIVE\r"));
    vkDisconnect();
}
