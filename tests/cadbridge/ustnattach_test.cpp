/*
 * Checks which routes the bridge tries to attach to a MicroStation, in what order, and what kind,
 * sub-version and OLE flag come out. A MicroStationDesktop turns a plain Desktop description into
 * a fake window, automation objects and a DDE server; the attach functions then run against these,
 * and routes() boils the recorded transcript down to a short list. Both the automation fake and
 * the DDE server pass key-ins to runMacroKeyin, which really runs the BASIC file named there.
 * Results come back in global vk variables, so these have to be reset between attaches within one
 * test.
 */
#include "cadbridge/attach/comobjects.h"
#include "cadbridge/attach/ustnattach.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadhost/basic/basichost.h"
#include "cadhost/basic/basicinterpreter.h"
#include "common/registry.h"
#include "platform/activeobjects.h"
#include "platform/codepage.h"
#include "platform/dde.h"
#include "platform/windowlist.h"
#include "tests/cadbridge/cadfixture.h"

#include <optional>

using platform::AutoArgs;
using platform::AutoObject;
using platform::AutoValue;
using platform::SeamChannel;

namespace {

const QString kV7 = "MicroStation.Application";
const QString kV8 = "MicroStationDGN.Application";

// The session a macro of a MicroStation on these desktops sees: its version, nothing else.
class SessionOnly : public cadhost::basic::MacroHost
{
public:
    explicit SessionOnly(QString version)
        : m_version(std::move(version))
    {
    }
    // Names are compared in lower case, so this host counts on the interpreter to fold them first;
    // "MbeSession" as written in a macro would not match here.
    bool hasObject(const QString& o) const override { return o == "mbesession"; }
    bool hasMember(const QString& o, const QString& m) const override
    {
        return o == "mbesession" && (m == "msversion" || m == "msproduct");
    }
    cadhost::basic::Value member(const QString&, const QString& m) override
    {
        return m == "msversion" ? cadhost::basic::Value::text(m_version)
                                : cadhost::basic::Value::integer(0);
    }
    // Assignments and printed text are swallowed without an error, so they cannot make a macro
    // fail; the session stays as constructed.
    void setMember(const QString&, const QString&, const cadhost::basic::Value&) override {}
    bool hasFunction(const QString&) const override { return false; }
    cadhost::basic::Value call(const QString&, cadhost::basic::Arguments&) override
    {
        return {};
    }
    std::optional<QStringList> recordFields(const QString&) const override { return {}; }
    void print(const QString&) override {}

private:
    QString m_version;
};

// "MACRO <file>" as MicroStation takes it: the BASIC file is run, reading the version from
// MbeSession.
void runMacroKeyin(const QString& keyin, const QString& version)
{
    // Other key-ins are dropped quietly, so a fake accepts whatever else is sent to it without
    // failing the test.
    if (!keyin.startsWith("MACRO "))
        return;
    // Skips the six characters of "MACRO ". A quoted path then loses its first and last character,
    // so an opening quote requires a closing one at the very end.
    QString file = keyin.mid(6).trimmed();
    if (file.startsWith('"'))
        file = file.mid(1, file.size() - 2);
    SessionOnly session(version);
    // The file is read when the key-in arrives, so it must already be in the sandbox. The macro
    // has finished when this returns, and the sender can then look for its results.
    const cadhost::basic::MacroResult result = cadhost::basic::runMacro(
        platform::decodeText(Sandbox::readFile(file)), session);
    EXPECT_TRUE(result.ok) << result.line << ": " << result.message.toStdString();
}

class FakeDgnInfo : public AutoObject
{
public:
    FakeDgnInfo()
        : AutoObject("MbeDgnInfo")
    {
        addProperty("dgnFileName", [] { return AutoValue("C:\\maps\\a.dgn"); });
    }
};

// A MicroStation application of either generation with an open design file.
class FakeUstnApplication : public AutoObject
{
public:
    explicit FakeUstnApplication(QString version)
        : AutoObject("Application")
        , m_version(std::move(version))
        , m_document(std::make_shared<AutoObject>("DesignFile"))
        , m_info(std::make_shared<FakeDgnInfo>())
    {
        addProperty("Version", [this] { return AutoValue(m_version); });
        addProperty("HasActiveDesignFile", [] { return AutoValue(true); });
        // Both property names lead to the same object, so one fake fits either generation. What
        // tells them apart is the version and the program id used for registration.
        addProperty("ActiveDesignFile", [this] { return AutoValue(m_document); });
        addProperty("ActiveDocument", [this] { return AutoValue(m_document); });
        addProperty("MbeDgnInfo", [this] { return AutoValue(m_info); });
        addMethod("MbeSendCommand", [this](AutoArgs& a) {
            runMacroKeyin(platform::argument(a, 0).toText(), m_version);
            return AutoValue();
        });
    }

private:
    QString m_version;
    std::shared_ptr<AutoObject> m_document;
    std::shared_ptr<AutoObject> m_info;
};

// What of MicroStation is there in one case.
struct Desktop
{
    // A window is there unless a case removes it; without one the attach has to give up before
    // trying a route, even if a V8 object is registered.
    bool window = true;
    std::optional<QString> runningV8;  // version of a running V8 object
    std::optional<QString> runningV7;  // version of an object answering as V7
    std::optional<QString> ddeVersion; // version told over DDE
    // Creatable is separate from running: with just this set, looking up the active object finds
    // nothing while creating one works.
    bool creatableV8 = false;
    bool creatableV7 = false;
};

class MicroStationDesktop
{
public:
    explicit MicroStationDesktop(const Desktop& d)
    {
        auto& objects = platform::ActiveObjects::instance();
        if (d.window)
            m_window = platform::WindowList::instance().add("MstnTop", "MicroStation");
        if (d.runningV8)
            m_keep.push_back(objects.registerActiveObject(
                kV8, std::make_shared<FakeUstnApplication>(*d.runningV8)));
        if (d.runningV7)
            m_keep.push_back(objects.registerActiveObject(
                kV7, std::make_shared<FakeUstnApplication>(*d.runningV7)));
        if (d.ddeVersion) {
            // The handler keeps its own copy, because d is a reference to the caller's
            // description, which may be a temporary that is gone when a key-in arrives.
            const QString version = *d.ddeVersion;
            m_keep.push_back(platform::DdeServers::instance().registerServer(
                "Ustn", "keyin", [version](const QByteArray& text, bool) {
                    runMacroKeyin(platform::decodeText(text), version);
                    return true;
                }));
        }
        // A created object tells the same version as the DDE server, so the two routes cannot
        // contradict each other. Without a DDE version it is a V8.
        const QString created = d.ddeVersion.value_or("08.11.09.578");
        if (d.creatableV8)
            m_keep.push_back(objects.registerClass(
                kV8, [created] { return std::make_shared<FakeUstnApplication>(created); }));
        if (d.creatableV7)
            m_keep.push_back(objects.registerClass(
                kV7, [created] { return std::make_shared<FakeUstnApplication>(created); }));
    }
    ~MicroStationDesktop()
    {
        // The window has to be taken back by hand, with 0 meaning that none was added. The
        // registrations are held by m_keep and end with it.
        if (m_window)
            platform::WindowList::instance().remove(m_window);
    }

private:
    platform::WindowHandle m_window = 0;
    std::vector<platform::Registration> m_keep;
};

// The object look-ups, creations and DDE links, in order: "get V8", "create V7", "dde".
QStringList routes(const platform::SeamTestScope& seam)
{
    QStringList out;
    for (const platform::TranscriptEntry& e : seam.transcript().entries()) {
        // The V7 id is not contained in the V8 id, nor the other way round, so this test is exact
        // for the MicroStation entries. For other entries the value is meaningless, but they match
        // no branch below.
        const QString generation = e.text.contains(kV8) ? "V8" : "V7";
        if (e.channel == SeamChannel::DdeLink && e.text.startsWith("Ustn|keyin"))
            out << "dde";
        else if (e.text.startsWith("GetActiveObject(\"MicroStation"))
            out << "get " + generation;
        else if (e.text.startsWith("CreateObject(\"MicroStation"))
            out << "create " + generation;
    }
    // Later repeats go even when they are not neighbours: "get V8", "dde", "get V8" becomes "get
    // V8", "dde". The list therefore shows the order of first attempts, not their number.
    out.removeDuplicates(); // the version read reconnects
    return out;
}

} // namespace

using UstnAttach = CadBridgeTest;

TEST_F(UstnAttach, TheAttachOrdersTryTheRoutesOneAfterAnother)
{
    struct Case
    {
        const char* name;
        bool v7First;
        bool allowOther;
        Desktop desktop;
        bool attached;
        int kind; // after; the kind before was 0
        int subVersion;
        // Compared for successful attaches alone; in the failing rows this value has no effect.
        bool useOle;
        QStringList routes;
    };
    const QString v8 = "08.11.09.578";
    const QString v7 = "07.01.05.12";
    // clang-format off
    const std::vector<Case> cases = {
        {"no MicroStation window", false, true, {.window = false, .runningV8 = v8},
         false, 0, 0, true, {}},
        {"V8 runs", false, true, {.runningV8 = v8},
         true, CadKind::Ustn, 0, true, {"get V8"}},
        {"V8 over DDE, object created", false, true, {.ddeVersion = v8, .creatableV8 = true},
         true, CadKind::Ustn, 0, true, {"get V8", "dde", "create V8"}},
        {"V8 over DDE, object refused", false, true, {.ddeVersion = v8},
         true, CadKind::Ustn, 0, false, {"get V8", "dde", "create V8"}},
        {"V7 over DDE taken", false, true, {.ddeVersion = v7, .creatableV7 = true},
         true, CadKind::Ustn7, 0, true, {"get V8", "dde", "get V7", "create V7"}},
        {"V7 over DDE not allowed", false, false, {.ddeVersion = v7, .creatableV7 = true},
         false, 0, 0, false, {"get V8", "dde"}},
        {"no DDE: XM created", false, true, {.creatableV8 = true},
         true, CadKind::Ustn, CadSubVersion::UstnXM, true, {"get V8", "dde", "create V8"}},
        {"nothing answers", false, true, {},
         false, 0, 0, false, {"get V8", "dde", "create V8"}},
        {"V7 runs", true, true, {.runningV7 = v7},
         true, CadKind::Ustn7, 0, true, {"get V7"}},
        {"a V8 answering as V7 goes the V8 way", true, true, {.runningV8 = v8, .runningV7 = v8},
         true, CadKind::Ustn, 0, true, {"get V7", "get V8"}},
        {"V7 over DDE, object created", true, true, {.ddeVersion = v7, .creatableV7 = true},
         true, CadKind::Ustn7, 0, true, {"get V7", "dde", "create V7"}},
        {"V8 over DDE taken by the V7 order", true, true, {.ddeVersion = v8, .creatableV8 = true},
         true, CadKind::Ustn, 0, true, {"get V7", "dde", "get V8", "create V8"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MicroStationDesktop desktop(c.desktop);
        // Cleared after the desktop is set up, so that routes() sees the attach and nothing from
        // the setup or the case before.
        seam.transcript().clear();
        // The attach reports through these globals. Left alone, the kind of a successful case
        // would still stand after a failing one, where 0 is expected.
        vkCadKind = CadKind::None;
        vkCadSubVersion = CadSubVersion::None;
        vkCadVersion = 0.0f;
        // Starts as true so that the row with the refused object proves the attach itself switches
        // to DDE.
        vkUseOle = true;

        // The flag lets an order go over to the other generation. With a V7 on DDE, the V8 order
        // goes on to "get V7" and "create V7" when it is true, and stops after "dde" when it is
        // false.
        const bool attached =
            c.v7First ? vkAttachMicroStationV7(c.allowOther) : vkAttachMicroStation(c.allowOther);

        EXPECT_EQ(attached, c.attached);
        EXPECT_EQ(vkCadKind, c.kind);
        EXPECT_EQ(vkCadSubVersion, c.subVersion);
        if (c.attached) {
            EXPECT_EQ(vkUseOle, c.useOle);
        }
        EXPECT_EQ(routes(seam), c.routes);
        EXPECT_FALSE(vkLinkOpen) << "no route leaves a link open";
    }
}

TEST_F(UstnAttach, TheObjectCreatedAfterDdeIsGuardedByTheCrashMarkerButMicroStationXmIsNot)
{
    {
        const MicroStationDesktop desktop({.ddeVersion = "08.11.09.578", .creatableV8 = true});
        ASSERT_TRUE(vkAttachMicroStation(false));
        // The marker is kept in the user's hive under the program id, and "1" is what stands there
        // after a creation that succeeded.
        EXPECT_EQ(RegReadString(HKEY_CURRENT_USER, kCrashMarkerKey, kV8), "1");
    }
    RegWriteString(HKEY_CURRENT_USER, kCrashMarkerKey, kV8, "2"); // compatible mode
    // The first desktop ended with its block, so its DDE server is gone. With no DDE answer the
    // attach takes the XM route, and the "2" just written must not hold it back.
    const MicroStationDesktop desktop({.creatableV8 = true});
    vkCadKind = CadKind::None;
    EXPECT_TRUE(vkAttachMicroStation(false)) << "XM is created without the marker";
    EXPECT_EQ(vkCadSubVersion, CadSubVersion::UstnXM);
}

TEST_F(UstnAttach, InitialisationAttachesTheRunningMicroStationAndReadsItsVersion)
{
    writeSupportFile("Vekto_1_2.mvba");
    startUstn(cadhost::UstnIdentity::v8());

    attachAs(CadKind::Ustn);

    EXPECT_TRUE(vkConnected);
    EXPECT_TRUE(vkUseOle);
    EXPECT_FLOAT_EQ(vkCadVersion, 8.1109578f);
    EXPECT_TRUE(vkUstnV8);
    EXPECT_TRUE(vkVbaProject.endsWith("Vekto_1_2.mvba"));
    EXPECT_TRUE(vkUseVbaMacro);

    // The V8 and the kind have to go first, so that the second attach cannot hold on to the first
    // one's result; the project found for the V8 must be cleared too.
    ustn.reset();
    vkCadKind = CadKind::None;
    startUstn(); // CONNECT: none of our VBA
    attachAs(CadKind::Ustn);
    EXPECT_GE(vkCadVersion, 10.0f);
    EXPECT_TRUE(vkVbaProject.isEmpty());
    EXPECT_FALSE(vkUseVbaMacro);
    EXPECT_FALSE(vkPreferVbaMacro);
}

TEST_F(UstnAttach, AMicroStationWithoutAnOpenDesignFileCountsAsNotRunning)
{
    auto app = std::make_shared<FakeUstnApplication>("08.11.09.578");
    const platform::Registration running =
        platform::ActiveObjects::instance().registerActiveObject(kV8, app);
    vkCadKind = CadKind::Ustn;
    vkGetComObjMode = 0;
    // Proves that the application is found while its design file is open. Otherwise the empty
    // results below could come from a faulty setup.
    ASSERT_FALSE(vkFindCadApplication().isEmpty());

    // The fault makes reading the property fail instead of returning false; that too has to count
    // as no open design file.
    seam.faults().raise("Application", "HasActiveDesignFile");
    EXPECT_TRUE(vkFindCadApplication().isEmpty());
    EXPECT_TRUE(vkAppIntf.isEmpty());
    EXPECT_EQ(vkConnectCadAutomation(), 0);
    // One notice in total, although a look-up had already failed before the connect did.
    EXPECT_EQ(windows.notRunningShown, 1);
}

TEST_F(UstnAttach, MicroStationXmIsAttachedOverAutomationAfterItsDdeLinkFailed)
{
    const MicroStationDesktop desktop({.creatableV8 = true});

    attachAs(CadKind::Ustn);

    EXPECT_EQ(vkCadSubVersion, CadSubVersion::UstnXM);
    EXPECT_TRUE(vkUseOle);
    EXPECT_TRUE(vkConnected) << "the failed DDE link did not stay open in the way";
    // The filter looks for part of the text. "Application.HasActiveDesignFile" does not contain
    // "Application.ActiveDesignFile", so just the reads of the design file itself are counted, and
    // one is expected.
    EXPECT_EQ(seam.transcript()
                  .texts(SeamChannel::Automation)
                  .filter("Application.ActiveDesignFile")
                  .size(),
              1);
}
