/*
 * Passes the bridge's window and detection calls to the installed BridgeWindows, or to a plain
 * message-box version when none is installed. Detection tries the kinds of vkPlatform in order and
 * leaves its result in the shared vkCadKind.
 */
#include "cadbridge/bridgewindows.h"

#include "cadbridge/bridgestate.h"
#include "cadbridge/cadattachment.h"
#include "cadbridge/cadkinds.h"
#include "cadbridge/operationframe.h"
#include "common/dialogservice.h"
#include "common/language.h"

#include <QGuiApplication>

#include <utility>

namespace {

// Until the bridge's windows are built: the "CAD not running" text as a plain message, and no
// settings dialog.
class PlainBridgeWindows final : public BridgeWindows
{
public:
    void showCadNotRunning() override
    {
        const QString title = QGuiApplication::applicationDisplayName();
        QString text = LangMsg(
            QStringLiteral("VektodetectFrmMsg3"),
            QStringLiteral("Program %s w tej chwili nie jest uruchomiony#13lub nie jest otwarty "
                           "żaden plik rysunkowy (projekt).#13Uruchom %s, otwórz plik "
                           "rysunkowy#13i ponownie uruchom program %s.#13#13Problem może być "
                           "również spowodowany zbyt niskimi uprawnieniami. Spróbuj uruchomić "
                           "programy jako administrator."));
        // The CAD name fills the first two places and the program's title the third. The search
        // goes on behind each inserted value, so a "%s" inside a name is not filled: a five-letter
        // name put in at 8 moves it to 13. A text with fewer places ends the loop early.
        qsizetype at = 0;
        for (const QString& value : {vkCadName, vkCadName, title}) {
            at = text.indexOf(QStringLiteral("%s"), at);
            if (at < 0)
                break;
            text.replace(at, 2, value);
            at += value.size();
        }
        DialogService::current().showMessage(MessageRequest(text, MsgDlgType::Warning));
    }
    bool runSettingsDialog(bool) override { return false; }
};

} // namespace

bool BridgeWindows::detectCad()
{
    // Held false while kinds are tried, then put back after the loop.
    const bool showNotRunning = std::exchange(vkShowNotRunning, false);
    for (const int kind : vkPlatform) {
        if (kind == CadKind::None || !vkIsCadKindAllowed(kind))
            continue;
        vkCadKind = kind;
        vkLinkOpen = false;
        vkInitialize();
        // Detection only needs the answer, so the link is dropped again; vkCadKind keeps the kind
        // that connected.
        if (vkConnected) {
            vkDisconnect();
            break;
        }
        // Without this a failed last try would be returned as found.
        vkCadKind = CadKind::None;
    }
    vkShowNotRunning = showNotRunning;
    return vkCadKind != CadKind::None;
}

BridgeWindows& BridgeWindows::current()
{
    static PlainBridgeWindows plain;
    // Looked up at each call, so a replacement takes effect even after the plain one was built.
    if (BridgeWindows* installed = ScopedBridgeWindows::installed())
        return *installed;
    return plain;
}

bool vkDetectCad()
{
    return BridgeWindows::current().detectCad();
}

bool vkChooseCadKind()
{
    return BridgeWindows::current().chooseCadKind();
}

void vkPauseDetection()
{
    BridgeWindows::current().pauseDetection();
}

void vkResumeDetection()
{
    BridgeWindows::current().resumeDetection();
}

void vkShowCadNotRunning()
{
    BridgeWindows::current().showCadNotRunning();
}
