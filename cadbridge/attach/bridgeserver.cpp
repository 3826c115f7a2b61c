/*
 * Reads the bridge server's list of running CADs and can make one entry the current link. Both
 * functions look the server up afresh and turn an automation error into a plain result, 0 or
 * false, so callers need no handler.
 */
#include "cadbridge/attach/bridgeserver.h"

#include "cadbridge/state/bridgestate.h"
#include "common/debuglog.h"
#include "platform/automationerror.h"

int vkBridgeServerCadCount()
{
    try {
        return vkGetBridgeServer().get(QStringLiteral("CadAppCount")).toInt();
    } catch (const platform::AutomationError&) {
        return 0;
    }
}

bool vkTakeCadFromBridgeServer(int index)
{
    try {
        const platform::AutoValue server = vkGetBridgeServer();
        const int kind = server.get(QStringLiteral("CadAppItemType"), {index}).toInt();
        // A variant rounds half to even.
        const int subVersion = server.get(QStringLiteral("CadAppItemVer"), {index}).toInt();
        const platform::AutoValue application =
            server.get(QStringLiteral("CadAppItemIUnk"), {index});
        // The link state is assigned after the last server read, so an entry that fails halfway
        // cannot leave the kind of one CAD beside the application of another.
        vkCadKind = kind;
        vkCadSubVersion = subVersion;
        vkAppIntf = application;
        vkServerApp = application;
        vkLinkFromServer = true;
        return true;
    } catch (const platform::AutomationError& error) {
        DebugLog(QStringLiteral("Serwer Vekto nie przekazał CAD: ") + error.message());
        return false;
    }
}
