#pragma once

#include "cadbridge/windows/bridgewindows.h"

class TVektodetectFrm;

// The bridge's windows as the user sees them: the detection window (with the registration
// through the bridge server when no preferred kind answers), the choice window, the "CAD not
// running" window and the CAD-platform settings dialog. Each is created for one modal showing.
class QtBridgeWindows final : public BridgeWindows
{
public:
    bool detectCad() override;
    bool chooseCadKind() override;
    void pauseDetection() override;
    void resumeDetection() override;
    void showCadNotRunning() override;
    bool runSettingsDialog(bool allPages) override;

private:
    TVektodetectFrm* m_detection = nullptr; // while the detection window is open
};
