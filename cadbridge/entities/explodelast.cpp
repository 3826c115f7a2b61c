/*
 * Explodes the newest model-space entity, by automation when vkUseOle is set and otherwise by a
 * typed command, which also serves when automation raises.
 */
#include "cadbridge/entities/explodelast.h"

#include "cadbridge/state/bridgestate.h"
#include "cadbridge/commands/commands.h"
#include "cadbridge/attach/indexbase.h"
#include "platform/automationerror.h"

using platform::AutomationError;
using platform::AutoValue;

namespace {

const QString kExplodeLast = QStringLiteral("_EXPLODE\r_L\r\r");

bool explodeByAutomation()
{
    try {
        vkDetectModelSpaceIndexBase();
        const AutoValue modelSpace = vkDocument.get(QStringLiteral("ModelSpace"));
        const int count = modelSpace.get(QStringLiteral("Count")).toInt();
        // Of 12 entities the newest is item 11 when counting starts at 0 and item 12 when it
        // starts at 1.
        const AutoValue newest = modelSpace.item(count - 1 + vkIndexBase);
        newest.call(QStringLiteral("Explode"));
        try {
            // A failed delete still counts as done: running the command as well would explode
            // whatever is newest by then.
            newest.call(QStringLiteral("Delete"));
        } catch (const AutomationError&) {
        }
        return true;
    } catch (const AutomationError&) {
        return false;
    }
}

} // namespace

void vkExplodeLastEntity()
{
    if (vkUseOle) {
        if (!explodeByAutomation())
            vkSendCommandEx(kExplodeLast, true);
        return;
    }
    vkSendCommand(vkCancelPrefix + kExplodeLast + QChar(27));
}
