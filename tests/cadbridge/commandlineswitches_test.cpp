/*
 * Tests how a link to a CAD is handed from one program to another by command-line switches. One
 * direction applies switches to the global link settings, with the kind given directly or an entry
 * fetched from the bridge server; the other writes the current settings as switches, or registers
 * the CAD with the server for a program about to start. A fake server and a recording launcher
 * take the place of the outside, so that both ends can be inspected. The settings are globals and
 * carry over from one call to the next.
 */
#include "cadbridge/attach/bridgeserver.h"
#include "cadbridge/state/bridgesettings.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/commandlineswitches.h"
#include "common/registry.h"
#include "platform/processlauncher.h"
#include "tests/cadbridge/bridgefixture.h"

#include <QFile>

using platform::AutoValue;

namespace {

// The bridge server's list of running CAD programs.
class FakeBridgeServer : public platform::AutoObject
{
public:
    struct Entry
    {
        int kind;
        double subVersion;
        AutoValue application;
    };

    FakeBridgeServer()
        : AutoObject("VkApplication")
    {
        addProperty("CadAppCount", [this] { return AutoValue(int(entries.size())); });
        addIndexedProperty("CadAppItemType",
                           [this](const platform::AutoArgs& a) { return AutoValue(at(a).kind); });
        addIndexedProperty("CadAppItemVer", [this](const platform::AutoArgs& a) {
            return AutoValue(at(a).subVersion);
        });
        addIndexedProperty("CadAppItemIUnk",
                           [this](const platform::AutoArgs& a) { return at(a).application; });
        // Takes the application, the sub-version and the kind in that order, the reverse of Entry,
        // and appends, so indices handed out earlier stay valid.
        addMethod("AddCadApp", [this](platform::AutoArgs& a) {
            entries.push_back({platform::argument(a, 2).toInt(),
                               platform::argument(a, 1).toDouble(), platform::argument(a, 0)});
            return AutoValue();
        });
    }

    std::vector<Entry> entries;

private:
    const Entry& at(const platform::AutoArgs& a) const
    {
        const int index = platform::argument(a, 0).toInt();
        // Both ends are checked, so an empty list refuses index 0 as well, and the caller gets an
        // automation error instead of an entry.
        if (index < 0 || index >= int(entries.size()))
            throw platform::AutomationError(platform::AutomationError::Kind::BadArgument,
                                            "no such entry");
        return entries[std::size_t(index)];
    }
};

// Records each start and reports success without running anything, so tests can read the program,
// arguments and folder.
class SwitchLauncher : public platform::ProcessLauncher
{
public:
    bool start(const QString& program, const QStringList& arguments,
               const QString& workingFolder) override
    {
        starts.push_back({program, arguments, workingFolder});
        return true;
    }

    struct Start
    {
        QString program;
        QStringList arguments;
        QString workingFolder;
    };
    std::vector<Start> starts;
};

} // namespace

class CommandLine : public BridgeTest
{
protected:
    void SetUp() override
    {
        // As the main window does before it applies the command line.
        vkSetAllowedCadKinds({CadKind::Ustn7, CadKind::Ustn, CadKind::Acad, CadKind::Icad});
        vkCadKind = CadKind::Ustn;
        runCad();
    }
    // A launcher set by a test is a local of that test and is gone by now, so the pointer must not
    // survive into the next one.
    void TearDown() override { platform::ProcessLauncher::setInstance(nullptr); }

    void runServer()
    {
        // The server is found only while this registration is held; tests that need it absent
        // leave this call out or revoke it.
        serverRunning =
            platform::ActiveObjects::instance().registerActiveObject(kBridgeServerProgId, server);
    }

    std::shared_ptr<FakeBridgeServer> server = std::make_shared<FakeBridgeServer>();
    platform::Registration serverRunning;
};

TEST_F(CommandLine, CadSwitchesChooseTheKindAndTheLinkOptions)
{
    struct Case
    {
        QStringList arguments;
        int kind;
        int initializations;
        bool useOle;
        bool preferVba;
        bool useVba;
    };
    // Switches match in any letter case, and other arguments are passed over. A kind of zero or
    // less ends as 0 with no initialization: "/cad:x" reads as 0 and stops there, so the "/cad:12"
    // behind it is not reached, while a bare "/cad:" is skipped and the next one counts.
    const Case cases[] = {
        {{"/cad:12"}, 12, 1, true, true, true},
        {{"/CAD:12", "/CADDDDE"}, 12, 1, false, true, true},
        {{"/cadnousevba", "/cad:21", "/CadNoPreferVba"}, 21, 1, true, false, false},
        {{"/cad:1", "/cadnousevba"}, 1, 1, false, true, false},
        {{"plan.cfg", "/cad:12", "/vksvr:0"}, 12, 1, true, true, true},
        {{"/cadddde"}, 2, 0, true, true, true},          // only together with "/cad:"
        {{"/cad:", "/cad:12"}, 12, 1, true, true, true}, // five characters do not count
        {{"/cad:x", "/cad:12"}, 0, 0, true, true, true}, // the first one stops the scan
        {{"/cad:0", "/cadddde"}, 0, 0, true, true, true},
        {{"/cad:-3"}, 0, 0, true, true, true},
        // Kinds the detection and the choice leave out are reached this way only.
        {{"/cad:31"}, 31, 1, true, true, true},
        {{"/cad:11", "/cadddde"}, 11, 1, false, true, true},
        {{"/cad:50"}, 50, 1, true, true, true},
        {{}, 2, 0, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        vkCadKind = CadKind::Ustn;
        // Overrides outlive a reload of the settings, so they are cleared before it; the other
        // order would carry the last row's "/cadddde" into this one.
        vkCadSwitchOverrides = {};
        vkLoadBridgeSettings();
        attachment.initializeCalls = 0;

        vkApplyCadCommandLine(c.arguments);

        EXPECT_EQ(vkCadKind, c.kind);
        EXPECT_EQ(attachment.initializeCalls, c.initializations);
        // Kind 1 is left out of this check, so the useOle column says nothing in its row.
        if (c.kind != 1) {
            EXPECT_EQ(vkUseOle, c.useOle);
        }
        EXPECT_EQ(vkPreferVbaMacro, c.preferVba);
        EXPECT_EQ(vkUseVbaMacro, c.useVba);
        EXPECT_FALSE(vkLinkOpen);
    }
}

TEST_F(CommandLine, SwitchesHoldWhenTheSettingsAreReadAgain)
{
    RegWriteString(HKEY_CURRENT_USER, "SOFTWARE\\Ovra\\Vekto\\ACAD", "useaxauto", "1");

    // The stored setting stays "1" throughout; the switch outweighs it both at the first
    // attachment and after the reload.
    vkApplyCadCommandLine({"/cad:12", "/cadddde", "/cadnousevba"});
    EXPECT_FALSE(attachment.useOleSeenByInitialize) << "the first attachment already uses DDE";

    vkLoadBridgeSettings(); // the main window initialises again
    EXPECT_FALSE(vkUseOle);
    EXPECT_FALSE(vkUseVbaMacro);
    EXPECT_TRUE(vkPreferVbaMacro);
    EXPECT_EQ(vkCadSwitches(), "/cad:12 /cadddde /cadnousevba");
}

TEST_F(CommandLine, TheServerSwitchTakesTheCadFromTheBridgeServer)
{
    server->entries.push_back({CadKind::Icad, 215.0, AutoValue()});
    server->entries.push_back({CadKind::Acad, 121.5, AutoValue(cad)});
    runServer();

    // The index counts from zero: 1 picks the second entry, whose 121.5 becomes 122.
    vkApplyCadCommandLine({"/vksvr:1"});

    EXPECT_EQ(vkCadKind, CadKind::Acad);
    EXPECT_EQ(vkCadSubVersion, 122) << "rounded";
    EXPECT_TRUE(vkLinkFromServer);
    EXPECT_EQ(vkServerApp, AutoValue(cad));
    EXPECT_EQ(vkAppIntf, AutoValue(cad));
    EXPECT_EQ(attachment.initializeCalls, 1);
    EXPECT_FALSE(vkLinkOpen);
}

TEST_F(CommandLine, AServerSwitchThatFindsNothingTakesNothing)
{
    // The first pass has no server at all; the later two ask a running server that holds no
    // entries.
    for (const QStringList& arguments :
         {QStringList{"/vksvr:0"}, QStringList{"/VKSVR:x"}, QStringList{"/vksvr:5"}}) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        vkApplyCadCommandLine(arguments);
        EXPECT_EQ(vkCadKind, CadKind::Ustn);
        EXPECT_FALSE(vkLinkFromServer);
        EXPECT_EQ(attachment.initializeCalls, 0);
        runServer(); // running but empty for the next ones
    }
}

TEST_F(CommandLine, SwitchesDescribeTheCurrentLink)
{
    struct Case
    {
        bool useOle;
        bool preferVba;
        bool useVba;
        QString text;
    };
    // Only options that are switched off are written, after the kind and in this order: DDE, then
    // the VBA preference, then the use of VBA.
    for (const Case& c :
         {Case{true, true, true, "/cad:21"}, Case{false, true, true, "/cad:21 /cadddde"},
          Case{false, false, false, "/cad:21 /cadddde /cadnoprefervba /cadnousevba"},
          Case{true, true, false, "/cad:21 /cadnousevba"}}) {
        vkCadKind = CadKind::Icad;
        vkUseOle = c.useOle;
        vkPreferVbaMacro = c.preferVba;
        vkUseVbaMacro = c.useVba;
        EXPECT_EQ(vkCadSwitches(), c.text);
    }
}

TEST_F(CommandLine, AnotherProgramGetsTheCadBySwitchesOrThroughTheServer)
{
    SwitchLauncher launcher;
    platform::ProcessLauncher::setInstance(&launcher);
    const QString program = sandbox.writeFile("programs/pelvane", "#!/bin/sh\n");
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString folder = QFileInfo(program).absolutePath() + '/';

    vkCadKind = CadKind::Acad;
    vkUseOle = false;
    vkRunProgramWithCad(program, "-p plan");
    ASSERT_EQ(launcher.starts.size(), 1u);
    EXPECT_EQ(launcher.starts[0].program, program);
    EXPECT_EQ(launcher.starts[0].arguments, QStringList({"-p", "plan", "/cad:12", "/cadddde"}));
    EXPECT_EQ(launcher.starts[0].workingFolder, folder);

    // Taken from the server: registered again, the new program takes the last entry.
    vkLinkFromServer = true;
    vkServerApp = AutoValue(cad);
    vkCadSubVersion = 121;
    // This entry takes index 0, so registering the CAD again lands at index 1, the number in
    // "/vksvr:1".
    server->entries.push_back({CadKind::Icad, 0.0, AutoValue()});
    runServer();
    vkRunProgramWithCad(program, "-p plan");
    ASSERT_EQ(server->entries.size(), 2u);
    EXPECT_EQ(server->entries[1].kind, CadKind::Acad);
    EXPECT_EQ(server->entries[1].subVersion, 121.0);
    EXPECT_EQ(server->entries[1].application, AutoValue(cad));
    ASSERT_EQ(launcher.starts.size(), 2u);
    EXPECT_EQ(launcher.starts[1].arguments, QStringList({"-p", "plan", "/vksvr:1"}));

    // The server has gone: the switches again.
    serverRunning.revoke();
    // vkLinkFromServer is still true, but with no server to register at, the kind and DDE go as
    // switches; the empty parameter text adds no empty argument.
    vkRunProgramWithCad(program, "");
    ASSERT_EQ(launcher.starts.size(), 3u);
    EXPECT_EQ(launcher.starts[2].arguments, QStringList({"/cad:12", "/cadddde"}));

    // A program that does not exist is not handed to the launcher, so the count stays 3.
    vkRunProgramWithCad(sandbox.root() + "/missing", "");
    EXPECT_EQ(launcher.starts.size(), 3u);
}
