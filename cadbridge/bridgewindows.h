#pragma once

#include "common/scopedservice.h"

// The bridge's own windows that the frame and the settings open: the "CAD not running" window
// and the CAD-platform settings dialog. Tests put a fake in place with ScopedBridgeWindows.
class BridgeWindows
{
public:
    virtual ~BridgeWindows() = default;

    virtual void showCadNotRunning() = 0;
    // Shows the settings dialog modally for the current kind and sub-version (every allowed
    // kind's sheet with allPages); true when the user changed something and confirmed it. The
    // dialog reads and writes the registry itself.
    virtual bool runSettingsDialog(bool allPages) = 0;

    static BridgeWindows& current();
};

using ScopedBridgeWindows = ScopedService<BridgeWindows>;

void vkShowCadNotRunning();
