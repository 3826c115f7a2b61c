/*
 * Tests how the bridge gets hold of a CAD's application object, either by creating it or by
 * finding one. Creation is wrapped in a registry marker, so that the next run can tell when a
 * creation never came back; lookup goes through a list of ProgIDs for the CAD kind and lets the
 * one that answers correct the kind and the name. The tests register fake classes and running
 * objects, then read the marker, the dialogs and the order of lookups in the transcript.
 */
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/attach/comobjects.h"
#include "common/registry.h"
#include "platform/activeobjects.h"
#include "platform/windowlist.h"
#include "tests/cadbridge/cadfixture.h"

#include <optional>

using platform::AutomationError;
using platform::AutoObject;
using platform::AutoValue;
using platform::SeamChannel;

namespace {

const QString kProgId = "Test.Application";

QString marker()
{
    return RegReadString(HKEY_CURRENT_USER, kCrashMarkerKey, kProgId);
}

// The ProgIDs looked up among the running objects, in order.
QStringList lookedUp(const platform::SeamTestScope& seam)
{
    QStringList ids;
    // Other calls on this channel are skipped; the ProgID is the text between the first two
    // quotes.
    for (const QString& line : seam.transcript().texts(SeamChannel::Automation))
        if (line.startsWith("GetActiveObject(\""))
            ids << line.section('"', 1, 1);
    return ids;
}

} // namespace

using ComObjects = CadBridgeTest;

TEST_F(ComObjects, TheCrashMarkerGuardsEveryCreationAndAsksAfterOneThatNeverReturned)
{
    struct Case
    {
        const char* name;
        bool autoMode;
        const char* before; // nullptr: no marker yet
        std::optional<int> answer;
        bool created;
        const char* after;
    };
    // The marker is "0" while a creation runs and "1" once it has returned, so a "0" found at the
    // start means that the last one never did. Yes tries again and ends at "1"; No stores "2",
    // which later refuses without asking. With Auto mode off the marker is still written but does
    // not decide. The first row has to stay first, as nothing here removes a marker left by an
    // earlier one.
    const std::vector<Case> cases = {
        {"first creation", true, nullptr, {}, true, "1"},
        {"the last creation returned", true, "1", {}, true, "1"},
        {"it never returned, try again", true, "0", mrYes, true, "1"},
        {"it never returned, compatible mode", true, "0", mrNo, false, "2"},
        {"compatible mode chosen before", true, "2", {}, false, "2"},
        {"Auto mode off asks nothing", false, "0", {}, true, "1"},
        {"Auto mode off creates in compatible mode too", false, "2", {}, true, "1"},
    };
    QString seenWhileCreating;
    const platform::Registration creatable =
        platform::ActiveObjects::instance().registerClass(kProgId, [&] {
            // Read from inside the factory, the moment when the marker must be "0".
            seenWhileCreating = marker();
            return std::make_shared<AutoObject>("Application");
        });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vkUseAutoSettings = c.autoMode;
        if (c.before)
            RegWriteString(HKEY_CURRENT_USER, kCrashMarkerKey, kProgId, c.before);
        // Queued ahead, because the question comes up inside the call.
        if (c.answer)
            dialogs.answerMessage(*c.answer);
        seenWhileCreating.clear();
        vkAppIntf = {};
        const int questionsBefore = int(dialogs.asked().size());

        bool created = true;
        try {
            const AutoValue app = vkCreateComObject(kProgId);
            EXPECT_EQ(vkAppIntf, app);
        } catch (const AutomationError&) {
            created = false;
        }

        EXPECT_EQ(created, c.created);
        // An empty text shows that the factory was not entered at all.
        EXPECT_EQ(seenWhileCreating, c.created ? "0" : "");
        EXPECT_EQ(marker(), QString::fromLatin1(c.after));
        EXPECT_EQ(int(dialogs.asked().size()) - questionsBefore, c.answer ? 1 : 0);
        if (c.answer) {
            EXPECT_EQ(dialogs.last<MessageRequest>()->type, MsgDlgType::Error);
            EXPECT_EQ(dialogs.last<MessageRequest>()->buttons, mbYesNo);
            EXPECT_TRUE(dialogs.last<MessageRequest>()->text.startsWith(
                "Wykryto problem podczas ostatniego uruchomienia.\r"));
        }
    }
    EXPECT_EQ(windows.detectionPauses, 2) << "the question stops the detection window";
    EXPECT_EQ(windows.detectionResumes, 2);
}

TEST_F(ComObjects, ACreationThatFailsIsMarkedAsReturnedAndRaisesItsError)
{
    const platform::Registration failing = platform::ActiveObjects::instance().registerClass(
        kProgId, []() -> std::shared_ptr<AutoObject> {
            throw AutomationError(AutomationError::Kind::Failed, "no licence");
        });
    EXPECT_THROW(vkCreateComObject(kProgId), AutomationError);
    // An error is a return too: only a creation that never comes back leaves "0", so the next
    // start does not ask.
    EXPECT_EQ(marker(), "1");
    EXPECT_THROW(vkCreateComObject("Nothing.Registered"), AutomationError);
}

TEST_F(ComObjects, EachKindLooksItsApplicationUpByItsProgIdsInOrder)
{
    vkCadKind = CadKind::Acad;
    EXPECT_TRUE(vkFindCadApplication().isEmpty());
    QStringList acad = lookedUp(seam);
    // 40 lookups: one AutoCad name, five Bricscad, one ZwCAD+, then the 11 releases from 15 to 25,
    // each plain and with .1 and .2.
    ASSERT_EQ(acad.size(), 1 + 5 + 1 + 11 * 3);
    EXPECT_EQ(acad.mid(0, 7),
              QStringList({"AutoCad.Application", "BricscadApp.AcadApplication",
                           "BricscadApp.AcadApplication.2", "BricscadApp.AcadApplication.2.6",
                           "BricscadApp.AcadApplication.12.0", "BricscadApp.AcadApplication.13.0",
                           "ZwCAD+.Application"}));
    EXPECT_EQ(acad.mid(7, 3), QStringList({"AutoCAD.Application.15", "AutoCAD.Application.15.1",
                                           "AutoCAD.Application.15.2"}));
    EXPECT_EQ(acad.last(), "AutoCAD.Application.25.2");

    seam.transcript().clear();
    vkCadKind = CadKind::Icad;
    // The configured class goes ahead of the built-in list.
    vkIcadClassString = "Own.Application";
    EXPECT_TRUE(vkFindCadApplication().isEmpty());
    EXPECT_EQ(lookedUp(seam),
              QStringList({"Own.Application", "ICAD.Application", "ZWCAD.Application",
                           "ZwCAD+.Application", "ZWCAD.Application.2017",
                           "PCAD_AC_X.AcadApplication", "Gcad.Application", "Gcad.Application.13",
                           "Gcad.Application.15", "GStarCAD.Application"}));

    seam.transcript().clear();
    vkCadKind = CadKind::Acad;
    EXPECT_TRUE(vkFindCadApplication("Given.Application").isEmpty());
    EXPECT_EQ(lookedUp(seam).front(), "Given.Application") << "the caller's ProgID comes first";
}

TEST_F(ComObjects, TheProgIdThatAnsweredNamesTheProgram)
{
    struct Case
    {
        int kind;
        const char* progId;
        int kindAfter;
        const char* cadName;
    };
    // The second row changes the kind: ZwCAD+ is looked up among the Icad names but goes on as
    // Acad. The other rows keep their kind.
    for (const Case& c :
         {Case{CadKind::Acad, "BricscadApp.AcadApplication.13.0", CadKind::Acad, "Bricscad"},
          Case{CadKind::Icad, "ZwCAD+.Application", CadKind::Acad, "ZwCAD+"},
          Case{CadKind::Icad, "PCAD_AC_X.AcadApplication", CadKind::Icad, "Ares"},
          Case{CadKind::Icad, "ZWCAD.Application.2017", CadKind::Icad, "ZwCAD"}}) {
        SCOPED_TRACE(c.progId);
        auto app = std::make_shared<AutoObject>("Application");
        const platform::Registration running =
            platform::ActiveObjects::instance().registerActiveObject(c.progId, app);
        vkCadKind = c.kind;
        // Starts from the kind's own name, so that a different one can only come from the lookup.
        vkCadName = vkCadKindName(c.kind);

        EXPECT_EQ(vkFindCadApplication(), AutoValue(app));

        EXPECT_EQ(vkCadKind, c.kindAfter);
        EXPECT_EQ(vkCadName, QString::fromLatin1(c.cadName));
    }
}

TEST_F(ComObjects, CorelIsFoundThroughTheTitleOfItsWindow)
{
    // Without a window there is no title to take a version from, so no ProgID is tried.
    vkCadKind = CadKind::CorelDraw;
    EXPECT_TRUE(vkFindCadApplication().isEmpty()) << "no Corel window";
    EXPECT_TRUE(lookedUp(seam).isEmpty());

    const platform::WindowHandle window =
        platform::WindowList::instance().add("CorelWindow", "CorelDRAW X4 - [map.cdr]");
    auto app = std::make_shared<AutoObject>("Application");
    // X4 in the title leads to version 14, which is not registered. The generic class is
    // registered but not running, so both lookups fail and the object is created.
    const platform::Registration creatable = platform::ActiveObjects::instance().registerClass(
        "CorelDRAW.Application", [app] { return app; });

    EXPECT_EQ(vkFindCadApplication(), AutoValue(app))
        << "the versioned object neither runs nor can be made: the generic one is";
    EXPECT_EQ(lookedUp(seam), QStringList({"CorelDRAW.Application.14", "CorelDRAW.Application"}));
    // The window list is shared by the process, so a window left here could be seen by other
    // tests.
    platform::WindowList::instance().remove(window);
}
