/*
 * Settles which CAD the bridge talks to and fills the global link state for it. initialize() loads
 * the settings, detects or asks for the kind if none is set, and hands over to the attach steps of
 * that kind. connectCadAutomation() makes sure that has happened, finds the running application
 * and fetches its document objects. The two free functions at the end forward to whichever
 * attachment is current, so an installed replacement receives both calls.
 */
#include "cadbridge/attach/cadattachment.h"

#include "cadbridge/attach/acadattach.h"
#include "cadbridge/state/bridgesettings.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/windows/bridgewindows.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/attach/cadversion.h"
#include "cadbridge/attach/comobjects.h"
#include "cadbridge/state/operationframe.h"
#include "cadbridge/commands/supportfiles.h"
#include "cadbridge/attach/ustnattach.h"
#include "cadbridge/windows/vkfrm.h"
#include "common/debuglog.h"
#include "platform/automationerror.h"

#include <utility>

using platform::AutomationError;
using platform::AutoValue;

namespace {

constexpr float kFirstUstnWithoutVba = 10.0f; // CONNECT runs no VBA project of ours

// The kind stays 0 when neither detection nor the user gave one.
bool chooseKind()
{
    if (vkAutoDetectPlatform) {
        DebugLog(QStringLiteral("Rozpoczynam wykrywanie CADa"));
        // attachMicroStation reads this flag: during detection, and if the other MicroStation kind
        // is allowed, it passes true to the attach function.
        vkDetecting = true;
        const bool found = vkDetectCad();
        vkDetecting = false;
        if (!found) {
            vkConnected = false;
            DebugLog(QStringLiteral("Nie rozpoznano CADa"));
            // With no CAD recognised the message speaks of a plain "CAD"; afterwards the name
            // again follows vkCadKind.
            vkCadName = QStringLiteral("CAD");
            if (vkShowNotRunning)
                vkShowCadNotRunning();
            vkCadName = vkCadKindName(vkCadKind);
            return false;
        }
        // The configuration found stays for the rest of the run.
        vkUseAutoSettings = false;
        // A link still open after detection gives false here, and initialize() then returns before
        // attachKind(), so the kind's attach steps run just when the link is closed.
        return !vkLinkOpen;
    }
    DebugLog(QStringLiteral("Okno wyboru CADa"));
    vkChooseCadKind();
    return vkCadKind != CadKind::None;
}

bool attachMicroStation()
{
    const bool v7 = vkCadKind == CadKind::Ustn7;
    // Skipped when the application came from the bridge server, and also after a successful
    // detection, which has switched the auto settings off. A failed attempt reloads the stored
    // settings, so vkConnect below works with those.
    if (vkUseAutoSettings && !vkLinkFromServer) {
        const bool attached =
            v7 ? vkAttachMicroStationV7(vkDetecting && vkIsCadKindAllowed(CadKind::Ustn))
               : vkAttachMicroStation(vkDetecting && vkIsCadKindAllowed(CadKind::Ustn7));
        if (!attached)
            vkLoadBridgeSettings();
    }
    const bool opened = vkConnect();
    if (v7)
        return opened;
    // The version is asked for once there is a connection; without one, the test below uses
    // whatever vkCadVersion held before.
    if (vkConnected)
        vkGetCadVersion();
    // Version 8.11 leads to a search for the project, 10.0 gives an empty name at once. An empty
    // name also turns both macro flags off, so that no command is routed to a project that is not
    // there.
    vkVbaProject = vkCadVersion < kFirstUstnWithoutVba
                       ? vkFindSupportFile(QStringLiteral("Vekto_1_2.mvba"))
                       : QString();
    if (vkVbaProject.isEmpty()) {
        vkUseVbaMacro = false;
        vkPreferVbaMacro = false;
    }
    return opened;
}

bool attachDesignCad()
{
    vkCadSubVersion = CadSubVersion::DesignCadNewModel; // the newer object model first
    // Silences the "not running" message for the first try, since a failure there may just mean
    // the other object model. The caller's setting is back before the second try, which may then
    // report.
    const bool showNotRunning = std::exchange(vkShowNotRunning, false);
    bool opened = vkConnect();
    if (!vkConnected) {
        // The second vkConnect has to start from a closed link and without the sub-version of the
        // failed try.
        vkLinkOpen = false;
        vkCadSubVersion = CadSubVersion::None;
        vkShowNotRunning = showNotRunning;
        opened = vkConnect();
    }
    vkShowNotRunning = showNotRunning;
    if (vkConnected) {
        try {
            // A probe whose six returned values are not used: whether the call succeeds tells the
            // object models apart, whichever of the two tries connected.
            platform::AutoArgs box(6);
            vkDocument.callByRef(QStringLiteral("DrawingBoundingBox"), box);
            vkDcadOldObjectModel = false;
        } catch (const AutomationError&) {
            vkDcadOldObjectModel = true;
        }
    }
    return opened;
}

bool attachKind()
{
    switch (vkCadKind) {
    case CadKind::Ustn7:
    case CadKind::Ustn: return attachMicroStation();
    // The prefix must be in place before the link is used for commands.
    case CadKind::AcadR14: vkCancelPrefix = QStringLiteral("(command)\r"); return vkConnect();
    case CadKind::Acad: return vkAttachAcad();
    case CadKind::Icad: return vkAttachIcad();
    case CadKind::DesignCad: return attachDesignCad();
    default: return vkConnect();
    }
}

// The documents of the connected kind, after its application was found.
void fetchDocuments()
{
    switch (vkCadKind) {
    case CadKind::Acad:
    case CadKind::Icad: {
        // Utility and ModelSpace are taken from the document, so it has to be fetched first. A
        // failure in these three reads reaches connectCadAutomation, while an unreadable FullName
        // just leaves the drawing unnamed.
        vkDocument = vkApp.get(QStringLiteral("ActiveDocument"));
        vkUtility = vkDocument.get(QStringLiteral("Utility"));
        vkModelSpace = vkDocument.get(QStringLiteral("ModelSpace"));
        QString drawing;
        try {
            drawing = vkDocument.get(QStringLiteral("FullName")).toText();
        } catch (const AutomationError&) {
        }
        // LISP routines loaded into another (or an unnamed) drawing are not in this one.
        if (drawing != vkLastDrawingName || drawing.isEmpty()) {
            // An unnamed drawing clears the flags at every connection, because two unsaved
            // drawings cannot be told apart by an empty name.
            vkLastDrawingName = drawing;
            vkClearDrawingLispFlags();
        }
        break;
    }
    case CadKind::Ustn: vkDocument = vkApp.get(QStringLiteral("ActiveDesignFile")); break;
    case CadKind::Ustn7:
    case CadKind::CorelDraw: vkDocument = vkApp.get(QStringLiteral("ActiveDocument")); break;
    case CadKind::TurboCad:
        vkDocument = vkApp.get(QStringLiteral("ActiveDrawing"));
        vkActiveView = vkDocument.get(QStringLiteral("ActiveView"));
        break;
    case CadKind::DesignCad:
        vkDocument = vkApp.get(QStringLiteral("ActiveDocument"));
        vkModelSpace = vkDocument.get(QStringLiteral("Entities"));
        break;
    default: break;
    }
}

// The program's attachment: detection or choice of the kind, the attach orders per kind and
// the automation objects of every connection.
class BridgeCadAttachment final : public CadAttachment
{
public:
    bool initialize() override
    {
        DebugLog(QStringLiteral("Inicjalizacja Vekto"));
        vkLoadBridgeSettings();
        vkClearDrawingLispFlags();
        // A kind that is already set after the settings are loaded skips both detection and the
        // choice window.
        if (vkCadKind == CadKind::None && !chooseKind())
            return false;

        // Set before attachKind(), since the attach steps may replace this general name with that
        // of the actual program.
        vkCadName = vkCadKindName(vkCadKind);
        if (vkFrm)
            vkFrm->PrepareTimeoutText(vkCadName);
        DebugLog(QStringLiteral("Początkowe podłączanie do ") + vkCadName + u' ' +
                 QString::number(vkCadKind));
        if (vkUseAutoSettings)
            DebugLog(QStringLiteral("Włączony tryb Auto"));
        const bool opened = attachKind();
        DebugLog(opened ? QStringLiteral("Początkowe podłączanie CAD zakończono sukcesem")
                        : QStringLiteral("Początkowe podłączanie CAD zakończono niepowodzeniem"));
        return opened;
    }

    int connectCadAutomation() override
    {
        vkEnsureInitialized();
        // The result codes are -1 for automation switched off, 0 for no application found, -4 for
        // unreadable documents and 1 for success.
        if (!vkUseOle)
            return -1;
        const AutoValue app = vkFindCadApplication();
        if (app.isEmpty()) {
            if (vkShowNotRunning)
                vkShowCadNotRunning();
            return 0;
        }
        // fetchDocuments() reads through vkApp, so it is assigned first. After a -4 it stays set,
        // and some document objects may already be new while others are old.
        vkApp = app;
        try {
            fetchDocuments();
        } catch (const AutomationError& error) {
            DebugLog(QStringLiteral("Obiekty CAD są niedostępne: ") + error.message());
            return -4;
        }
        return 1;
    }
};

} // namespace

CadAttachment& CadAttachment::current()
{
    // Built at the first call and kept to the end of the program. The installed replacement is
    // looked up at each call, so putting one in place or removing it takes effect at the next
    // call.
    static BridgeCadAttachment attachment;
    if (CadAttachment* installed = ScopedCadAttachment::installed())
        return *installed;
    return attachment;
}

bool vkInitialize()
{
    return CadAttachment::current().initialize();
}

int vkConnectCadAutomation()
{
    return CadAttachment::current().connectCadAutomation();
}
