/*
 * Opens and closes the link to the connected CAD so that nested operations share one connection. A
 * CadOperation has a CAD kind chosen if none is set, calls vkConnect and keeps its answer; the
 * destructor calls vkDisconnect when that answer was true. vkLinkOpen is the shared mark: an inner
 * operation finds it set, gets false and leaves the link to the outer one. vkConnect tries a
 * handed-over application first, then automation, then DDE, and leaves the outcome in vkConnected.
 */
#include "cadbridge/state/operationframe.h"

#include "cadbridge/state/bridgestate.h"
#include "cadbridge/windows/bridgewindows.h"
#include "cadbridge/attach/cadattachment.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/windows/vkfrm.h"
#include "common/debuglog.h"
#include "platform/dde.h"

#include <utility>

namespace {

// Set when the vkEnsureInitialized of the running operation found no CAD, so that its
// vkConnect does not attach (and tell the user) a second time.
bool initialisationJustFailed = false;

// The AutoCAD DDE services, searched in this order; vkDdeServiceIndex counts from 1.
const QStringList kAcadDdeServices = {
    QStringLiteral("AutoCAD LT.DDE"),  QStringLiteral("AutoCAD.DDE"),
    QStringLiteral("AutoCAD.R13.DDE"), QStringLiteral("AutoCAD.R14.DDE"),
    QStringLiteral("AutoCAD.R15.DDE"), QStringLiteral("AutoCAD.R16.DDE"),
    QStringLiteral("AutoCAD.R17.DDE"), QStringLiteral("AutoCAD.R18.DDE"),
    QStringLiteral("AutoCAD.R19.DDE"), QStringLiteral("AutoCAD.R20.DDE"),
    QStringLiteral("AutoCAD.R21.DDE"), QStringLiteral("AutoCAD.R22.DDE"),
    QStringLiteral("AutoCAD.R23.DDE"), QStringLiteral("AutoCAD.R24.DDE"),
    QStringLiteral("AutoCAD.R25.DDE"),
};
constexpr int kAcadLtService = 1;
constexpr int kFirstServiceWithoutCancelPrefix = 10; // "AutoCAD.R20.DDE"

const QString kAcadTopic = QStringLiteral("SYSTEM");

// With vkDdeServiceIndex from 1 to 15 it links to that service alone; if it does not answer, the
// others are not tried. With another value it searches in list order and remembers the first that
// answers: "AutoCAD.R20.DDE" gives 10, which also clears vkCancelPrefix.
bool linkAcadDde(platform::DdeClientConversation& conversation)
{
    if (vkDdeServiceIndex > 0 && vkDdeServiceIndex <= kAcadDdeServices.size())
        return conversation.setLink(kAcadDdeServices[vkDdeServiceIndex - 1], kAcadTopic);
    for (int index = 1; index <= kAcadDdeServices.size(); ++index) {
        if (!conversation.setLink(kAcadDdeServices[index - 1], kAcadTopic))
            continue;
        vkDdeServiceIndex = index;
        if (index == kAcadLtService)
            vkCadSubVersion = CadSubVersion::AcadLt;
        if (index >= kFirstServiceWithoutCancelPrefix)
            vkCancelPrefix.clear();
        return true;
    }
    return false;
}

void connectDde()
{
    DebugLog(QStringLiteral("DDE włączone"));
    if (!vkDDEClientConv)
        vkDDEClientConv = std::make_unique<platform::DdeClientConversation>();
    else
        DebugLog(QStringLiteral("vkDDEClientConv powinien być nil a nie jest"));

    switch (vkCadKind) {
    case CadKind::Ustn7:
    case CadKind::Ustn:
        vkConnected = vkDDEClientConv->setLink(QStringLiteral("Ustn"), QStringLiteral("keyin"));
        break;
    case CadKind::AcadR14: // R14 answers on the same services
    case CadKind::Acad: vkConnected = linkAcadDde(*vkDDEClientConv); break;
    default: vkConnected = false; // no other kind speaks DDE
    }
    if (!vkConnected) {
        if (vkShowNotRunning)
            vkShowCadNotRunning();
        DebugLog(QStringLiteral("Podłączenie do DDE nie powiodło się"));
    }
}

// These kinds connect through automation even while vkUseOle is off, as connectDde has no service
// for them.
bool alwaysAutomation(int kind)
{
    return kind == CadKind::Icad || kind == CadKind::TurboCad || kind == CadKind::DesignCad ||
           kind == CadKind::CorelDraw;
}

} // namespace

void vkEnsureInitialized()
{
    initialisationJustFailed = false;
    if (vkCadKind != CadKind::None)
        return;
    // A link left open by vkInitialize is closed here, so that the vkConnect that follows opens it
    // itself and its caller owns the closing.
    if (vkInitialize())
        vkDisconnect();
    initialisationJustFailed = vkCadKind == CadKind::None;
}

bool vkConnect()
{
    if (vkCadKind == CadKind::None) {
        // Reads and clears the flag in one step: one vkConnect is spared, a later one may
        // initialise again.
        if (std::exchange(initialisationJustFailed, false))
            return false;
        return vkInitialize();
    }
    initialisationJustFailed = false;
    // An outer operation holds the link; false keeps this caller from closing it.
    if (vkLinkOpen)
        return false;
    vkLinkOpen = true;

    if (vkLinkFromServer) {
        // A handed-over application is an automation object: COM first, so that it attaches.
        vkUseOle = true;
        vkApp = vkServerApp;
        vkConnectCadAutomation();
        vkConnected = true;
        return true;
    }

    DebugLog(QStringLiteral("Podłączanie do ") + vkCadName + u' ' + QString::number(vkCadKind));
    if (vkUseOle || alwaysAutomation(vkCadKind)) {
        DebugLog(QStringLiteral("OLE włączone"));
        vkConnected = vkConnectCadAutomation() > 0;
        if (!vkConnected) {
            DebugLog(QStringLiteral("Podłączenie do OLE nie powiodło się"));
            // With the mark cleared, an operation nested in this one tries to attach again.
            vkLinkOpen = false; // the caller still closes it: the result stays true
        }
        return true;
    }
    connectDde();
    return true;
}

void vkDisconnect()
{
    DebugLog(QStringLiteral("Zakończono połączenie z CAD"));
    vkLinkOpen = false;
    if (vkUseOle) {
        // vkServerApp is left alone, so the next vkConnect can take the handed-over application
        // from it again.
        vkApp = {};
        switch (vkCadKind) {
        case CadKind::Acad:
        case CadKind::Icad:
            vkDocument = {};
            vkUtility = {};
            vkModelSpace = {};
            break;
        case CadKind::TurboCad:
            vkDocument = {};
            vkActiveView = {};
            break;
        case CadKind::DesignCad:
            vkDocument = {};
            vkModelSpace = {};
            break;
        default: break;
        }
    } else if (vkDDEClientConv) {
        vkDDEClientConv->close();
        // connectDde makes a new conversation only when this pointer is null.
        vkDDEClientConv.reset();
    }
}

bool vkReconnect()
{
    // Closes the link even if an outer operation opened it; that operation then closes the new one
    // at its end.
    vkDisconnect();
    return vkConnect();
}

void vkReleaseCadLink()
{
    vkFrm.reset();
    if (vkLinkOpen) {
        if (vkDDEClientConv)
            vkDDEClientConv->close();
        vkDisconnect();
    }
    vkDDEClientConv.reset();
    vkDocument = {};
    vkUtility = {};
    vkModelSpace = {};
    vkApp = {};
    vkServerApp = {};
    vkAppIntf = {};
}

CadOperation::CadOperation(Start start)
{
    // Must come before vkConnect: a failed search here sets the flag that stops a second one.
    if (start == Start::EnsureInitialized)
        vkEnsureInitialized();
    m_opened = vkConnect();
}

CadOperation::~CadOperation()
{
    if (m_opened)
        vkDisconnect();
}
