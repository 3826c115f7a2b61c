/*
 * Runs a macro of the project in vkVbaProject by loading the project, running the macro and, for
 * nearly every CAD, unloading it again. vkRunBridgeVbaMacro checks the settings and picks the road
 * by CAD kind; each road then splits by whether automation is there. Names and paths that go into
 * typed text pass the escaping checks before that text is sent. Refusals and automation errors
 * caught on the way are logged and become vkFailed.
 */
#include "cadbridge/commands/vbamacros.h"

#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/commands/commands.h"
#include "cadbridge/commands/escaping.h"
#include "cadbridge/state/operationframe.h"
#include "cadbridge/windows/vkfrm.h"
#include "common/debuglog.h"
#include "common/processes.h"
#include "platform/automationerror.h"

#include <QPlainTextEdit>

#include <optional>

using platform::AutomationError;

namespace {

const QString kThisDrawing = QStringLiteral("ThisDrawing.");
constexpr int kGstarPauseMs = 100;

int refused(const QString& what)
{
    DebugLog(QStringLiteral("Makro VBA nie zostało uruchomione: ") + what);
    return vkFailed;
}

int runGstarCad(const QString& project, QString macro)
{
    try {
        // Clears a copy that may still be loaded; an error here does not stop the run.
        vkApp.call(QStringLiteral("UnloadVBI"), {project});
    } catch (const AutomationError&) {
    }
    // remove() changes macro itself: "ThisDrawing.Draw" is typed as Draw. The check comes before
    // LoadVBI, so a refused name leaves nothing loaded.
    const std::optional<QString> name = vkCommandLineName(macro.remove(kThisDrawing));
    if (!name)
        return refused(macro);
    const bool pause = vkCadSubVersion == CadSubVersion::GstarCad2012;
    // Errors from here on are caught by runAcadFamily, which calls this.
    vkApp.call(QStringLiteral("LoadVBI"), {project});
    if (pause)
        SleepMs(kGstarPauseMs);
    // Waits for the command to end, because the project is unloaded right after it.
    vkSendCommandEx(vkCancelPrefix + QStringLiteral("-vbarun\r") + *name + u'\r', true);
    if (pause)
        SleepMs(kGstarPauseMs);
    vkApp.call(QStringLiteral("UnloadVBI"), {project});
    return vkDone;
}

int runAcadFamily(const QString& project, QString macro)
{
    if (!vkUseOle) {
        // Project and macro form one quoted answer, "project!macro"; both texts are checked before
        // either command is sent.
        const std::optional<QString> run = vkCommandLineQuoted(project + u'!' + macro);
        const std::optional<QString> unload = vkCommandLineQuoted(project);
        if (!run || !unload)
            return refused(project);
        vkSendCommand(vkCancelPrefix + QStringLiteral("_-VBARUN ") + *run + u'\r');
        vkSendCommand(vkCancelPrefix + QStringLiteral("_VBAUNLOAD ") + *unload + u'\r');
        return vkDone;
    }
    try {
        // Must come before the general road, which would use LoadDVB and RunMacro for these
        // versions.
        if (vkCadSubVersion == CadSubVersion::GstarCad2010 ||
            vkCadSubVersion == CadSubVersion::GstarCad2012)
            return runGstarCad(project, macro);
        if (vkCadName == QLatin1String("ZwCAD")) {
            vkApp.call(QStringLiteral("LoadZVB"), {project});
            // The macro's prefix is swapped here, "ThisDrawing.Draw" becoming "ThisDocument.Draw",
            // while for CadKind::Icad below it is dropped.
            vkApp.call(QStringLiteral("RunMacro"),
                       {macro.replace(kThisDrawing, QStringLiteral("ThisDocument."))});
            vkApp.call(QStringLiteral("UnloadZVB"), {project});
            return vkDone;
        }
        vkApp.call(QStringLiteral("LoadDVB"), {project});
        if (vkCadKind == CadKind::Icad)
            macro.remove(kThisDrawing);
        vkApp.call(QStringLiteral("RunMacro"), {macro});
        if (vkCadName != QLatin1String("progeCAD")) // it keeps the project loaded
            vkApp.call(QStringLiteral("UnloadDVB"), {project});
        return vkDone;
    } catch (const AutomationError& error) {
        return refused(error.message());
    }
}

int runMicroStation(const QString& project, const QString& macro)
{
    // The path is put in quotes, so blanks in it are fine; the macro name goes in bare. One
    // refusal stops all three key-ins.
    const std::optional<QString> path = vkKeyinPath(project);
    const std::optional<QString> name = vkKeyinArgument(macro);
    if (!path || !name)
        return refused(project + u' ' + macro);
    const QStringList keyins{QStringLiteral("VBA LOAD ") + *path,
                             QStringLiteral("VBA RUN ") + *name,
                             QStringLiteral("VBA UNLOAD ") + *path};
    if (!vkUseOle) {
        if (!vkFrm)
            return vkFailed;
        // Replaces whatever text the form's Macro editor held.
        vkFrm->Macro->clear();
        vkFrm->Macro->appendPlainText(QStringLiteral("Sub main"));
        // vkBasicString doubles the quotes round the path, so VBA LOAD "a.mvba" is written as "VBA
        // LOAD ""a.mvba""" and reaches MicroStation with single ones.
        for (const QString& keyin : keyins)
            vkFrm->Macro->appendPlainText(QStringLiteral("MbeSendCommand ") + vkBasicString(keyin));
        vkFrm->Macro->appendPlainText(QStringLiteral("End Sub"));
        return vkFrm->RunMacro() > 0 ? vkDone : vkFailed;
    }
    try {
        for (const QString& keyin : keyins) {
            // The two MicroStation kinds take key-ins through different objects: the input queue
            // for Ustn, the application itself for Ustn7.
            if (vkCadKind == CadKind::Ustn)
                vkApp.get(QStringLiteral("CadInputQueue"))
                    .call(QStringLiteral("SendKeyin"), {keyin});
            else
                vkApp.call(QStringLiteral("MbeSendCommand"), {keyin});
        }
        return vkDone;
    } catch (const AutomationError& error) {
        return refused(error.message());
    }
}

} // namespace

int vkRunBridgeVbaMacro(const QString& macro)
{
    vkEnsureInitialized();
    if (!vkUseVbaMacro || vkVbaProject.isEmpty())
        return vkFailed;
    switch (vkCadKind) {
    case CadKind::Acad:
    case CadKind::Icad: {
        // The braces give the operation a scope of its own, which lasts until the run has
        // returned.
        const CadOperation operation(CadOperation::Start::ConnectOnly);
        return runAcadFamily(vkVbaProject, macro);
    }
    case CadKind::Ustn7:
    case CadKind::Ustn: {
        const CadOperation operation(CadOperation::Start::ConnectOnly);
        return runMicroStation(vkVbaProject, macro);
    }
    // CadKind::AcadR14 ends here too, although vkEvalLisp accepts it.
    default: return vkNotSupported;
    }
}
