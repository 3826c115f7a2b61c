/*
 * Builds a fake CAD and the attachment that reaches it, so bridge tests need no real program. A
 * test first registers the application with runCad; initialize then loads the settings, settles
 * the kind and calls vkConnect. connectCadAutomation finds the application by ProgID and walks
 * from it to the document, its Utility and its model space, leaving each in the bridge's globals.
 */
#include "tests/cadbridge/bridgefixture.h"

#include "cadbridge/state/bridgesettings.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/operationframe.h"

using platform::AutoValue;

FakeCadDocument::FakeCadDocument(const QString& fullName)
    : AutoObject(QStringLiteral("Document"))
    , m_fullName(fullName)
    , m_utility(std::make_shared<AutoObject>(QStringLiteral("Utility")))
    , m_modelSpace(std::make_shared<AutoObject>(QStringLiteral("ModelSpace")))
{
    addProperty(QStringLiteral("FullName"), [this] { return AutoValue(m_fullName); });
    addProperty(QStringLiteral("Utility"), [this] { return AutoValue(m_utility); });
    addProperty(QStringLiteral("ModelSpace"), [this] { return AutoValue(m_modelSpace); });
}

FakeCadApplication::FakeCadApplication()
    : AutoObject(QStringLiteral("Application"))
    , activeDocument(std::make_shared<FakeCadDocument>(QStringLiteral("/maps/a.dwg")))
{
    // The member is read at each request, so a test that replaces activeDocument changes what the
    // next connect receives.
    addProperty(QStringLiteral("ActiveDocument"), [this] { return AutoValue(activeDocument); });
    addMethod(QStringLiteral("RedrawAllViews"), [this](platform::AutoArgs&) {
        ++redraws;
        return AutoValue();
    });
}

bool FakeCadAttachment::initialize()
{
    ++initializeCalls;
    vkLoadBridgeSettings();
    // Recorded straight after loading, before connecting, so a test sees the setting as it was
    // read.
    useOleSeenByInitialize = vkUseOle;
    if (vkCadKind == CadKind::None) {
        if (detectedKind == CadKind::None) {
            if (vkShowNotRunning)
                vkShowCadNotRunning();
            return false;
        }
        vkCadKind = detectedKind;
    }
    vkCadName = vkCadKindName(vkCadKind);
    return vkConnect();
}

int FakeCadAttachment::connectCadAutomation()
{
    ++automationCalls;
    if (!vkUseOle)
        return -1; // as the real one: without COM nothing is attached
    try {
        // A link that came from the server already has its application in vkApp, so only the
        // document and its parts are fetched again.
        if (!vkLinkFromServer)
            vkApp = platform::ActiveObjects::instance().getActiveObject(progId);
        vkDocument = vkApp.get(QStringLiteral("ActiveDocument"));
        vkUtility = vkDocument.get(QStringLiteral("Utility"));
        vkModelSpace = vkDocument.get(QStringLiteral("ModelSpace"));
        // Results are 1 for attached, 0 for an automation error and -1 when COM is off; only the 0
        // can bring up the not-running message.
        return 1;
    } catch (const platform::AutomationError&) {
        if (vkShowNotRunning)
            vkShowCadNotRunning();
        return 0;
    }
}

void BridgeTest::runCad()
{
    cadRunning = platform::ActiveObjects::instance().registerActiveObject(attachment.progId, cad);
}
