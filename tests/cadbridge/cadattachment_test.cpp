/*
 * Checks how the bridge finds a CAD and attaches to it, using simulated programs. Initialising
 * settles the kind by detection, choice or preset and then connects; later operations reconnect
 * through vkConnectCadAutomation, which also decides whether LISP routines loaded earlier still
 * count. The tests watch the globals this leaves behind and how often the user is told that no CAD
 * runs.
 */
#include "cadbridge/state/bridgesettings.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/attach/cadattachment.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/commands/commands.h"
#include "cadbridge/state/operationframe.h"
#include "cadbridge/windows/vkfrm.h"
#include "cadhost/documents.h"
#include "cadhost/drawing/drawing.h"
#include "common/registry.h"
#include "platform/activeobjects.h"
#include "platform/windowlist.h"
#include "tests/cadbridge/cadfixture.h"

using platform::AutoObject;
using platform::AutoValue;
using platform::SeamChannel;

using CadAttachmentTest = CadBridgeTest;

TEST_F(CadAttachmentTest, DetectionTriesThePreferredKindsQuietlyAndKeepsTheOneThatAnswers)
{
    startAcad(cadhost::AcadIdentity::zwCad(2020));
    // The first kind tried is MicroStation while ZwCAD is what runs, so detection has to pass over
    // at least one failure before it succeeds.
    ASSERT_EQ(vkPlatform[0], CadKind::Ustn); // 2, 1, 21, ... once the settings are read

    vkEnsureInitialized();

    EXPECT_EQ(vkCadKind, CadKind::Icad);
    EXPECT_EQ(vkCadName, "ZwCAD");
    EXPECT_TRUE(vkConnected);
    EXPECT_FALSE(vkLinkOpen) << "the first operation closes the link initialisation opened";
    EXPECT_FALSE(vkUseAutoSettings) << "what was detected stays for the run";
    EXPECT_FALSE(vkDetecting);
    EXPECT_TRUE(vkShowNotRunning);
    EXPECT_EQ(windows.notRunningShown, 0) << "the failed kinds stay silent";
    EXPECT_EQ(vkFrm->TimeoutText, "Program IntelliCAD nie odpowiedział.");
}

TEST_F(CadAttachmentTest, NoCadFoundLeavesNoKindAndTellsTheUserOnce)
{
    EXPECT_FALSE(vkInitialize());

    EXPECT_EQ(vkCadKind, CadKind::None);
    EXPECT_FALSE(vkConnected);
    EXPECT_FALSE(vkDetecting);
    EXPECT_EQ(windows.notRunningShown, 1);
    EXPECT_EQ(vkCadName, "CAD");
    // With no kind kept, the command starts initialisation afresh, which is why the message count
    // goes from 1 to 2.
    EXPECT_EQ(vkSendCommand("_LINE\r"), vkNotSupported) << "every operation tries again";
    EXPECT_EQ(windows.notRunningShown, 2);
}

TEST_F(CadAttachmentTest, WithoutDetectionTheChoiceWindowChoosesAndNoChoiceIsNoKind)
{
    vkAutoDetectPlatform = false;
    EXPECT_FALSE(vkInitialize());
    EXPECT_EQ(vkCadKind, CadKind::None);
    EXPECT_EQ(windows.notRunningShown, 0) << "the user chose nothing";
}

TEST_F(CadAttachmentTest, AnAutoCadThatRefusesAutomationIsReachedOverDdeInAutoMode)
{
    for (const bool autoMode : {true, false}) {
        SCOPED_TRACE(autoMode);
        cadhost::AcadIdentity identity = cadhost::AcadIdentity::autoCad(19);
        // Without ProgIDs the COM lookup cannot find the program, which leaves DDE as the only way
        // in. Auto mode takes it and turns vkUseOle off; with auto mode off the attach fails and
        // vkUseOle stays on.
        identity.progIds.clear(); // no automation server
        startAcad(identity);
        RegWriteString(HKEY_CURRENT_USER, "SOFTWARE\\Ovra\\Vekto", "vkUseAutoSettings",
                       vkBoolToText(autoMode));

        attachAs(CadKind::Acad);

        EXPECT_EQ(vkConnected, autoMode);
        EXPECT_EQ(vkUseOle, !autoMode) << "the technology that worked is kept";
        if (autoMode) {
            // Drops the traffic of attaching, so the single DDE entry counted below belongs to the
            // command.
            seam.transcript().clear();
            EXPECT_EQ(vkSendCommand("_LINE 0,0 1,1\r\r"), vkDone);
            EXPECT_EQ(seam.transcript().texts(SeamChannel::Dde).size(), 1);
        }
        // Clears the kind and ends the program, so the second round detects nothing left from the
        // first.
        vkCadKind = CadKind::None;
        acad.reset();
    }
}

TEST_F(CadAttachmentTest, ConnectingFetchesTheCurrentDocumentAndForgetsLispOfAnotherDrawing)
{
    startAcad(cadhost::AcadIdentity::autoCad(19));
    attachAs(CadKind::Acad);
    const QString first = sandbox.root() + "/a.dxf";
    ASSERT_TRUE(acad->documents().saveAs(acad->activeDrawing(), first).ok);

    // Marks the LISP routine as loaded before every connect, so the flag afterwards tells whether
    // that connect cleared it. It disconnects each time so that every call starts with the link
    // closed.
    auto connectWithFlags = [] {
        vkLispPickLoaded = true;
        const int result = vkConnectCadAutomation();
        vkDisconnect();
        return result;
    };
    // The drawing was saved as a.dxf after the attach, so its name no longer matches the
    // remembered one.
    EXPECT_EQ(connectWithFlags(), 1);
    EXPECT_FALSE(vkLispPickLoaded) << "another drawing than at the attach";
    EXPECT_EQ(vkLastDrawingName, first);
    EXPECT_EQ(connectWithFlags(), 1);
    EXPECT_TRUE(vkLispPickLoaded) << "the same named drawing keeps its routines";
    acad->documents().add(); // an untitled one
    EXPECT_EQ(connectWithFlags(), 1);
    EXPECT_FALSE(vkLispPickLoaded);
    // The same untitled drawing as in the connect before, yet the flag is cleared again, since
    // only a named drawing can be recognised.
    EXPECT_EQ(connectWithFlags(), 1);
    EXPECT_FALSE(vkLispPickLoaded) << "nothing tells unnamed drawings apart";

    seam.faults().raise("Application", "ActiveDocument");
    // Three failures have their own results: -4 when the application refuses its document, -1 when
    // COM is off and 0 when no program is found. Together they show the message once.
    EXPECT_EQ(vkConnectCadAutomation(), -4);
    seam.faults().clear();
    vkUseOle = false;
    EXPECT_EQ(vkConnectCadAutomation(), -1);
    vkUseOle = true;
    acad.reset();
    EXPECT_EQ(vkConnectCadAutomation(), 0);
    EXPECT_EQ(windows.notRunningShown, 1);
}

TEST_F(CadAttachmentTest, DesignCadTriesItsNewerObjectModelFirstAndTellsOnlyTheLastFailure)
{
    vkCadKind = CadKind::DesignCad;
    // Succeeds although no DesignCAD is registered; the failure shows only in the message. Two
    // attempts are made and one message appears, so the quiet first one must also switch
    // vkShowNotRunning back on.
    EXPECT_TRUE(vkInitialize());
    vkDisconnect();
    EXPECT_EQ(windows.notRunningShown, 1) << "the first attempt is quiet";
    EXPECT_TRUE(vkShowNotRunning);
    EXPECT_EQ(vkCadSubVersion, CadSubVersion::None);

    // The older program without DrawingBoundingBox.
    class Document : public AutoObject
    {
    public:
        Document()
            : AutoObject("Document")
        {
            addProperty("Entities",
                        [] { return AutoValue(std::make_shared<AutoObject>("Entities")); });
        }
    };
    class Application : public AutoObject
    {
    public:
        Application()
            : AutoObject("Application")
        {
            addProperty("ActiveDocument", [] { return AutoValue(std::make_shared<Document>()); });
        }
    };
    // Held in a variable so that the program stays registered through the second initialisation.
    const platform::Registration running = platform::ActiveObjects::instance().registerActiveObject(
        "DesignCADExpress.Application", std::make_shared<Application>());
    // Cleared so that the new-model value expected below comes from this initialisation.
    vkCadSubVersion = CadSubVersion::None;
    EXPECT_TRUE(vkInitialize());
    vkDisconnect();
    EXPECT_TRUE(vkConnected);
    EXPECT_EQ(vkCadSubVersion, CadSubVersion::DesignCadNewModel);
    // The two results are separate: the sub-version says the first attempt attached, while this
    // flag says the document has the older object model.
    EXPECT_TRUE(vkDcadOldObjectModel);
    EXPECT_TRUE(vkShowNotRunning) << "put back after a first attempt that worked";
}
