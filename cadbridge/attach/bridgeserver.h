#pragma once

#include "platform/activeobjects.h"

#include <QString>

// The maker's bridge server: a separate program that keeps the list of running CAD programs
// shared by the programs that use the bridge. Its application object has the read-only
// CadAppCount, CadAppItemType(i) (kind), CadAppItemVer(i) (sub-version as a real) and
// CadAppItemIUnk(i) (the CAD's application object) for 0-based entries, and the method
// AddCadApp(application, sub-version, kind).
inline const QString kBridgeServerProgId = QStringLiteral("VektoSvr.VkApplication");
// The connector a CAD creates in itself (by LISP) to register with the server: its
// AddCadApp(application, sub-version, kind) adds the entry.
inline const QString kBridgeConnectorProgId = QStringLiteral("VektoSvrConnector.VkConApplication");

// The running server; raises AutomationError when it does not run.
inline platform::AutoValue vkGetBridgeServer()
{
    return platform::ActiveObjects::instance().getActiveObject(kBridgeServerProgId);
}

// The server's CadAppCount; 0 when it does not run or does not answer.
int vkBridgeServerCadCount();

// Takes the CAD of the server's entry `index`: its kind, its sub-version rounded, and its
// application object as the link's (vkAppIntf, vkServerApp, vkLinkFromServer). False, with
// nothing changed, when the server does not run or has no such entry.
bool vkTakeCadFromBridgeServer(int index);
