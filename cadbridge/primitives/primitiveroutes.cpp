/*
 * Makes CAD points out of interface points by exchanging the first two values, adds finished
 * MicroStation elements to the active model and turns an automation error into a logged vkFailed.
 */
#include "cadbridge/primitives/primitiveroutes.h"

#include "cadbridge/entities/automationpoints.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "common/debuglog.h"
#include "platform/automationerror.h"

using platform::AutomationError;
using platform::AutoValue;

AutoValue vkAcadPoint(double x, double y, double z)
{
    return vkMakePoint(y, x, z);
}

AutoValue vkUstnPoint(double x, double y, double z)
{
    return vkAppIntf.call(QStringLiteral("Point3d"), {y, x, z});
}

void vkUstnAddToModel(const AutoValue& element)
{
    vkAppIntf.get(QStringLiteral("ActiveModelReference"))
        .call(QStringLiteral("AddElement"), {element});
}

// Only AutomationError is caught; other exceptions reach the caller. Nothing is undone, so steps
// should add to the drawing as late as they can.
int vkTryAutomation(const char* primitive, const std::function<void()>& steps)
{
    try {
        steps();
        return vkDone;
    } catch (const AutomationError& error) {
        DebugLog(QLatin1String(primitive) + QStringLiteral(": ") + error.message());
        return vkFailed;
    }
}
