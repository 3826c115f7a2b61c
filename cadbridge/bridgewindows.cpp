#include "cadbridge/bridgewindows.h"

#include "cadbridge/bridgestate.h"
#include "common/dialogservice.h"
#include "common/language.h"

#include <QGuiApplication>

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

BridgeWindows& BridgeWindows::current()
{
    static PlainBridgeWindows plain;
    if (BridgeWindows* installed = ScopedBridgeWindows::installed())
        return *installed;
    return plain;
}

void vkShowCadNotRunning()
{
    BridgeWindows::current().showCadNotRunning();
}
