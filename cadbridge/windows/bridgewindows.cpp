/*
 * Passes the free functions on to the BridgeWindows object in force: an installed one if there is
 * one, otherwise a QtBridgeWindows that lives as long as the program. It also holds the plain
 * detection, which tries the preferred kinds in order by connecting to them.
 */
#include "cadbridge/windows/bridgewindows.h"

#include "cadbridge/state/bridgestate.h"
#include "cadbridge/attach/cadattachment.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/operationframe.h"
#include "cadbridge/windows/qtbridgewindows.h"

#include <utility>

bool BridgeWindows::detectCad()
{
    // Kept off during the loop, so that a kind that fails to connect opens no window; the old
    // value returns afterwards.
    const bool showNotRunning = std::exchange(vkShowNotRunning, false);
    for (const int kind : vkPlatform) {
        if (kind == CadKind::None || !vkIsCadKindAllowed(kind))
            continue;
        // vkInitialize takes no argument, so the kind to try is handed over in this global.
        vkCadKind = kind;
        vkLinkOpen = false;
        vkInitialize();
        if (vkConnected) {
            // Leaving the loop here skips the reset below, which keeps the found kind.
            vkDisconnect();
            break;
        }
        vkCadKind = CadKind::None;
    }
    vkShowNotRunning = showNotRunning;
    return vkCadKind != CadKind::None;
}

BridgeWindows& BridgeWindows::current()
{
    static QtBridgeWindows windows;
    if (BridgeWindows* installed = ScopedBridgeWindows::installed())
        return *installed;
    return windows;
}

bool vkDetectCad()
{
    return BridgeWindows::current().detectCad();
}

bool vkChooseCadKind()
{
    return BridgeWindows::current().chooseCadKind();
}

void vkPauseDetection()
{
    BridgeWindows::current().pauseDetection();
}

void vkResumeDetection()
{
    BridgeWindows::current().resumeDetection();
}

void vkShowCadNotRunning()
{
    BridgeWindows::current().showCadNotRunning();
}
