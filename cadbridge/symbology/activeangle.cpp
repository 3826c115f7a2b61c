/*
 * Converts a map angle to what MicroStation expects and makes it active. With automation the angle
 * is put straight into the active settings; otherwise, and also while the file's angle mode is
 * still unknown, it goes as a key-in converted by vkAngleMode and vkAngleFormat. Those two are
 * kept after the first successful reading.
 */
#include "cadbridge/symbology/activeangle.h"

#include "cadbridge/commands/answermacro.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/commands/commands.h"
#include "cadbridge/state/connectedkind.h"
#include "cadbridge/state/operationframe.h"
#include "common/numbers.h"
#include "platform/automationerror.h"

#include <cmath>
#include <numbers>

using platform::AutomationError;
using platform::AutoValue;

namespace {

constexpr int kUnknown = -1;

// Tries automation, then the macro. The mode is stored last, so an error while reading the format
// leaves it unknown and the macro still runs. A blank first answer also leaves it unknown, and the
// next key-in reads again.
void readAngleSettings()
{
    if (vkIsUstnAutomation()) {
        try {
            const AutoValue settings = vkAppIntf.get(QStringLiteral("ActiveSettings"));
            const int mode = settings.get(QStringLiteral("AngleMode")).toInt();
            vkAngleFormat = settings.get(QStringLiteral("AngleFormat")).toInt();
            vkAngleMode = mode;
        } catch (const AutomationError&) {
        }
    }
    if (vkAngleMode != kUnknown)
        return;
    const std::optional<QStringList> answer =
        vkRunAnswerMacro({QStringLiteral("Dim a1 as String"), QStringLiteral("Dim a2 as String"),
                          QStringLiteral("On Error Resume Next"),
                          QStringLiteral("a1=MbeCExpressionstring(\"tcb->tentsubmode\")"),
                          QStringLiteral("a2=MbeCExpressionstring(\"tcb->anglefmt\")")},
                         {QStringLiteral("Write #1,a1"), QStringLiteral("Write #1,a2")});
    if (!answer || answer->isEmpty() || answer->front().trimmed().isEmpty())
        return;
    vkAngleMode = int(std::lround(StrToFloatTolerant(answer->front())));
    vkAngleFormat = int(std::lround(StrToFloatTolerant(answer->value(1))));
}

// The angle as the active design file counts it.
double ustnAngle(double angle)
{
    // An angle of 30 becomes 330 in mode 0, 120 in mode 1 and stays 30 otherwise, also while the
    // mode is unknown. Format 2 then scales 180 to 200, format 3 to pi.
    double value = vkAngleMode == 0 ? 360.0 - angle : vkAngleMode == 1 ? angle + 90.0 : angle;
    if (vkAngleFormat == 2)
        value = value * 200.0 / 180.0;
    else if (vkAngleFormat == 3)
        value = value * std::numbers::pi / 180.0;
    return value;
}

int setUstnAngle(double angle)
{
    // An unknown mode prevents the skip, so the settings still get read.
    if (vkBatchMode && angle == vkActiveAngle && vkAngleMode != kUnknown)
        return vkDone;
    int result = vkFailed;
    if (vkIsUstnAutomation()) {
        try {
            // Automation takes radians counted the other way: 90 becomes 270 degrees, about 4.712.
            vkAppIntf.get(QStringLiteral("ActiveSettings"))
                .put(QStringLiteral("Angle"), (360.0 - angle) * std::numbers::pi / 180.0);
            // The first time the key-in goes too, while the file's angle settings are read.
            if (vkAngleMode != kUnknown)
                result = vkDone;
        } catch (const AutomationError&) {
        }
    }
    if (result == vkFailed) {
        if (vkAngleMode == kUnknown)
            readAngleSettings();
        vkSendCommand(QStringLiteral("active angle ") + FloatToStrDec(8, ustnAngle(angle)));
    }
    return result;
}

} // namespace

int vkSetActiveAngle(double angle)
{
    const CadOperation operation;
    const int result = vkIsMicroStation() ? setUstnAngle(angle) : vkDone;
    // Stored after the call, because setUstnAngle compares the new angle with the previous one.
    vkActiveAngle = angle;
    return result;
}
