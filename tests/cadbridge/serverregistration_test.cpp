/*
 * Tests that a running CAD is taken over through the server it registers with. The bridge finds a
 * CAD window and sends it a text that loads a LISP file; the CAD then adds itself to the server,
 * and the bridge takes the new entry into its global link state. The first two tests use a fake
 * window that records the load and registers itself, while the rest run the embedded CAD, the last
 * two by way of detection. Because the link state is global, the table tests reset the kind and
 * the server flag at the start of each row.
 */
#include "cadbridge/attach/bridgeserver.h"
#include "cadbridge/attach/bridgeserverstandin.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/attach/serverregistration.h"
#include "cadbridge/commands/lisp.h"
#include "cadhost/acad/acadapplication.h"
#include "common/registry.h"
#include "platform/automationerror.h"
#include "platform/windowmessages.h"
#include "tests/cadbridge/bridgefixture.h"
#include "tests/cadbridge/cadfixture.h"
#include "tests/cadbridge/windowsfixture.h"

#include <QFile>
#include <QRegularExpression>

#include <memory>
#include <optional>

using platform::WindowHandle;

namespace {

// A CAD window that does with what it is sent what the CAD would: it reads the LISP file the
// load names and, when it is meant to, registers its application with the running server.
class RegisteringCad : public platform::WindowOwner
{
public:
    // Everything happens while the message is handled: the text is recorded, the LISP file is read
    // and the application is added to the server. The file has to be read here, because the tests
    // expect it to be gone once the registration call returns.
    qintptr copyData(WindowHandle, WindowHandle, quintptr dataId, const QByteArray& data) override
    {
        const QString text = platform::textFromCopyData(data);
        loads << text;
        dataIds.push_back(dataId);
        // Group 1 is what is typed before the load and group 2 is the path. The optional blank and
        // the optional return let one pattern take both forms: (load "a.lsp") and (load"a.lsp")
        // followed by a return each give a.lsp.
        static const QRegularExpression load(QStringLiteral("^(.*)\\(load ?\"([^\"]+)\"\\)\r?$"));
        if (const auto m = load.match(text); m.hasMatch()) {
            typedBefore = m.captured(1);
            lispFile = m.captured(2);
            lisp = QString::fromUtf8(Sandbox::readFile(lispFile));
        }
        // Registration does not depend on the pattern above having matched, so a malformed load
        // shows up in the recorded strings and not as an absent server entry.
        if (registers) {
            try {
                // The arguments go in the order application, sub-version, kind, the same order in
                // which kConnectorLisp passes the CAD object, 0 and its %1.
                vkGetBridgeServer().call(QStringLiteral("AddCadApp"),
                                         {platform::AutoValue(application), subVersion, kind});
            } catch (const platform::AutomationError&) {
                // no server: the CAD's LISP fails, nobody is told
            }
        }
        // A non-zero result is how a window tells the sender of WM_COPYDATA that it has processed
        // the data.
        return 1;
    }
    void postedMessage(WindowHandle, const platform::WindowMessage& message) override
    {
        // Only key-down messages are kept, so the expected list holds one code per key pressed,
        // whatever else is posted to the window.
        if (message.message == platform::WmKeyDown)
            keysDown.push_back(int(message.wParam));
    }

    bool registers = true;
    int kind = 0;
    double subVersion = 0.0;
    // Every window gets its own application object, so comparing it with vkAppIntf shows that the
    // entry taken came from this window.
    std::shared_ptr<FakeCadApplication> application = std::make_shared<FakeCadApplication>();

    // Grows together with dataIds, one element per message, whether or not the text turned out to
    // be a load.
    QStringList loads;
    std::vector<quintptr> dataIds;
    QString typedBefore; // what the load is typed after
    QString lispFile;
    QString lisp;
    std::vector<int> keysDown;
};

// One CAD window on the desktop for a test.
class CadWindowOnDesktop
{
public:
    CadWindowOnDesktop(const QString& className, const QString& title,
                       const std::shared_ptr<RegisteringCad>& cad)
        : m_handle(platform::WindowList::instance().add(className, title, cad))
    {
    }
    // WindowList is one shared list, so a window left in it would still be there to be found in
    // the next row of a table.
    ~CadWindowOnDesktop() { platform::WindowList::instance().remove(m_handle); }
    // A copy would hold the same handle and remove the window a second time, or too early.
    CadWindowOnDesktop(const CadWindowOnDesktop&) = delete;
    CadWindowOnDesktop& operator=(const CadWindowOnDesktop&) = delete;

private:
    WindowHandle m_handle;
};

// The 0 is the sub-version and %1 the kind, so arg(12) ends the call with "0 12)". It is the LISP
// expected for CADs that register without a loader file.
const QString kConnectorLisp =
    QStringLiteral("(vl-load-com) (setq vkapp (vlax-get-or-create-object "
                   "\"VektoSvrConnector.VkConApplication\")) (vlax-invoke-method vkapp "
                   "'AddCadApp (vlax-get-Acad-Object) 0 %1) (vlax-release-object vkapp)");

} // namespace

class ServerRegistration : public BridgeWindowsTest
{
protected:
    void SetUp() override
    {
        vkSetAllowedCadKinds({CadKind::Ustn7, CadKind::Ustn, CadKind::Acad, CadKind::Icad});
    }

    // Writes the file to the folder program/Vekto of the sandbox and gives back its full path,
    // which the expected LISP has to contain.
    QString loader(const QString& name) const
    {
        return sandbox.writeFile(QStringLiteral("program/Vekto/") + name, "loader");
    }
};

// One row per kind of window: each is recognised by its title or class, gets its own LISP and ends
// up attached from the server's entry.
TEST_F(ServerRegistration, TheCadWindowFoundLoadsItsRegistrationAndTheNewEntryIsTaken)
{
    struct Case
    {
        const char* what;
        QString className;
        QString title;
        QString loaderName; // a support file the registration runs; empty: none
        QString lisp;       // %1: the loader's path
        bool loadWithBlank; // progeCAD: (load "...") typed, Enter and Escape after it
        int kind;
        double subVersion;
        // The server holds a real and the bridge keeps a whole number, rounded to the nearest:
        // 2020.6 becomes 2021, where cutting it off would give 2020.
        int takenSubVersion;
    };
    const Case cases[] = {
        {"AutoCAD by its title",
         "AfxFrameOrView",
         "AutoCAD 2008 - [Rysunek1.dwg]",
         {},
         kConnectorLisp.arg(12),
         false,
         CadKind::Acad,
         0.0,
         0},
        {"Bricscad by its title",
         "BricscadMainWindow",
         "Bricscad V12 - [a.dwg]",
         {},
         kConnectorLisp.arg(12),
         false,
         CadKind::Acad,
         0.0,
         0},
        {"progeCAD 2012 by its title, through its VBA loader", "IntelliCADApplicationWindow",
         "progeCAD 2012 Professional - [a.dwg]", "Vekto_Loader_proge_1.vbi",
         "(command \"_-vbaload\" \"%1\") (command \"_-vbarun\" \"AddCadApp\")", true, CadKind::Icad,
         2012.0, 2012},
        {"ZwCAD by its class, through its VBA loader", "ZwCADApplicationWindow",
         "ZWCAD 2020 - [a.dwg]", "Vekto_Loader_1.zvb",
         "(command \"_-vbaload\" \"%1\" \"_-vbarun\" \"AddCadApp\")", false, CadKind::Icad, 2020.6,
         2021},
        {"an IntelliCAD by its class",
         "ICADApplicationWindow",
         "IntelliCAD 8 - [a.dwg]",
         {},
         kConnectorLisp.arg(21),
         false,
         CadKind::Icad,
         0.0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Created anew in each row, so that an entry added by an earlier row cannot be there
        // already when the bridge looks for a new one.
        const BridgeServerStandIn server;
        vkCadKind = CadKind::None;
        vkLinkFromServer = false;
        vkAppIntf = {};
        // A clock of the row's own makes sleeps() hold only this row's waits; with a shared one
        // the exact comparison with a single 1500 would fail from the second row on.
        ManualClock caseClock;
        const ScopedClock scopedCaseClock(caseClock);
        attachment.attempts.clear();
        attachment.runningKind = c.kind;
        // The loader has to be on disk before the call, since without it no load is sent, as the
        // ZwCAD row of the next test shows.
        const QString loaderPath = c.loaderName.isEmpty() ? QString() : loader(c.loaderName);
        auto cad = std::make_shared<RegisteringCad>();
        cad->kind = c.kind;
        cad->subVersion = c.subVersion;
        const CadWindowOnDesktop window(c.className, c.title, cad);

        EXPECT_TRUE(vkRegisterCadWindowWithServer());

        // Stops the test on a mismatch, because loads.front() below needs an element.
        ASSERT_EQ(cad->loads.size(), 1);
        EXPECT_EQ(cad->dataIds, std::vector<quintptr>(1, 0));
        EXPECT_TRUE(cad->lispFile.startsWith(sandbox.tempFolder())) << cad->lispFile.toStdString();
        EXPECT_TRUE(cad->lispFile.endsWith(".lsp"));
        // No automation yet: the command line trusts the folder for the load, the file takes it
        // back first.
        EXPECT_EQ(cad->typedBefore, vkTrustFolderLisp(sandbox.tempFolder() + '/'));
        // With loadWithBlank the text has a blank after load and no return at its end, since Enter
        // follows as a key press. Otherwise the return that runs the line is part of the text.
        EXPECT_EQ(cad->loads.front(), cad->typedBefore + (c.loadWithBlank ? "(load \"" + cad->lispFile + "\")"
                                                                          : "(load\"" + cad->lispFile + "\")\r"));
        // The file first undoes the change to the trusted folders, then registers the CAD. A
        // loader row still has %1 open for the path, while the connector LISP had its %1 filled
        // with the kind in the table.
        EXPECT_EQ(cad->lisp, vkRestoreTrustLisp() + '\r' + (c.loaderName.isEmpty() ? c.lisp : c.lisp.arg(loaderPath)));
        EXPECT_FALSE(QFile::exists(cad->lispFile)) << "the LISP file is deleted after the load";
        const std::vector<int> keys = {int(platform::VkReturn), int(platform::VkEscape)};
        // The order counts: Enter runs the typed load and Escape comes after it. The other CADs
        // must get no keys.
        EXPECT_EQ(cad->keysDown, c.loadWithBlank ? keys : std::vector<int>());
        EXPECT_EQ(caseClock.sleeps(), std::vector<int>{1500})
            << "the CAD is given time to register";

        EXPECT_EQ(vkCadKind, c.kind);
        EXPECT_EQ(vkCadSubVersion, c.takenSubVersion) << "the server's real, rounded";
        EXPECT_EQ(vkAppIntf, platform::AutoValue(cad->application));
        EXPECT_EQ(vkServerApp, platform::AutoValue(cad->application));
        EXPECT_TRUE(vkLinkFromServer);
        EXPECT_EQ(attachment.attempts, std::vector<int>{c.kind}) << "attached once, by the server";
        EXPECT_FALSE(vkLinkOpen);
    }
}

// Each row breaks one condition. The call must then return false and leave the kind, the server
// flag and the attach attempts untouched, even where the load did reach the window.
TEST_F(ServerRegistration, WithoutANewEntryNothingIsTaken)
{
    struct Case
    {
        const char* what;
        QString className;
        QString title;
        bool serverRuns;
        bool cadRegisters;
        bool loaderInstalled;
        std::vector<int> allowed;
        bool sent; // the load reached the window
    };
    const std::vector<int> program = {CadKind::Ustn7, CadKind::Ustn, CadKind::Acad, CadKind::Icad};
    const Case cases[] = {
        {"the server does not run", "IntelliCADApplicationWindow", "IntelliCAD", false, true, true,
         program, true},
        {"the CAD does not register", "IntelliCADApplicationWindow", "IntelliCAD", true, false,
         true, program, true},
        {"the ZwCAD loader is not installed", "ZwCADApplicationWindow", "ZWCAD 2020", true, true,
         false, program, false},
        {"AutoCAD is not a kind of this program",
         "AfxFrameOrView",
         "AutoCAD 2008",
         true,
         true,
         true,
         {CadKind::Ustn, CadKind::Icad},
         false},
        {"IntelliCAD is not a kind of this program",
         "IntelliCADApplicationWindow",
         "IntelliCAD",
         true,
         true,
         true,
         {CadKind::Ustn, CadKind::Acad},
         false},
        {"no CAD window", "MstnTop", "MicroStation", true, true, true, program, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Optional, because a server must exist in some rows only and yet live to the end of the
        // row; it goes before the next one begins.
        std::optional<BridgeServerStandIn> server;
        if (c.serverRuns)
            server.emplace();
        // Builds the list with a return on both sides of every number: kinds 2 and 21 give
        // \r2\r21\r. A search that includes the returns therefore does not find 1 inside 21.
        vkAllowedKinds = u'\r';
        for (const int kind : c.allowed)
            vkAllowedKinds += QString::number(kind) + u'\r';
        vkCadKind = CadKind::None;
        vkLinkFromServer = false;
        attachment.attempts.clear();
        // The sandbox lasts for the whole test, so a loader written by an earlier row is still
        // there and has to be deleted for the row that does without it.
        if (c.loaderInstalled)
            loader(QStringLiteral("Vekto_Loader_1.zvb"));
        else
            QFile::remove(sandbox.programFolder() + "/Vekto/Vekto_Loader_1.zvb");
        auto cad = std::make_shared<RegisteringCad>();
        cad->registers = c.cadRegisters;
        cad->kind = CadKind::Icad;
        const CadWindowOnDesktop window(c.className, c.title, cad);

        EXPECT_FALSE(vkRegisterCadWindowWithServer());

        EXPECT_EQ(cad->loads.size(), c.sent ? 1 : 0);
        EXPECT_EQ(vkCadKind, CadKind::None);
        EXPECT_FALSE(vkLinkFromServer);
        EXPECT_TRUE(attachment.attempts.empty());
        // Only a window that received a load knows a file name to check.
        if (c.sent) {
            EXPECT_FALSE(QFile::exists(cad->lispFile));
        }
    }
}

// The embedded CAD registering itself: its LISP creates the connector, which adds the CAD to
// the running server.
class EmbeddedCadRegistration : public CadBridgeTest
{
protected:
    void SetUp() override
    {
        vkSetAllowedCadKinds({CadKind::Ustn7, CadKind::Ustn, CadKind::Acad, CadKind::Icad});
    }
};

// Here nothing is faked on the CAD's side: the entry can get into the server only if the embedded
// CAD really loads and runs the LISP file it is sent.
TEST_F(EmbeddedCadRegistration, TheCadCreatesTheConnectorAndIsTakenFromTheServer)
{
    struct Case
    {
        const char* what;
        cadhost::AcadIdentity identity;
        int kind;
    };
    cadhost::AcadIdentity olderAutoCad = cadhost::AcadIdentity::autoCad(17);
    olderAutoCad.title = QStringLiteral("AutoCAD 2008");
    const Case cases[] = {
        {"IntelliCAD", cadhost::AcadIdentity::intelliCad(), CadKind::Icad},
        {"AutoCAD", olderAutoCad, CadKind::Acad},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const BridgeServerStandIn server;
        vkCadKind = CadKind::None;
        vkLinkFromServer = false;
        startAcad(c.identity);
        // Drops what was recorded while the CAD started, so that commands().front() is the line
        // that the registration sent.
        seam.transcript().clear();

        EXPECT_TRUE(vkRegisterCadWindowWithServer());

        ASSERT_EQ(server.entries().size(), 1u);
        EXPECT_EQ(server.entries().front().kind, c.kind);
        EXPECT_EQ(server.entries().front().application, platform::AutoValue(acad->application()));
        ASSERT_FALSE(commands().isEmpty());
        // The load check is on: the command line trusts the folder for the load.
        EXPECT_TRUE(commands().front().startsWith(vkTrustFolderLisp(sandbox.tempFolder() + '/') + "(load\"" +
                                                  sandbox.tempFolder()))
            << commands().front().toStdString();
        // The text belongs to the CAD's question about trusted locations. If it were asked, the
        // trust typed before the load would not have taken effect.
        for (const QString& prompt : user.prompts())
            EXPECT_FALSE(prompt.contains("zaufanymi lokalizacjami")) << prompt.toStdString();
        EXPECT_EQ(vkCadKind, c.kind);
        EXPECT_TRUE(vkLinkFromServer);
        EXPECT_EQ(vkAppIntf, platform::AutoValue(acad->application()));
        EXPECT_FALSE(vkLinkOpen);
        EXPECT_FALSE(temporaryFiles().join(' ').contains(".lsp")) << "the LISP file is deleted";
        // The kind is reset before the CAD is destroyed, so the bridge does not count as attached
        // to a CAD that is gone.
        vkCadKind = CadKind::None;
        acad.reset();
    }
}

// No server runs in this test, so the CAD has to be found by detection itself.
TEST_F(EmbeddedCadRegistration, DetectionFindsTheRunningIntelliCadAtTheThirdAttempt)
{
    QtBridgeWindows detectionWindows;
    const ScopedBridgeWindows scopedDetection(detectionWindows);
    WindowScript script;
    script.expect(QStringLiteral("VektodetectFrm"), {});
    startAcad(cadhost::AcadIdentity::intelliCad());
    // The order in which kinds are tried: 2 and 1 fail because only an IntelliCAD was started, and
    // 21 in third place finds it.
    vkPlatform = {2, 1, 21, 12, 11, 41, 31, 60};

    EXPECT_TRUE(vkDetectCad());

    EXPECT_EQ(vkCadKind, CadKind::Icad);
    EXPECT_FALSE(vkLinkOpen);
    EXPECT_TRUE(vkShowNotRunning);
    EXPECT_TRUE(script.problems().isEmpty()) << script.problems().join('\n').toStdString();
}

// Detection begins with command lines and ends with automation: the CAD found first by the 12 at
// the head of vkPlatform is registered with the server and its entry replaces the first link.
TEST_F(EmbeddedCadRegistration, AnAutoCadReachedOverDdeInAutoModeMovesToTheServer)
{
    QtBridgeWindows detectionWindows;
    const ScopedBridgeWindows scopedDetection(detectionWindows);
    WindowScript script;
    script.expect(QStringLiteral("VektodetectFrm"), {});
    const BridgeServerStandIn server;
    // Has to be written before vkDetectCad, whose outcome this test ties to the setting.
    RegWriteString(HKEY_CURRENT_USER, "SOFTWARE\\Ovra\\Vekto\\ACAD", "useaxauto", "0");
    startAcad(cadhost::AcadIdentity::autoCad(19));
    vkPlatform = {12, 2, 1, 21, 11, 41, 31, 60};

    EXPECT_TRUE(vkDetectCad());

    EXPECT_EQ(vkCadKind, CadKind::Acad);
    ASSERT_EQ(server.entries().size(), 1u);
    EXPECT_EQ(server.entries().front().kind, CadKind::Acad);
    EXPECT_TRUE(vkUseOle) << "automation through the server from now on";
    EXPECT_TRUE(vkLinkFromServer);
    EXPECT_EQ(vkAppIntf, platform::AutoValue(acad->application()));
    EXPECT_TRUE(commands().join('\n').contains("_CMDACTIVE\r"));
    const std::vector<int>& sleeps = clock.sleeps();
    // Looks for the 3000 ms wait anywhere in the list, since detection may sleep at other points
    // as well.
    EXPECT_NE(std::find(sleeps.begin(), sleeps.end(), 3000), sleeps.end());
    EXPECT_FALSE(vkLinkOpen);
    EXPECT_TRUE(script.problems().isEmpty()) << script.problems().join('\n').toStdString();
}
