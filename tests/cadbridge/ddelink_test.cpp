/*
 * Connects to a CAD over DDE and checks which links were asked for, in which order, and what the
 * attempt leaves in the bridge's global state. A test sets vkCadKind, registers a server with
 * serve() if a CAD is to answer, runs vkConnect and vkDisconnect, then reads the seam's transcript
 * and the vk globals. SetUp turns OLE off first, so that the links go through DDE.
 */
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/operationframe.h"
#include "platform/dde.h"
#include "tests/cadbridge/bridgefixture.h"

using platform::SeamChannel;

namespace {

// The order matters: it is the expected search order, and vkDdeServiceIndex is the position here
// counted from 1. "AutoCAD.R16.DDE" stands at list index 5 and is remembered as 6.
const QStringList kAcadServices = {
    "AutoCAD LT.DDE",  "AutoCAD.DDE",     "AutoCAD.R13.DDE", "AutoCAD.R14.DDE", "AutoCAD.R15.DDE",
    "AutoCAD.R16.DDE", "AutoCAD.R17.DDE", "AutoCAD.R18.DDE", "AutoCAD.R19.DDE", "AutoCAD.R20.DDE",
    "AutoCAD.R21.DDE", "AutoCAD.R22.DDE", "AutoCAD.R23.DDE", "AutoCAD.R24.DDE", "AutoCAD.R25.DDE",
};

QStringList withTopic(const QStringList& services, const QString& topic)
{
    QStringList links;
    for (const QString& service : services)
        links << service + '|' + topic;
    return links;
}

} // namespace

class DdeLink : public BridgeTest
{
protected:
    void SetUp() override { vkUseOle = false; }

    // A CAD answering on the service; it takes every text.
    void serve(const QString& service, const QString& topic = "SYSTEM")
    {
        server = platform::DdeServers::instance().registerServer(
            service, topic, [](const QByteArray&, bool) { return true; });
    }
    QStringList linksAsked() const { return seam.transcript().texts(SeamChannel::DdeLink); }
    // vkConnect answers true even when no CAD was found, so the outcome has to be read from
    // vkConnected.
    void connectAndClose()
    {
        ASSERT_TRUE(vkConnect());
        vkDisconnect();
    }

    platform::Registration server;
};

TEST_F(DdeLink, AutoCadServicesAreSearchedInOrderAndTheOneThatAnsweredIsRemembered)
{
    vkCadKind = CadKind::Acad;
    serve("AutoCAD.R16.DDE");

    connectAndClose();
    EXPECT_TRUE(vkConnected);
    EXPECT_EQ(vkDdeServiceIndex, 6);
    // The first six names include the one that answered; nothing after it may be asked.
    EXPECT_EQ(linksAsked(), withTopic(kAcadServices.mid(0, 6), "SYSTEM"));
    EXPECT_FALSE(vkDDEClientConv) << "the conversation is freed by the disconnect";

    seam.transcript().clear();
    connectAndClose();
    EXPECT_EQ(linksAsked(), QStringList{"AutoCAD.R16.DDE|SYSTEM"}) << "only the remembered one";
    EXPECT_EQ(windows.notRunningShown, 0);
}

TEST_F(DdeLink, NoServiceAnswersSoEveryOneIsTriedAndTheUserIsToldOnce)
{
    vkCadKind = CadKind::Acad;

    connectAndClose();
    EXPECT_FALSE(vkConnected);
    // 0 means that no service is remembered, so the next connection searches from the start.
    EXPECT_EQ(vkDdeServiceIndex, 0);
    EXPECT_EQ(linksAsked(), withTopic(kAcadServices, "SYSTEM"));
    EXPECT_EQ(windows.notRunningShown, 1);

    vkShowNotRunning = false;
    connectAndClose();
    EXPECT_EQ(windows.notRunningShown, 1);
}

TEST_F(DdeLink, TheServiceThatAnswersSetsSubVersionAndCancelPrefix)
{
    const QString cancel = "(command)\r";
    struct Case
    {
        int index;
        int subVersion;
        QString prefix;
    };
    // Indexes 9 and 10 are the two sides of a boundary: R19 keeps the cancel prefix, R20 empties
    // it.
    for (const Case& c : {Case{1, CadSubVersion::AcadLt, cancel}, Case{2, 0, cancel},
                          Case{9, 0, cancel}, Case{10, 0, ""}, Case{15, 0, ""}}) {
        SCOPED_TRACE(kAcadServices[c.index - 1].toStdString());
        vkCadKind = CadKind::Acad;
        vkCadSubVersion = 0;
        vkCancelPrefix = cancel;
        // A remembered index would skip the search, and the previous round's service would be
        // asked instead.
        vkDdeServiceIndex = 0;
        serve(kAcadServices[c.index - 1]);

        connectAndClose();

        EXPECT_EQ(vkDdeServiceIndex, c.index);
        EXPECT_EQ(vkCadSubVersion, c.subVersion);
        EXPECT_EQ(vkCancelPrefix, c.prefix);
    }
}

TEST_F(DdeLink, MicroStationLinksToItsKeyinTopic)
{
    for (const int kind : {CadKind::Ustn7, CadKind::Ustn}) {
        seam.transcript().clear();
        vkCadKind = kind;
        serve("Ustn", "keyin");
        bool linked = false;
        {
            // The conversation is used while the operation is alive; the result is kept in a
            // variable for the checks after the scope.
            const CadOperation operation;
            linked = vkDDEClientConv && vkDDEClientConv->executeMacro("lv=1", false);
        }
        EXPECT_TRUE(vkConnected);
        EXPECT_TRUE(linked);
        EXPECT_EQ(linksAsked(), QStringList{"Ustn|keyin"});
    }
}

TEST_F(DdeLink, KindsWithoutDdeNeverCountAsConnected)
{
    vkCadKind = CadKind::OvCad;
    // Starts from a stale true, so the check below proves that connecting resets it.
    vkConnected = true;

    connectAndClose();

    EXPECT_FALSE(vkConnected);
    EXPECT_TRUE(linksAsked().isEmpty());
    EXPECT_EQ(windows.notRunningShown, 1);
}
