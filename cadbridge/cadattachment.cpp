#include "cadbridge/cadattachment.h"

#include "cadbridge/bridgesettings.h"
#include "cadbridge/bridgestate.h"
#include "common/debuglog.h"

namespace {

// Until the attach orders are built: the settings are read and nothing is attached, so the
// kind stays as it was and every connection over COM fails.
class NoCadAttachment final : public CadAttachment
{
public:
    bool initialize() override
    {
        DebugLog(QStringLiteral("Inicjalizacja Vekto"));
        vkLoadBridgeSettings();
        vkClearDrawingLispFlags();
        return false;
    }
    int connectCadAutomation() override { return vkUseOle ? 0 : -1; }
};

} // namespace

CadAttachment& CadAttachment::current()
{
    static NoCadAttachment none;
    if (CadAttachment* installed = ScopedCadAttachment::installed())
        return *installed;
    return none;
}

bool vkInitialize()
{
    return CadAttachment::current().initialize();
}

int vkConnectCadAutomation()
{
    return CadAttachment::current().connectCadAutomation();
}
