/*
 * Writes BASIC lines to a file in the temporary folder, has MicroStation run it by key-in and
 * learns of its end from a file that a macro writes. vkRunMacroText chooses between a completion
 * marker added to the caller's macro, a second macro sent by vkWaitUntilIdle, and no wait. The
 * key-in goes through automation or DDE. The macro files have fixed names shared by all runs, so
 * leftovers are cleared before new lines are written.
 */
#include "cadbridge/commands/macros.h"

#include "cadbridge/attach/cadversion.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/windows/bridgewindows.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/commands/commands.h"
#include "cadbridge/commands/escaping.h"
#include "cadbridge/state/operationframe.h"
#include "cadbridge/windows/vkfrm.h"
#include "common/debuglog.h"
#include "common/files.h"
#include "common/language.h"
#include "common/processes.h"
#include "common/waitforfile.h"
#include "platform/dde.h"

#include <QFile>

#include <optional>

namespace {

constexpr int kDeleteRetryMs = 1000;
constexpr int kCommunicationSeconds = 12;
constexpr int kShowAfterQuietPhase = 1;

bool noBasic()
{
    // Relies on vkCadVersion being set, so both callers run vkEnsureInitialized first.
    return vkCadVersion >= kUstnConnectVersion;
}

// Deletes the files; when one stays (MicroStation still holds it), once more after a pause.
// True when none is left.
bool removeFiles(const QStringList& files)
{
    auto removeAll = [&] {
        bool gone = true;
        // A missing file counts as gone, and one that cannot be deleted does not keep the rest
        // from being tried.
        for (const QString& file : files)
            if (QFile::exists(file) && !QFile::remove(file))
                gone = false;
        return gone;
    };
    if (removeAll())
        return true;
    SleepMs(kDeleteRetryMs);
    return removeAll();
}

bool saveLines(const QStringList& lines, const QString& file)
{
    // The last line gets a line break too, so "End Sub" is a complete line.
    if (SaveTextToFile(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"), file))
        return true;
    DebugLog(QStringLiteral("Nie można zapisać makra ") + file);
    return false;
}

// The key-in that runs the macro file; nothing when its path cannot stand in a key-in.
std::optional<QString> macroKeyin(const QString& bas)
{
    const std::optional<QString> path = vkKeyinPath(bas);
    if (!path) {
        DebugLog(QStringLiteral("Ścieżka makra nie mieści się w poleceniu CAD: ") + bas);
        return std::nullopt;
    }
    return QStringLiteral("MACRO ") + *path;
}

// Over automation the key-in goes as any other (waiting when asked); over DDE it is executed
// without waiting.
bool sendMacroKeyin(const QString& keyin, bool wait)
{
    // Any answer but vkDone, such as vkNotSupported, becomes false here.
    if (vkUseOle)
        return vkSendCommandEx(keyin, wait) == vkDone;
    // The conversation is looked at only after the reconnect, and may still be null then.
    vkReconnect();
    return vkDDEClientConv && vkDDEClientConv->executeMacro(keyin, false);
}

// Detection pauses while a macro runs, so that its window does not cover the CAD.
class DetectionPause
{
public:
    // Tied to scope, so detection resumes on every way out of the run.
    DetectionPause() { vkPauseDetection(); }
    ~DetectionPause() { vkResumeDetection(); }
    DetectionPause(const DetectionPause&) = delete;
    DetectionPause& operator=(const DetectionPause&) = delete;
};

int runWithMarker(QStringList lines, const QString& bas, const QString& bab,
                  const QString& infoText, int showMode, int seconds, const QString& timeoutText)
{
    const QString marker = GetTempFileNameEx();
    // The caller's "End Sub" is blanked and put back after the marker lines, so that these still
    // belong to the Sub and run after the caller's statements. The list is a copy, so the caller's
    // lines stay as they were.
    lines.last() = QString();
    lines << QStringLiteral("Open ") + vkBasicString(marker) + QStringLiteral(" For Output As #9")
          << QStringLiteral("Print #9,123") << QStringLiteral("Close #9")
          << QStringLiteral("End Sub");
    const DetectionPause pause;
    const std::optional<QString> keyin = macroKeyin(bas);
    int result = 0;
    if (keyin && saveLines(lines, bas) && sendMacroKeyin(*keyin, true))
        result = WaitForFile(marker, 2, infoText, showMode, seconds, timeoutText);
    QFile::remove(marker);
    // Zero also comes from a refused path or a failed save or send; the compiled file is
    // overwritten in those cases too.
    if (result == 0) // an unfinished compiled macro must not run later
        SaveTextToFile(QStringLiteral(" \r\n"), bab);
    return result;
}

} // namespace

QString vkCommunicationText()
{
    return LangMsg(QStringLiteral("VektoconMsg"), QStringLiteral("Komunikacja z %s"))
               .replace(QStringLiteral("%s"), vkCadName) +
           QStringLiteral("...");
}

int vkRunMacroText(const QStringList& lines, bool wait, const QString& infoText, int showMode,
                   int seconds, const QString& timeoutText)
{
    vkEnsureInitialized();
    // The empty list must be refused here, since lines.last() below needs at least one line.
    if (noBasic() || lines.isEmpty())
        return 0;
    // The name stops one letter short: adding s gives ovustnc.bas, the source, and b gives
    // ovustnc.bab, the compiled macro.
    const QString base = GetTempDir() + QStringLiteral("ovustnc.ba");
    const QString bas = base + u's';
    const QString bab = base + u'b';
    // A source that cannot be deleted ends the run with 0 before anything is sent.
    if (!removeFiles({base, bas}))
        return 0;
    removeFiles({bab}); // a compiled macro left behind does not stop the run

    const CadOperation operation(CadOperation::Start::ConnectOnly);
    int result = 0;
    // Only the very last line is tested: "  end sub " takes the marker, but a blank line after
    // "End Sub" leads to the idle wait.
    if (wait &&
        lines.last().trimmed().compare(QLatin1String("End Sub"), Qt::CaseInsensitive) == 0) {
        result = runWithMarker(lines, bas, bab, infoText, showMode, seconds, timeoutText);
    } else if (wait) {
        const DetectionPause pause;
        const std::optional<QString> keyin = macroKeyin(bas);
        if (keyin && saveLines(lines, bas) && sendMacroKeyin(*keyin, false)) {
            // The answer of the idle wait is not used, so 1 means that the key-in was sent.
            vkWaitUntilIdle();
            result = 1;
        }
    } else {
        const std::optional<QString> keyin = macroKeyin(bas);
        if (keyin && saveLines(lines, bas) && sendMacroKeyin(*keyin, false))
            result = 1;
    }
    // Without a wait the source stays on disk, as MicroStation may not have read it yet.
    if (wait) {
        QFile::remove(bas);
        QFile::remove(base);
    }
    return result;
}

int vkRunMacroLines(const QStringList& lines)
{
    // vkFrm may be null; the time-out text is then empty.
    return vkRunMacroText(lines, true, vkCommunicationText(), kShowAfterQuietPhase,
                          kCommunicationSeconds, vkFrm ? vkFrm->TimeoutText : QString());
}

int vkWaitUntilIdle()
{
    if (vkCadKind != CadKind::Ustn7 && vkCadKind != CadKind::Ustn)
        return vkNotSupported;
    vkEnsureInitialized();
    if (noBasic())
        return 0; // the idle test is a BASIC macro
    const CadOperation operation(CadOperation::Start::ConnectOnly);
    const QString bas = GetTempDir() + QStringLiteral("wait.bas");
    const QString answer = bas + QStringLiteral(".tmp");
    // An answer from an earlier run would end the wait at once, so it goes before the key-in is
    // sent.
    QFile::remove(answer);
    // A wait.bas still on disk is used as it is; its text depends only on the temporary folder.
    if (!QFile::exists(bas) &&
        !saveLines(
            {QStringLiteral("Sub main"),
             QStringLiteral("Open ") + vkBasicString(answer) + QStringLiteral(" For Output As #1"),
             QStringLiteral("Print #1,123"), QStringLiteral("Close #1"), QStringLiteral("End Sub")},
            bas))
        return 0;
    const std::optional<QString> keyin = macroKeyin(bas);
    int result = 0;
    if (keyin && sendMacroKeyin(*keyin, false))
        result = WaitForFile(answer, 1, vkCommunicationText(), kShowAfterQuietPhase,
                             kCommunicationSeconds, vkFrm ? vkFrm->TimeoutText : QString());
    QFile::remove(bas);
    // Dropping the last letter gives wait.ba, the same bare name that vkRunMacroText clears for
    // its own macro.
    QFile::remove(bas.chopped(1));
    return result;
}
