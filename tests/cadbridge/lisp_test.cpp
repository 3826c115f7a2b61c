/*
 * Sends LISP texts through vkEvalLisp and checks how they reach the CAD, what they leave bound in
 * the drawing, and what they leave behind. AutoCAD loads the text from a temporary file,
 * IntelliCAD evaluates it directly, and DDE types a short text but loads a long one. A load needs
 * the temporary folder in TRUSTEDPATHS for a moment, so the tests also follow that variable from
 * its first value, through the load, back to the same value.
 */
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/commands/escaping.h"
#include "cadbridge/commands/lisp.h"
#include "cadhost/acad/acadlisp.h"
#include "cadhost/acad/commandline.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/lisp/interpreter.h"
#include "common/files.h"
#include "tests/cadbridge/cadfixture.h"

#include <QDir>

using platform::SeamChannel;

namespace {

const QString kTrusted = "C:\\trusted";

} // namespace

class EvalLisp : public CadBridgeTest
{
protected:
    void attachAcad(cadhost::AcadIdentity identity = cadhost::AcadIdentity::autoCad(19),
                    int kind = CadKind::Acad)
    {
        // The order matters: TRUSTEDPATHS gets its known value before the bridge attaches, and the
        // transcript is cleared last so that the attach itself does not count among the sent
        // commands.
        startAcad(std::move(identity));
        acad->activeDrawing()->setVariable("TRUSTEDPATHS", kTrusted);
        attachAs(kind);
        seam.transcript().clear();
    }
    // A text variable of the drawing's LISP, empty when it is not bound to a text.
    QString lispText(const QString& name) const
    {
        // The tests bind names in lower case and ask for them here in upper case, as LISP symbols
        // do not depend on case.
        const auto value = acad->lisp().interpreter(*acad->activeDrawing()).variable(name);
        return value && value->isString() ? value->stringValue() : QString();
    }
    QString trustedPaths() const
    {
        return std::get<QString>(*acad->activeDrawing()->variable("TRUSTEDPATHS"));
    }
};

TEST_F(EvalLisp, OverAutomationTheTextIsLoadedFromAFileInATrustedFolder)
{
    attachAcad();

    // The LISP itself records TRUSTEDPATHS, as the widened value exists only while the file loads.
    EXPECT_EQ(vkEvalLisp("(setq seen (getvar \"TRUSTEDPATHS\"))"), vkDone);

    const QStringList sent = commands();
    ASSERT_EQ(sent.size(), 1);
    // An empty (command) cancels a command still running, so the load is not taken as an answer to
    // its prompt.
    EXPECT_TRUE(sent[0].startsWith("(command)\r(load \"" + GetTempDir())) << sent[0].toStdString();
    EXPECT_TRUE(sent[0].endsWith(".lsp\")\r"));
    EXPECT_EQ(lispText("SEEN"), kTrusted + ';' + GetTempDir() + ';') << "trusted while it loads";
    EXPECT_EQ(trustedPaths(), kTrusted) << "and no longer after";
    EXPECT_TRUE(temporaryFiles().isEmpty()) << "the CAD has loaded the file: it goes";
}

TEST_F(EvalLisp, TheTrustedPathsComeBackWhenTheLispOrItsSendingFails)
{
    // The CAD refuses what this test sends it on purpose.
    expectCadError("; błąd: ");
    struct Case
    {
        const char* name;
        const char* lisp;
        bool refuseSending;
        // An error inside the LISP still gives vkDone, since the result tells only whether the
        // text was sent.
        int result;
    };
    for (const Case& c : {Case{"an error in the LISP", "(setq seen 1) (car 1)", false, vkDone},
                          Case{"the CAD refuses the text", "(setq seen 1)", true, vkFailed}}) {
        SCOPED_TRACE(c.name);
        attachAcad();
        if (c.refuseSending)
            seam.faults().raise("Document", "SendCommand");

        EXPECT_EQ(vkEvalLisp(c.lisp), c.result);

        EXPECT_EQ(trustedPaths(), kTrusted);
        EXPECT_TRUE(temporaryFiles().isEmpty());
        // The fault, the CAD kind and the simulated CAD are cleared together, so that the next
        // case attaches to a new CAD with nothing left over.
        seam.faults().clear();
        vkCadKind = CadKind::None;
        acad.reset();
    }
}

TEST_F(EvalLisp, ATemporaryFolderWithBlanksQuotesAndBackslashesStillLoads)
{
    const QString folder = sandbox.root() + "/te mp \"q\" \\x";
    ASSERT_TRUE(QDir().mkpath(folder));
    // Set before attaching, so that the bridge already works with this folder when it writes the
    // file.
    qputenv("VELMAR_TEMP_DIR", QFile::encodeName(folder));
    attachAcad();

    EXPECT_EQ(vkEvalLisp("(setq seen \"loaded\")"), vkDone);

    EXPECT_EQ(lispText("SEEN"), "loaded");
    EXPECT_EQ(commands().size(), 1);
    // vkLispString escapes and quotes the folder. Its closing quote is cut off because in the
    // command the file name follows the folder inside the same string.
    EXPECT_TRUE(commands()[0].contains(vkLispString(GetTempDir()).chopped(1)));
}

TEST_F(EvalLisp, IntelliCadEvaluatesEvenALongTextWithoutAFile)
{
    attachAcad(cadhost::AcadIdentity::zwCad(2020), CadKind::Icad);
    // 114 characters in all: 12 before the filling, 100 of it and 2 after. Over DDE a text of
    // about this length goes through a file.
    const QString lisp = "(setq seen \"" + QString(100, 'x') + "\")";
    ASSERT_GE(lisp.size(), 100);

    EXPECT_EQ(vkEvalLisp(lisp), vkDone);

    EXPECT_EQ(lispText("SEEN"), QString(100, 'x'));
    EXPECT_EQ(
        seam.transcript().texts(SeamChannel::Automation).filter("EvaluateLispExpression").size(),
        1);
    EXPECT_TRUE(commands().isEmpty());
    EXPECT_TRUE(temporaryFiles().isEmpty());
}

TEST_F(EvalLisp, OverDdeAShortTextIsTypedAndALongOneLoadedFromAFileThatStays)
{
    // Has to be set before attaching, which is when the bridge settles on automation or DDE.
    vkCadSwitchOverrides.noOle = true;
    attachAcad();
    ASSERT_FALSE(vkUseOle);
    // With the check off the CAD would not ask about the folder, and the search through the
    // prompts below would prove nothing.
    ASSERT_EQ(std::get<qint64>(*acad->activeDrawing()->variable("SECURELOAD")), 1)
        << "the load check on, as the CAD comes";

    EXPECT_EQ(vkEvalLisp("(setq typed \"yes\")\r"), vkDone);
    const QString longLisp = "(setq loaded \"" + QString(100, 'y') + "\")";
    EXPECT_EQ(vkEvalLisp(longLisp), vkDone);

    const QStringList sent = seam.transcript().texts(SeamChannel::Dde);
    // Two evaluations make three sends: the short text, then the trust for the folder and the load
    // of the long one.
    ASSERT_EQ(sent.size(), 3);
    // The return that the caller put at the end is not doubled, as a second one would be one more
    // Enter at the command line.
    EXPECT_EQ(sent[0], "(command)\r(setq typed \"yes\")\r");
    // The command line's AutoLISP trusts the folder for the load; the file takes it back.
    EXPECT_EQ(sent[1], "(command)\r" + vkTrustFolderLisp(GetTempDir()));
    EXPECT_TRUE(sent[2].startsWith("(command)\r(load \"")) << sent[2].toStdString();
    EXPECT_EQ(lispText("TYPED"), "yes");
    EXPECT_EQ(lispText("LOADED"), QString(100, 'y'));
    for (const QString& prompt : user.prompts())
        EXPECT_FALSE(prompt.contains("zaufanymi lokalizacjami")) << prompt.toStdString();
    EXPECT_EQ(trustedPaths(), kTrusted) << "given back";
    EXPECT_EQ(temporaryFiles().filter(".lsp").size(), 1)
        << "over DDE the end of the load is not known: the file is deleted at the end of the run";
}

// A load that never gave the old value back (the CAD refused it) leaves it kept: the next load
// gives back the person's value, not the one the bridge made.
TEST_F(EvalLisp, TheTrustedPathsKeptByLispAreThePersonsOwn)
{
    attachAcad();
    cadhost::CommandLine& line = acad->commandLine();
    line.evaluateLisp(vkTrustFolderLisp("C:\\tmp\\a\\"));
    EXPECT_EQ(trustedPaths(), kTrusted + ";C:\\tmp\\a\\;");
    // No restore came between the two calls, so folder a has to give way to b and not stay in the
    // list beside it.
    line.evaluateLisp(vkTrustFolderLisp("C:\\tmp\\b\\"));
    EXPECT_EQ(trustedPaths(), kTrusted + ";C:\\tmp\\b\\;");
    line.evaluateLisp(vkRestoreTrustLisp());
    EXPECT_EQ(trustedPaths(), kTrusted);
    // With nothing kept any more, a second restore must leave the variable alone and not empty it.
    line.evaluateLisp(vkRestoreTrustLisp());
    EXPECT_EQ(trustedPaths(), kTrusted) << "given back once";

}

TEST_F(EvalLisp, OnlyAutoCadFamilyCadsEvaluateLisp)
{
    startUstn();
    attachAs(CadKind::Ustn);
    EXPECT_EQ(vkEvalLisp("(princ)"), vkNotSupported);
}
