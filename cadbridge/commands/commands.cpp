#include "cadbridge/commands/commands.h"

#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/commands/escaping.h"
#include "cadbridge/state/operationframe.h"
#include "common/clock.h"
#include "common/debuglog.h"
#include "common/files.h"
#include "common/tempfiles.h"
#include "platform/automationerror.h"
#include "platform/codepage.h"
#include "platform/dde.h"

#include <QFile>

#include <optional>

using platform::AutomationError;
using platform::AutoValue;

namespace {

constexpr int kKeyinLimit = 255;

// CMDACTIVE bits: a command, a transparent command, a dialog.
constexpr int kCommandBit = 1;
constexpr int kBusyBits = 1 | 2 | 8;

constexpr int kFirstLookMs = 500;
constexpr int kIcadSettleMs = 600;
constexpr int kPollMs = 700;

const QString kCmdActive = QStringLiteral("CMDACTIVE");

bool sendOverDde(const QString& command, bool wait, bool reconnect)
{
    // The conversation carries code page 1250: a letter it has no byte for would reach the CAD
    // as "?", a name other than the one asked for.
    if (!platform::fitsCp1250(command)) {
        DebugLog(QStringLiteral("Polecenia z literami spoza strony kodowej 1250 nie wysłano: ") +
                 command.left(80));
        return false;
    }
    if (reconnect)
        vkReconnect();
    return vkDDEClientConv && vkDDEClientConv->executeMacro(command, wait);
}

std::optional<int> readCommandActive()
{
    try {
        return vkDocument.call(QStringLiteral("GetVariable"), {kCmdActive}).toInt();
    } catch (const AutomationError&) {
        return std::nullopt;
    }
}

// A key-in too long for the CAD: the part behind the last ";" that still fits goes into a file
// named after an "@". Nothing when the text has no such ";".
int sendSplitKeyin(const QString& command, bool wait, bool* finished)
{
    const QString tail = GetTempFileNameEx();
    const std::optional<QString> tailArgument = vkKeyinPath(GetShortPath(tail));
    const qsizetype last = tailArgument ? kKeyinLimit - 1 - tailArgument->size() : 0;
    // Head, ";", "@" and the file's name make at most 255 characters.
    const qsizetype separator =
        last > 0 ? command.lastIndexOf(u';', std::min(last, command.size()) - 1) : -1;
    if (separator < 0) {
        DebugLog(QStringLiteral("Zbyt długie polecenie dla CAD nie zostało wysłane: ") +
                 command.left(80));
        QFile::remove(tail);
        return vkFailed;
    }
    if (!SaveTextToFile(command.mid(separator + 1), tail)) {
        DebugLog(QStringLiteral("Nie można zapisać pliku poleceń ") + tail);
        return vkFailed;
    }
    bool done = false;
    const int result = vkSendCommandEx(
        command.left(separator) + QStringLiteral(";@") + *tailArgument, wait, &done);
    if (done)
        QFile::remove(tail);
    else
        RegisterTempFile(tail, 0); // the CAD may still read it
    if (finished)
        *finished = done;
    return result;
}

int sendMicroStation(const QString& command, bool wait, bool* finished)
{
    if (command.size() > kKeyinLimit)
        return sendSplitKeyin(command, wait, finished);
    const CadOperation operation(CadOperation::Start::ConnectOnly);
    if (!vkUseOle)
        return sendOverDde(command, wait, true) ? vkDone : vkFailed;
    try {
        if (vkCadKind == CadKind::Ustn) {
            const AutoValue queue = vkApp.get(QStringLiteral("CadInputQueue"));
            if (wait) {
                queue.call(QStringLiteral("SendKeyin"), {command});
                if (finished)
                    *finished = true;
            } else {
                queue.call(QStringLiteral("SendCommand"), {command, false});
            }
        } else {
            vkApp.call(QStringLiteral("MbeSendCommand"), {command});
        }
        return vkDone;
    } catch (const AutomationError& error) {
        DebugLog(QStringLiteral("Wysłanie polecenia do CAD nie powiodło się: ") + error.message());
        return vkFailed;
    }
}

// A text through the road of an AutoCAD-family CAD: RunCommand of IntelliCAD programs that
// take it, else SendCommand of the active document.
bool typeIntoAcad(const QString& text)
{
    if (vkCadKind == CadKind::Icad && !vkIcadSendCommand) {
        try {
            vkApp.call(QStringLiteral("RunCommand"), {text});
            return true;
        } catch (const AutomationError&) {
        }
    }
    try {
        vkApp.get(QStringLiteral("ActiveDocument")).call(QStringLiteral("SendCommand"), {text});
        return true;
    } catch (const AutomationError& error) {
        DebugLog(QStringLiteral("Wysłanie polecenia do CAD nie powiodło się: ") + error.message());
        return false;
    }
}

// Until CMDACTIVE shows no command, transparent command or dialog. A CAD that stays busy, or
// stops answering, ends the wait after its time limit: false then.
// `answered`: CMDACTIVE was read before in this call.
bool waitForCommandEnd(bool answered)
{
    Clock& clock = Clock::current();
    if (vkCadKind == CadKind::Icad)
        clock.sleepMs(kIcadSettleMs);
    const qint64 start = clock.nowMs();
    qint64 lastAnswer = start;
    auto busy = [&] {
        const std::optional<int> state = readCommandActive();
        if (state) {
            answered = true;
            lastAnswer = clock.nowMs();
            return (*state & kBusyBits) != 0;
        }
        return answered; // silent after an answer: still at work
    };
    while (busy()) {
        const qint64 now = clock.nowMs();
        if (now - start >= kCommandWaitLimitMs || now - lastAnswer >= kSilentCadLimitMs) {
            DebugLog(QStringLiteral("Polecenie CAD nie zakończyło się w wyznaczonym czasie"));
            return false;
        }
        clock.sleepMs(kPollMs);
    }
    return true;
}

int sendAcadOverAutomation(const QString& command, bool wait, bool* finished)
{
    // Lowering the program's priority while it polls would be the place here; a process cannot
    // raise its priority back on this system, so it keeps its own.
    Clock& clock = Clock::current();
    std::optional<int> read = readCommandActive();
    bool answered = read.has_value();
    int state = read.value_or(0);
    if (state & kBusyBits) {
        clock.sleepMs(kFirstLookMs);
        read = readCommandActive();
        answered = answered || read;
        state = read.value_or(state);
    }
    int result = vkDone;
    if (state & kCommandBit)
        result = typeIntoAcad(vkCancelPrefix) ? vkDone : vkFailed;
    if (!command.isEmpty())
        result = typeIntoAcad(command) ? vkDone : vkFailed;
    if (result == vkDone && wait && !command.isEmpty()) {
        const bool ended = waitForCommandEnd(answered);
        if (!ended)
            result = vkFailed;
        if (finished)
            *finished = ended;
    }
    return result;
}

int sendAcad(QString command, bool wait, bool* finished)
{
    if (command.isEmpty())
        return vkDone;
    if (vkCadSubVersion == CadSubVersion::NanoCad) {
        // nanoCAD takes LISP only through its LSP command.
        const QString lsp = QStringLiteral("LSP\rE\r");
        if (command.startsWith(u'('))
            command.prepend(lsp);
        else if (command.startsWith(vkCancelPrefix + u'('))
            command.insert(vkCancelPrefix.size(), lsp);
    }
    const CadOperation operation(CadOperation::Start::ConnectOnly);
    if (!vkUseOle)
        return sendOverDde(command, wait, true) ? vkDone : vkFailed;
    return sendAcadOverAutomation(command, wait, finished);
}

} // namespace

int vkSendCommandEx(const QString& command, bool wait, bool* finished)
{
    if (finished)
        *finished = false;
    vkEnsureInitialized();
    switch (vkCadKind) {
    case CadKind::Ustn7:
    case CadKind::Ustn: return sendMicroStation(command, wait, finished);
    case CadKind::Acad:
    case CadKind::Icad: return sendAcad(command, wait, finished);
    case CadKind::AcadR14: {
        if (vkUseOle)
            return vkNotSupported;
        const CadOperation operation(CadOperation::Start::ConnectOnly);
        return sendOverDde(command, wait, false) ? vkDone : vkFailed;
    }
    default: return vkNotSupported;
    }
}

int vkSendCommand(const QString& command)
{
    return vkSendCommandEx(command, false);
}

int vkIsCommandActive()
{
    vkEnsureInitialized();
    if (vkCadKind != CadKind::Acad && vkCadKind != CadKind::Icad)
        return vkNotSupported;
    const CadOperation operation(CadOperation::Start::ConnectOnly);
    if (!vkUseOle)
        return vkNotSupported;
    if (vkCadKind == CadKind::Icad)
        Clock::current().sleepMs(kFirstLookMs);
    return readCommandActive().value_or(-1);
}
