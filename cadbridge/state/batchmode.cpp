/*
 * Keeps the batch flag and does the work due when it changes: entering a batch drops the cached
 * symbology, leaving one on MicroStation over COM redraws the views.
 */
#include "cadbridge/state/batchmode.h"

#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/operationframe.h"
#include "cadbridge/symbology/symbologycache.h"
#include "common/debuglog.h"
#include "platform/automationerror.h"

int vkSetBatchMode(bool active)
{
    int result = vkDone;
    // The old flag is compared with the new one, so repeating a call with the same value does not
    // redraw.
    if (vkBatchMode && !active && vkCadKind == CadKind::Ustn && vkUseOle) {
        const CadOperation link(CadOperation::Start::ConnectOnly);
        try {
            // Elements drawn in the batch were not redrawn one by one.
            vkAppIntf.call(QStringLiteral("RedrawAllViews"), {0});
        } catch (const platform::AutomationError& error) {
            DebugLog(QStringLiteral("Zakończenie trybu wsadowego nie powiodło się: ") +
                     error.message());
            result = vkFailed;
        }
    }
    if (!vkBatchMode && active)
        vkResetSymbologyCache();
    vkBatchMode = active;
    return result;
}
