#pragma once

#include "cadbridge/state/bridgeunits.h"
#include "cadbridge/windows/bridgewindows.h"
#include "cadbridge/attach/cadattachment.h"
#include "cadbridge/windows/qtbridgewindows.h"
#include "common/manualclock.h"
#include "common/scripteddialogservice.h"
#include "platform/seamtestscope.h"
#include "tests/cadbridge/windowscript.h"
#include "tests/support/sandbox.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

// An attachment that answers for one kind only: it records every attempt with a kind and how
// deeply attempts nest, and runs the test's `during` inside each one. With no kind it only
// reports failure (the detection under test is the caller's).
class ProbeAttachment : public CadAttachment
{
public:
    bool initialize() override;
    int connectCadAutomation() override { return 0; }

    int runningKind = 0;
    std::vector<int> attempts;
    int deepest = 0;
    std::function<void(int kind)> during;

private:
    int m_depth = 0;
};

// The bridge's own windows for one test: folders and registry in a sandbox, the seam recording,
// the clock manual, message dialogs and windows scripted, the probe as the attachment.
class BridgeWindowsTest : public ::testing::Test
{
protected:
    void TearDown() override;

    Sandbox sandbox;
    platform::SeamTestScope seam;
    ManualClock clock;
    ScopedClock scopedClock{clock};
    ScriptedDialogService dialogs;
    ScopedDialogService scopedDialogs{dialogs};
    ProbeAttachment attachment;
    ScopedCadAttachment scopedAttachment{attachment};
    QtBridgeWindows windows;
    ScopedBridgeWindows scopedWindows{windows};
    WindowScript script;
    BridgeUnits units;
};

// The first modal window of that name now open, or null.
QDialog* openWindow(const QString& name);
