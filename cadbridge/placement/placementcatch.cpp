/*
 * Sends placement commands to the CAD and decides whether something was really placed before it is
 * recorded. On MicroStation the wait for the element gives the answer; in the AutoCAD family the
 * size of the model space is compared before and after. Both ways end in vkGetLastElementHandle,
 * which sets vkPlacedHandle.
 */
#include "cadbridge/placement/placementcatch.h"

#include "cadbridge/attach/indexbase.h"
#include "cadbridge/commands/commands.h"
#include "cadbridge/placement/lastelement.h"
#include "cadbridge/elements/placedelement.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/placementstate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/connectedkind.h"
#include "common/processes.h"
#include "platform/automationerror.h"

using platform::AutomationError;
using platform::AutoValue;

namespace {

constexpr int kCatchGstarSettleMs = 300;

void settle()
{
    if (vkCadSubVersion == CadSubVersion::GstarCad2010)
        SleepMs(kCatchGstarSettleMs);
}

} // namespace

void vkSendPlacementKeyin(const QString& keyin)
{
    if (vkIsUstnAutomation()) {
        try {
            vkApp.get(QStringLiteral("CadInputQueue"))
                .call(QStringLiteral("SendCommand"), {keyin, true});
            // Leaves here so that the key-in is not sent a second time below.
            return;
        } catch (const AutomationError&) {
        }
    }
    vkSendCommand(keyin);
}

void vkCatchPlacedElement()
{
    if (vkWaitForPlacedElement())
        vkGetLastElementHandle(QString());
}

int vkModelSpaceCount()
{
    try {
        return vkDocument.get(QStringLiteral("ModelSpace")).get(QStringLiteral("Count")).toInt();
    } catch (const AutomationError&) {
        return 0;
    }
}

void vkCatchFirstNewEntity(int countBefore)
{
    settle();
    try {
        vkDetectModelSpaceIndexBase();
        const AutoValue modelSpace = vkDocument.get(QStringLiteral("ModelSpace"));
        if (modelSpace.get(QStringLiteral("Count")).toInt() <= countBefore)
            return;
        // The old entities take the first countBefore places, so after 7 entities the first new
        // one is item 7 with base 0 and item 8 with base 1.
        vkGetLastElementHandle(
            modelSpace.item(countBefore + vkIndexBase).get(QStringLiteral("Handle")).toText());
    } catch (const AutomationError&) {
    }
}

void vkStartAcadPlacement(const QString& command, bool catchByCount)
{
    // Without the lock the command is not waited for, so a count taken afterwards would say
    // nothing about the placement.
    const bool catching = catchByCount && vkUseOle && vkLockWhileDrawing;
    const int before = catching ? vkModelSpaceCount() : 0;
    vkSendCommandEx(vkCancelPrefix + command + u'\r', vkLockWhileDrawing);
    if (!catching)
        return;
    settle();
    if (vkModelSpaceCount() > before)
        vkGetLastElementHandle(QString());
}
