#pragma once

#include "platform/activeobjects.h"

#include <QString>

// The maker's bridge server: a separate program that keeps the list of running CAD programs
// shared by the programs that use the bridge. Its application object has the read-only
// CadAppCount, CadAppItemType(i) (kind), CadAppItemVer(i) (sub-version as a real) and
// CadAppItemIUnk(i) (the CAD's application object) for 0-based entries, and the method
// AddCadApp(application, sub-version, kind).
inline const QString kBridgeServerProgId = QStringLiteral("VektoSvr.VkApplication");

// The running server; raises AutomationError when it does not run.
inline platform::AutoValue vkGetBridgeServer()
{
    return platform::ActiveObjects::instance().getActiveObject(kBridgeServerProgId);
}
