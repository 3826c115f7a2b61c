/*
 * Checks reading a CAD variable by name on each route the bridge has: automation, AutoLISP with
 * its answer passed in a file, and a MicroStation macro. Each test attaches one kind of CAD, puts
 * a known value into the host and reads it back through the same function. An unknown name must
 * give a null value and not an error text.
 */
#include "cadbridge/commands/cadvariables.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/operationframe.h"
#include "cadhost/acad/commandline.h"
#include "cadhost/drawing/drawing.h"
#include "tests/cadbridge/symbologyfixture.h"
#include "tests/support/qtprinters.h"

// The temporary files left of the bridge's answers; the file through which a LISP text is
// loaded over DDE is the loader's own and stays until the CAD has read it.
static QStringList leftAnswerFiles(QStringList files)
{
    files.removeIf([](const QString& f) { return f.endsWith(".lsp"); });
    return files;
}

using platform::AutoValue;

using CadVariableReads = SymbologyTest;

// Runs the same reads over both routes, so they must agree on values, on unknown names and on
// leaving no answer files behind.
TEST_F(CadVariableReads, AnAutoCadSystemVariableOrElseItsLispVariable)
{
    for (const bool automation : {true, false}) {
        SCOPED_TRACE(automation ? "automation" : "AutoLISP over DDE");
        attachAcadBy(automation);
        drawing().setVariable("TEXTSIZE", 2.5);
        acad->commandLine().evaluateLisp("(setq OV_KOD \"ABC 12\")");

        EXPECT_EQ(vkReadCadVariable("TEXTSIZE").toDouble(), 2.5);
        // The text comes back as AutoLISP prints it, with its quotes.
        EXPECT_EQ(vkReadCadVariable("OV_KOD"), AutoValue("\"ABC 12\""))
            << "no system variable of that name: the AutoLISP one";
        EXPECT_TRUE(vkReadCadVariable("OV_NIEZNANA").isNull()) << "nil for both lines";
        // Placed in a LISP expression, this name would close the bracket early and make the rest a
        // command of its own.
        EXPECT_TRUE(vkReadCadVariable("OV_KOD) (command \"_ERASE\"").isNull())
            << "not a name AutoLISP reads as one symbol";
        EXPECT_TRUE(leftAnswerFiles(temporaryFiles()).isEmpty()) << leftAnswerFiles(temporaryFiles()).join(' ').toStdString();
        forgetCad();
    }
}

TEST_F(CadVariableReads, AnIntelliCadThatTakesOnlySendCommandIsAskedByAutoLisp)
{
    attachAcad(cadhost::AcadIdentity::zwCad(), CadKind::Icad);
    const CadOperation link; // the attachment finds the flag anew when it opens the link
    vkIcadSendCommand = true;
    drawing().setVariable("SECURELOAD", qint64(0)); // no TRUSTEDPATHS change without GetVariable
    drawing().setVariable("TEXTSIZE", 1.5);
    // Drops the calls made while attaching, so the check below sees only those of the read.
    seam.transcript().clear();

    EXPECT_EQ(vkReadCadVariable("TEXTSIZE").toDouble(), 1.5);
    // The value alone would not show the route. Both filters must match one call, so a GetVariable
    // for another name does not fail the test.
    EXPECT_TRUE(automationCalls().filter("GetVariable").filter("TEXTSIZE").isEmpty())
        << automationCalls().join('\n').toStdString();
}

TEST_F(CadVariableReads, AMicroStationConfigurationVariable)
{
    attachConnect();
    ustn->setConfigurationVariable("MS_DEF", "/dane/dgn/");
    EXPECT_EQ(vkReadCadVariable("MS_DEF"), AutoValue("/dane/dgn/"));
    EXPECT_TRUE(vkReadCadVariable("MS_BRAK").isNull());
}

// Expects the same value as the automation route, for both MicroStation kinds, though here it is
// asked for by a macro.
TEST_F(CadVariableReads, MicroStationWithoutAutomationAsksByMacro)
{
    for (const int kind : {CadKind::Ustn7, CadKind::Ustn}) {
        SCOPED_TRACE(kind);
        attachUstnKeyins(kind);
        ustn->setConfigurationVariable("MS_DEF", "/dane/dgn/");
        EXPECT_EQ(vkReadCadVariable("MS_DEF"), AutoValue("/dane/dgn/"));
        forgetCad();
    }
}
