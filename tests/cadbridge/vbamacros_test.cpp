/*
 * Checks how the bridge loads, runs and unloads its VBA project in the different CADs. A test
 * writes a support file, starts a simulated CAD and attaches; the attach fills vkVbaProject, and
 * vkRunBridgeVbaMacro then picks the way that suits the CAD: its VBA object, typed commands,
 * key-ins or a BASIC macro. The outcome is read from what the CAD recorded as macro runs and
 * commands. The support file has to be there before the attach, or no project is found.
 */
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/commands/vbamacros.h"
#include "cadhost/acad/acadapplication.h"
#include "tests/cadbridge/cadfixture.h"

#include <QFileInfo>

#include <functional>

namespace {

// Puts the project path in place of "{p}", so that "{p}!Start" with C:\a.vbi gives
// "C:\a.vbi!Start". The tables can hold fixed texts although the path is known only after the
// attach.
QStringList withProject(const std::vector<const char*>& texts, const QString& project)
{
    QStringList out;
    for (const char* text : texts)
        out << QString::fromUtf8(text).replace("{p}", project);
    return out;
}

} // namespace

using VbaMacros = CadBridgeTest;

TEST_F(VbaMacros, EachAutoCadFamilyCadLoadsRunsAndUnloadsItsProjectItsOwnWay)
{
    // The CAD refuses what this test sends it on purpose.
    expectCadError("Nieznane polecenie \"-vbarun\"");
    // GstarCAD gets "-vbarun" and "Start" typed in, and the simulated CAD knows neither; both
    // refusals are announced here before the loop begins.
    expectCadError("Nieznane polecenie \"Start\"");
    struct Case
    {
        const char* name;
        std::function<cadhost::AcadIdentity()> identity;
        int kind;
        const char* project;
        // A case fills either this list or the typed commands and leaves the other empty. Both are
        // compared, so a macro started in two ways at once would be noticed.
        std::vector<const char*> runs;     // recorded by the CAD's VBA
        std::vector<const char*> commands; // typed into the CAD
        bool staysLoaded;
    };
    const std::vector<Case> cases = {
        {"AutoCAD",
         [] { return cadhost::AcadIdentity::autoCad(19); },
         CadKind::Acad,
         "Vekto_1_2.dvb",
         {"{p}!ThisDrawing.Start"},
         {},
         false},
        {"BricsCAD V12",
         [] { return cadhost::AcadIdentity::bricsCad(12); },
         CadKind::Acad,
         "Vekto_1_Brics12_2.dvb",
         {"{p}!ThisDrawing.Start"},
         {},
         false},
        {"ZwCAD 2010",
         [] { return cadhost::AcadIdentity::zwCad(2010); },
         CadKind::Icad,
         "Vekto_1_5.zvb",
         {"{p}!ThisDocument.Start"},
         {},
         false},
        {"progeCAD 2013",
         [] { return cadhost::AcadIdentity::progeCad(2013); },
         CadKind::Icad,
         "Vekto_1_proge2013_2.vbi",
         {"{p}!Start"},
         {},
         true},
        {"GstarCAD 2012",
         [] { return cadhost::AcadIdentity::gstarCad(2012); },
         CadKind::Icad,
         "Vekto_1_gstar2012_3.vbi",
         {},
         {"^C^C-vbarun\rStart\r"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString project = writeSupportFile(c.project);
        startAcad(c.identity());
        attachAs(c.kind);
        // Projects written for earlier cases are not removed in this loop, so the name shows that
        // the CAD chose its own file among several.
        ASSERT_EQ(QFileInfo(vkVbaProject).fileName(), c.project);
        ASSERT_TRUE(vkUseVbaMacro);
        // Drops what the attach sent, so that the commands compared below belong to the macro run
        // alone.
        seam.transcript().clear();

        // The same name is passed for all the CADs and adapted on the way: ZwCAD runs
        // ThisDocument.Start, while progeCAD and GstarCAD get a bare Start.
        EXPECT_EQ(vkRunBridgeVbaMacro("ThisDrawing.Start"), vkDone);

        EXPECT_EQ(acad->application()->vba().runs(), withProject(c.runs, vkVbaProject));
        EXPECT_EQ(commands(), withProject(c.commands, vkVbaProject));
        EXPECT_EQ(acad->application()->vba().loaded(),
                  c.staysLoaded ? QStringList{vkVbaProject} : QStringList())
            << "progeCAD keeps its project loaded";
        // The next case starts a different CAD in the same test, so neither the kind nor the old
        // CAD may remain.
        vkCadKind = CadKind::None;
        acad.reset();
    }
}

TEST_F(VbaMacros, WithoutAutomationTheProjectRunsFromTheCommandLine)
{
    // The CAD refuses what this test sends it on purpose.
    expectCadError("Nieznane polecenie \"");
    writeSupportFile("Vekto_1_2.dvb");
    startAcad(cadhost::AcadIdentity::autoCad(19));
    // Has to be set before the attach, which then connects without automation but must still find
    // the project.
    vkCadSwitchOverrides.noOle = true;
    attachAs(CadKind::Acad);
    ASSERT_FALSE(vkVbaProject.isEmpty());
    seam.transcript().clear();

    EXPECT_EQ(vkRunBridgeVbaMacro("ThisDrawing.Start"), vkDone);

    // There is no separate load command: the run names the project file in front of the
    // exclamation mark. The unload follows as a command of its own, again with the path in quotes.
    EXPECT_EQ(commands(), withProject({"(command)\r_-VBARUN \"{p}!ThisDrawing.Start\"\r",
                                       "(command)\r_VBAUNLOAD \"{p}\"\r"},
                                      vkVbaProject));
}

TEST_F(VbaMacros, MicroStationTakesTheProjectThroughKeyinsWithTheQuotedPath)
{
    // The CAD refuses what this test sends it on purpose.
    expectCadError("Projekty VBA nie są dostępne");
    writeSupportFile("Vekto_1_2.mvba");
    startUstn(cadhost::UstnIdentity::v8());
    attachAs(CadKind::Ustn);
    ASSERT_FALSE(vkVbaProject.isEmpty());
    seam.transcript().clear();

    EXPECT_EQ(vkRunBridgeVbaMacro("Vekto.Start"), vkDone);

    // The path is quoted because it may contain spaces; the macro name goes without quotes. Unlike
    // the AutoCAD command line, loading is a step of its own here.
    EXPECT_EQ(commands(),
              withProject({"VBA LOAD \"{p}\"", "VBA RUN Vekto.Start", "VBA UNLOAD \"{p}\""},
                          vkVbaProject));
}

TEST_F(VbaMacros, NoProjectOrVbaSwitchedOffRunsNothing)
{
    startAcad(cadhost::AcadIdentity::autoCad(19)); // no project among the support files
    attachAs(CadKind::Acad);
    ASSERT_TRUE(vkVbaProject.isEmpty());
    vkUseVbaMacro = true; // even when a setting says so
    seam.transcript().clear();

    EXPECT_EQ(vkRunBridgeVbaMacro("ThisDrawing.Start"), vkFailed);
    // Now the other way round, with a project at hand but VBA switched off. Either condition has
    // to be enough to stop the run.
    vkVbaProject = writeSupportFile("Vekto_1_2.dvb");
    vkUseVbaMacro = false;
    EXPECT_EQ(vkRunBridgeVbaMacro("ThisDrawing.Start"), vkFailed);

    // Failing is not sufficient: the CAD must not have been spoken to at all, neither over
    // automation nor by a macro run.
    EXPECT_TRUE(seam.transcript().lines().filter("Application").isEmpty());
    EXPECT_TRUE(acad->application()->vba().runs().isEmpty());
}

TEST_F(VbaMacros, MicroStationWithoutAutomationSendsTheKeyinsFromABasicMacro)
{
    // The CAD refuses what this test sends it on purpose.
    expectCadError("Projekty VBA nie są dostępne");
    writeSupportFile("Vekto_1_2.mvba");
    startUstn(cadhost::UstnIdentity::v8());
    attachAs(CadKind::Ustn);
    // Changed after the attach, so the project is already known and just the way of sending
    // differs from the test with key-ins.
    vkUseOle = false; // DDE: the key-ins go inside a macro

    EXPECT_EQ(vkRunBridgeVbaMacro("Vekto.Start"), vkDone);

    ASSERT_EQ(ustn->macros().size(), 1u);
    const QStringList lines = ustn->macros()[0].text.split("\r\n");
    // Inside a BASIC string a quote is written twice, so VBA LOAD "{p}" becomes VBA LOAD ""{p}""
    // between the outer quotes. The lines after these four are left unchecked.
    EXPECT_EQ(lines.mid(0, 4),
              withProject({"Sub main", "MbeSendCommand \"VBA LOAD \"\"{p}\"\"\"",
                           "MbeSendCommand \"VBA RUN Vekto.Start\"",
                           "MbeSendCommand \"VBA UNLOAD \"\"{p}\"\"\""},
                          vkVbaProject));
    EXPECT_TRUE(ustn->macros()[0].ran);
    // The three key-ins are expected from index 1 on, behind one earlier command, and with single
    // quotes again once the macro has run.
    EXPECT_EQ(commands().mid(1, 3),
              withProject({"VBA LOAD \"{p}\"", "VBA RUN Vekto.Start", "VBA UNLOAD \"{p}\""},
                          vkVbaProject))
        << "the macro's key-ins reach the CAD";
}
