#pragma once

#include "cadbridge/state/bridgeunits.h"
#include "cadbridge/windows/bridgewindows.h"
#include "cadbridge/attach/cadattachment.h"
#include "common/scripteddialogservice.h"
#include "platform/activeobjects.h"
#include "platform/autoobject.h"
#include "platform/seamtestscope.h"
#include "tests/support/sandbox.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// A running CAD as the bridge sees it through the seam: an application whose active document
// has a Utility and a model space, and the call that ends a MicroStation batch.
class FakeCadDocument : public platform::AutoObject
{
public:
    explicit FakeCadDocument(const QString& fullName);

private:
    QString m_fullName;
    std::shared_ptr<platform::AutoObject> m_utility;
    std::shared_ptr<platform::AutoObject> m_modelSpace;
};

class FakeCadApplication : public platform::AutoObject
{
public:
    FakeCadApplication();

    std::shared_ptr<FakeCadDocument> activeDocument;
    int redraws = 0;
};

// Attachment as the real one goes about it, recording what it was asked: initialize reads the
// settings, takes `detectedKind` when no kind is chosen (or reports the CAD as not running),
// and opens the link; connectCadAutomation looks the application up among the running objects.
class FakeCadAttachment : public CadAttachment
{
public:
    bool initialize() override;
    int connectCadAutomation() override;

    int detectedKind = 0;
    QString progId = QStringLiteral("AutoCAD.Application");
    int initializeCalls = 0;
    int automationCalls = 0;
    bool useOleSeenByInitialize = false;
};

class FakeBridgeWindows : public BridgeWindows
{
public:
    void pauseDetection() override { ++detectionPauses; }
    void resumeDetection() override { ++detectionResumes; }
    void showCadNotRunning() override { ++notRunningShown; }
    bool runSettingsDialog(bool allPages) override
    {
        ++settingsDialogs;
        lastAllPages = allPages;
        return settingsDialog ? settingsDialog() : false;
    }

    int detectionPauses = 0;
    int detectionResumes = 0;
    int notRunningShown = 0;
    int settingsDialogs = 0;
    bool lastAllPages = false;
    std::function<bool()> settingsDialog;
};

// One bridge for one test: folders and registry in a sandbox, the seam recording with a manual
// clock, scripted dialogs, the fakes above and the bridge's unit started (and ended after).
class BridgeTest : public ::testing::Test
{
protected:
    // Puts the fake application among the running objects under the attachment's ProgID.
    void runCad();

    Sandbox sandbox;
    platform::SeamTestScope seam;
    ScriptedDialogService dialogs;
    ScopedDialogService scopedDialogs{dialogs};
    FakeCadAttachment attachment;
    ScopedCadAttachment scopedAttachment{attachment};
    FakeBridgeWindows windows;
    ScopedBridgeWindows scopedWindows{windows};
    std::shared_ptr<FakeCadApplication> cad = std::make_shared<FakeCadApplication>();
    platform::Registration cadRunning;
    BridgeUnits units;
};
