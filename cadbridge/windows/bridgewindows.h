#pragma once

#include "common/scopedservice.h"

// The bridge's own windows that the frame, the attachment and the settings open: the detection
// and choice of the CAD, the "CAD not running" window and the CAD-platform settings dialog.
// Tests put a fake in place with ScopedBridgeWindows.
class BridgeWindows
{
public:
    virtual ~BridgeWindows() = default;

    // Finds the running CAD among the preferred kinds (vkInitialize for each allowed one, quietly);
    // true when a kind was found, which then stays in vkCadKind with the link closed. Without
    // the detection window it only tries the kinds.
    virtual bool detectCad();
    // Lets the user choose the kind; true when one was chosen. None without the choice window.
    virtual bool chooseCadKind() { return false; }
    // Around message boxes and macro runs while detection runs: the detection window's timer
    // stops and it leaves the topmost band, and back.
    virtual void pauseDetection() {}
    virtual void resumeDetection() {}

    virtual void showCadNotRunning() = 0;
    // Shows the settings dialog modally for the current kind and sub-version (every allowed
    // kind's sheet with allPages); true when the user changed something and confirmed it. The
    // dialog reads and writes the registry itself.
    virtual bool runSettingsDialog(bool allPages) = 0;

    static BridgeWindows& current();
};

using ScopedBridgeWindows = ScopedService<BridgeWindows>;

bool vkDetectCad();
bool vkChooseCadKind();
void vkPauseDetection();
void vkResumeDetection();
void vkShowCadNotRunning();
