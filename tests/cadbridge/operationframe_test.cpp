/*
 * Checks the frame around a bridge operation: a CadOperation chooses the CAD if none is chosen
 * yet, opens the link, and closes it at the end of its scope if it was the one to open it. The
 * link is shared through globals such as vkLinkOpen, vkApp and vkDocument, so nested operations
 * use the same one. The tests count GetActiveObject calls, initialisations and "not running"
 * messages to show how often the bridge really tried.
 */
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/operationframe.h"
#include "tests/cadbridge/bridgefixture.h"

using platform::SeamChannel;

namespace {

// An operation written in the frame, as the bridge's operations are: `work` runs in the kind's
// branch while the link is open.
int sampleOperation(const std::function<void()>& work = {},
                    CadOperation::Start start = CadOperation::Start::EnsureInitialized)
{
    // Has to stand before the switch, because starting the operation may set vkCadKind. As a named
    // local it also keeps the link open until the function returns.
    const CadOperation operation(start);
    switch (vkCadKind) {
    case CadKind::Acad:
        if (work)
            work();
        // The kind can be known while the CAD is not running; then there is no link and the
        // operation fails.
        return vkLinkOpen ? vkDone : vkFailed;
    default: return vkNotSupported;
    }
}

int lookups(const platform::SeamTestScope& seam)
{
    // Counts attempts to find a running CAD, one for each link made by automation.
    return int(seam.transcript().texts(SeamChannel::Automation).filter("GetActiveObject").size());
}

QString activeDrawing()
{
    // Gives a drawing's name only while a link is open, as vkDocument is emptied when the link
    // closes.
    return vkDocument.get("FullName").toText();
}

} // namespace

using OperationFrame = BridgeTest;

TEST_F(OperationFrame, NestedOperationsShareOneLinkAndOnlyTheOpenerClosesIt)
{
    vkCadKind = CadKind::Acad;
    runCad();

    // Both flags start at the wrong answer, so the checks below fail if the work does not run.
    bool innerOpened = true;
    bool openAfterInner = false;
    const int result = sampleOperation([&] {
        {
            // The inner block ends this operation before the link is looked at again.
            const CadOperation inner;
            innerOpened = inner.opened();
        }
        openAfterInner = vkLinkOpen && !vkDocument.isEmpty();
        EXPECT_EQ(sampleOperation(), vkDone) << "a nested operation in the frame";
    });

    EXPECT_EQ(result, vkDone);
    EXPECT_FALSE(innerOpened);
    EXPECT_TRUE(openAfterInner) << "the inner operation left the outer one's link open";
    EXPECT_EQ(lookups(seam), 1) << "one link for all of them";
    EXPECT_FALSE(vkLinkOpen);
    EXPECT_TRUE(vkApp.isEmpty());
    EXPECT_TRUE(vkDocument.isEmpty());
    EXPECT_TRUE(vkModelSpace.isEmpty());
}

TEST_F(OperationFrame, NoCadFoundGivesNotSupportedAfterOneAttemptPerOperation)
{
    EXPECT_EQ(sampleOperation(), vkNotSupported);
    EXPECT_EQ(attachment.initializeCalls, 1) << "vkConnect must not attach a second time";
    EXPECT_EQ(windows.notRunningShown, 1);
    EXPECT_EQ(vkCadKind, CadKind::None);
    EXPECT_FALSE(vkLinkOpen);

    // The next operation tries again, once; so does one that lets vkConnect initialise.
    EXPECT_EQ(sampleOperation(), vkNotSupported);
    // ConnectOnly leaves the initialising to vkConnect, which also tries just once. With the two
    // operations before it, that makes three attempts.
    EXPECT_EQ(sampleOperation({}, CadOperation::Start::ConnectOnly), vkNotSupported);
    EXPECT_EQ(attachment.initializeCalls, 3);
    EXPECT_EQ(windows.notRunningShown, 3);
}

TEST_F(OperationFrame, TheFirstOperationChoosesTheCadAndClosesTheLinkBeforeItsWork)
{
    attachment.detectedKind = CadKind::Acad;
    runCad();
    bool linkWasReopened = false;

    // Two lookups by the time the work runs: one from initialisation and one from the operation's
    // own link. The second operation adds only its own, which makes three.
    EXPECT_EQ(sampleOperation([&] { linkWasReopened = lookups(seam) == 2; }), vkDone);
    EXPECT_EQ(sampleOperation(), vkDone);

    EXPECT_EQ(attachment.initializeCalls, 1) << "the kind stays for the rest of the run";
    EXPECT_TRUE(linkWasReopened)
        << "initialisation's link was closed, the operation opened its own";
    EXPECT_EQ(lookups(seam), 3);
    EXPECT_FALSE(vkLinkOpen);
}

TEST_F(OperationFrame, EveryLinkWorksOnTheCadsCurrentDocument)
{
    vkCadKind = CadKind::Acad;
    runCad();
    QStringList seen;
    const auto remember = [&] { seen << activeDrawing(); };

    sampleOperation(remember);
    // The CAD changes its document between two operations. A document kept from the first link
    // would give a.dwg twice.
    cad->activeDocument = std::make_shared<FakeCadDocument>("/maps/b.dwg");
    sampleOperation(remember);

    EXPECT_EQ(seen, QStringList({"/maps/a.dwg", "/maps/b.dwg"}));
}

TEST_F(OperationFrame, AFailedAutomationAttachLeavesTheLinkClosed)
{
    vkCadKind = CadKind::Acad; // nothing runs

    // True means that the caller owes a vkDisconnect, not that the link can be used; vkLinkOpen
    // tells that.
    EXPECT_TRUE(vkConnect()) << "the caller still closes it";
    EXPECT_FALSE(vkLinkOpen);
    EXPECT_FALSE(vkConnected);
    EXPECT_EQ(windows.notRunningShown, 1);
    vkDisconnect();
    EXPECT_EQ(sampleOperation(), vkFailed) << "the operation's own calls have no link";
}

TEST_F(OperationFrame, ALinkHandedOverByTheBridgeServerIsAutomation)
{
    vkCadKind = CadKind::Acad;
    vkUseOle = false;
    vkLinkFromServer = true;
    // No CAD is started for a lookup here, so the drawing can only be reached through this object.
    vkServerApp = platform::AutoValue(cad);

    QString drawing;
    EXPECT_EQ(sampleOperation([&] { drawing = activeDrawing(); }), vkDone);

    EXPECT_TRUE(vkUseOle);
    EXPECT_TRUE(vkConnected);
    EXPECT_EQ(drawing, "/maps/a.dwg");
    EXPECT_EQ(lookups(seam), 0) << "the server's object is used, none is looked up";
    EXPECT_TRUE(seam.transcript().texts(SeamChannel::DdeLink).isEmpty());
}

TEST_F(OperationFrame, ReleaseEndsTheLinkAndFreesTheBridgeWindow)
{
    vkCadKind = CadKind::Acad;
    vkAppIntf = platform::AutoValue(cad);
    runCad();
    // Left without its vkDisconnect on purpose, so that the release has an open link to end.
    ASSERT_TRUE(vkConnect());
    ASSERT_TRUE(vkFrm);

    // The object in vkAppIntf and the bridge window outlive a single operation, so the release has
    // to clear them as well as the link.
    vkReleaseCadLink();

    EXPECT_FALSE(vkFrm);
    EXPECT_FALSE(vkLinkOpen);
    EXPECT_TRUE(vkApp.isEmpty());
    EXPECT_TRUE(vkDocument.isEmpty());
    EXPECT_TRUE(vkAppIntf.isEmpty());
}
