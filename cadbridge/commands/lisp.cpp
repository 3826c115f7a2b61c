#include "cadbridge/commands/lisp.h"

#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/commands/answerlines.h"
#include "cadbridge/commands/commands.h"
#include "cadbridge/commands/escaping.h"
#include "cadbridge/state/operationframe.h"
#include "common/debuglog.h"
#include "common/files.h"
#include "common/processes.h"
#include "common/tempfiles.h"
#include "platform/automationerror.h"

#include <QFile>
#include <QFileInfo>

using platform::AutomationError;

namespace {

const QString kTrustedPaths = QStringLiteral("TRUSTEDPATHS");
const QString kEscape = QString(QChar(27));
const QString kNanoLisp = QStringLiteral("LSP\rE\r"); // nanoCAD's command for LISP
const QString kLtLisp = QStringLiteral("_LISP\r");    // AutoCAD LT with the server's LISP

constexpr int kDdeLoadPauseMs = 500;

// The temporary folder among the CAD's trusted paths, so that it loads the file without asking,
// for as long as this lives: the old value comes back also when the load fails.
class TrustedFolder
{
public:
    explicit TrustedFolder(const QString& folder)
    {
        if (vkIcadSendCommand)
            return;
        try {
            m_old = vkDocument.call(QStringLiteral("GetVariable"), {kTrustedPaths}).toText();
            vkDocument.call(QStringLiteral("SetVariable"),
                            {kTrustedPaths, m_old + u';' + folder + u';'});
            m_changed = true;
        } catch (const AutomationError&) {
        }
    }
    ~TrustedFolder()
    {
        if (!m_changed)
            return;
        try {
            vkDocument.call(QStringLiteral("SetVariable"), {kTrustedPaths, m_old});
        } catch (const AutomationError& error) {
            DebugLog(QStringLiteral("Nie przywrócono TRUSTEDPATHS: ") + error.message());
        }
    }
    TrustedFolder(const TrustedFolder&) = delete;
    TrustedFolder& operator=(const TrustedFolder&) = delete;

private:
    QString m_old;
    bool m_changed = false;
};

int typeLisp(const QString& lisp)
{
    QString typed = lisp;
    if (vkCadSubVersion == CadSubVersion::AcadLtFromServer)
        typed = kLtLisp + lisp + kEscape;
    else if (vkCadSubVersion == CadSubVersion::NanoCad)
        typed = kNanoLisp + lisp + u'\r';
    return vkSendCommandEx(vkCancelPrefix + typed, false);
}

int loadLispFile(const QString& lisp)
{
    const QString file = GetTempFileNameEx() + QStringLiteral(".lsp");
    if (!SaveTextToFile(lisp, file)) {
        DebugLog(QStringLiteral("Nie można zapisać pliku LISP ") + file);
        return vkFailed;
    }
    const QString load = QStringLiteral("(load ") + vkLispString(file) + u')';
    QString text;
    if (vkCadSubVersion == CadSubVersion::AcadLtFromServer)
        text = vkCancelPrefix + kLtLisp + load + u'\r' + kEscape;
    else if (vkCadSubVersion == CadSubVersion::NanoCad)
        text = vkCancelPrefix + kNanoLisp + load + u'\r';
    else
        text = vkCancelPrefix + load + u'\r';

    int result = vkFailed;
    bool finished = false;
    {
        const TrustedFolder trusted(QFileInfo(file).absolutePath() + u'/');
        result = vkSendCommandEx(text, true, &finished);
    }
    if (!vkUseOle)
        SleepMs(kDdeLoadPauseMs);
    // The file may go once the CAD has loaded it; when that is not known, at the end of the run.
    if (finished || result != vkDone)
        QFile::remove(file);
    else
        RegisterTempFile(file, 0);
    return result;
}

} // namespace

int vkEvalLisp(const QString& lisp)
{
    const CadOperation operation(CadOperation::Start::ConnectOnly);
    if (vkCadKind != CadKind::Acad && vkCadKind != CadKind::Icad && vkCadKind != CadKind::AcadR14)
        return vkNotSupported;
    if (vkUseOle && vkCadKind == CadKind::Icad && !vkIcadSendCommand) {
        try {
            vkDocument.call(QStringLiteral("EvaluateLispExpression"), {lisp});
            return vkDone;
        } catch (const AutomationError& error) {
            DebugLog(QStringLiteral("EvaluateLispExpression nie powiodło się: ") + error.message());
        }
    }
    if (!vkUseOle && lisp.size() < kTypedLispLimit)
        return typeLisp(lisp);
    return loadLispFile(lisp);
}

std::optional<QString> vkLispValue(const QString& expression)
{
    // The name is held by an empty file until the LISP writes into it.
    const QString answer = GetTempFileNameEx();
    const QString lisp = QStringLiteral("(setq f (open %1 \"a\"))\r(princ %2 f)\r(close f)\r")
                             .arg(vkLispString(QString(answer).replace(u'\\', u'/')), expression);
    std::optional<QString> value;
    if (vkEvalLisp(lisp) == vkDone)
        if (const std::optional<QStringList> lines = vkReadAnswerLines(answer);
            lines && !lines->isEmpty())
            value = lines->first();
    QFile::remove(answer);
    return value;
}
