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
const QString kKeptTrustedPaths = QStringLiteral("vk_kepttrustedpaths"); // a LISP variable of the CAD
const QString kEscape = QString(QChar(27));
const QString kNanoLisp = QStringLiteral("LSP\rE\r"); // nanoCAD's command for LISP
const QString kLtLisp = QStringLiteral("_LISP\r");    // AutoCAD LT with the server's LISP

constexpr int kDdeLoadPauseMs = 500;

int typeLisp(const QString& lisp);

// The temporary folder among the CAD's trusted paths, so that it loads the file without asking,
// for as long as this lives: the old value comes back also when the load fails. Without
// automation the command line's AutoLISP adds it, and the file gives the old value back
// (byLisp()).
class TrustedFolder
{
public:
    explicit TrustedFolder(const QString& folder)
    {
        if (vkIcadSendCommand)
            return;
        if (!vkUseOle) {
            m_byLisp = typeLisp(vkTrustFolderLisp(folder)) == vkDone;
            return;
        }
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

    bool byLisp() const { return m_byLisp; }

private:
    QString m_old;
    bool m_changed = false;
    bool m_byLisp = false;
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
    const QString folder = QFileInfo(file).absolutePath() + u'/';
    const TrustedFolder trusted(folder);
    // Once the CAD reads the file, its folder need be trusted no longer.
    const QString content = trusted.byLisp() ? vkRestoreTrustLisp() + u'\r' + lisp : lisp;
    if (!SaveTextToFile(content, file)) {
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

    bool finished = false;
    const int result = vkSendCommandEx(text, true, &finished);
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

QString vkTrustFolderLisp(const QString& folder)
{
    // A value kept from a load that never gave it back stays the one to give back.
    return QStringLiteral("(if (setq %1 (cond (%1) ((getvar \"TRUSTEDPATHS\")))) "
                          "(setvar \"TRUSTEDPATHS\" (strcat %1 \";\" %2 \";\")))")
        .arg(kKeptTrustedPaths, vkLispString(folder));
}

QString vkRestoreTrustLisp()
{
    return QStringLiteral("(if %1 (setq %1 (setvar \"TRUSTEDPATHS\" %1) %1 nil))").arg(kKeptTrustedPaths);
}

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
