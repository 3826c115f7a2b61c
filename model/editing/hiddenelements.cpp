/*
 * Walks the model space by index over the automation link and sets Visible on each entity, without
 * looking first whether it was hidden.
 */
#include "model/editing/hiddenelements.h"

#include "cadbridge/attach/cadattachment.h"
#include "cadbridge/attach/indexbase.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/operationframe.h"
#include "platform/automationerror.h"

using platform::AutoValue;
using platform::AutomationError;

int ShowHiddenElements()
{
    vkEnsureInitialized();
    if (vkCadKind != CadKind::Acad && vkCadKind != CadKind::Icad)
        return vkNotSupported;
    const CadOperation link;
    if (!vkConnected || vkConnectCadAutomation() <= 0)
        return vkFailed;
    // Must come before the loop, which counts from vkIndexBase: with 3 entities it asks for items
    // 0 to 2 at base 0 and 1 to 3 at base 1.
    vkDetectModelSpaceIndexBase();
    int count = 0;
    try {
        count = vkModelSpace.get(QStringLiteral("Count")).toInt();
    } catch (const AutomationError&) {
        return vkFailed;
    }
    for (int i = 1; i <= count; ++i) {
        try {
            vkModelSpace.call(QStringLiteral("Item"), {vkIndexBase + i - 1}).put(QStringLiteral("Visible"), true);
        } catch (const AutomationError&) {
        }
    }
    // Reached even when entities refused; a count that cannot be read is what fails the run.
    return vkDone;
}
