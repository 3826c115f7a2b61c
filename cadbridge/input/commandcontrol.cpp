/*
 * Sends a point to the CAD's running command or ends that command, in whichever form the connected
 * kind takes. Points go out as typed text with the survey axes swapped. Ending a MicroStation
 * command goes through automation when that is in use, otherwise through a key-in or a small Basic
 * macro.
 */
#include "cadbridge/input/commandcontrol.h"

#include "cadbridge/commands/commands.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/connectedkind.h"
#include "cadbridge/state/operationframe.h"
#include "cadbridge/windows/vkfrm.h"
#include "common/debuglog.h"
#include "common/numbers.h"
#include "platform/automationerror.h"

using platform::AutomationError;

namespace {

// Reports nothing back: an automation error is only logged, and vkCancelCommand answers vkDone
// either way.
void cancelMicroStation(bool startDefault)
{
    if (vkIsUstnAutomation()) {
        try {
            if (startDefault)
                vkApp.get(QStringLiteral("CommandState"))
                    .call(QStringLiteral("StartDefaultCommand"));
            else
                vkApp.get(QStringLiteral("CadInputQueue"))
                    .call(QStringLiteral("SendCommand"), {QStringLiteral("null"), false});
        } catch (const AutomationError& error) {
            DebugLog(QStringLiteral("Nie zakończono polecenia CAD: ") + error.message());
        }
        return;
    }
    if (!startDefault) {
        vkSendCommand(QStringLiteral("null"));
    } else if (vkFrm) {
        // The default command is reached here by a three-line Basic macro run through the bridge
        // window. Without that window nothing is sent.
        vkFrm->SetMacroLines({QStringLiteral("Sub main"), QStringLiteral("MbeStartDefaultCommand"),
                              QStringLiteral("End Sub")});
        vkFrm->RunMacro();
    }
}

} // namespace

int vkSendDataPoint(double X, double Y, double Z)
{
    const QString x = FloatToStrDec(6, Y); // the CAD's x is the easting
    const QString y = FloatToStrDec(6, X);
    const QString z = FloatToStrDec(6, Z);
    vkEnsureInitialized();
    if (vkIsMicroStation()) {
        QString keyin = QStringLiteral("xy=") + x + u',' + y;
        // A zero height is left out of the key-in, while the AutoCAD branch below sends all three
        // coordinates. X=100, Y=200, Z=0 goes out as 200 then 100.
        if (Z != 0.0)
            keyin += u',' + z;
        return vkSendCommand(keyin) == vkDone ? vkDone : vkFailed;
    }
    if (vkIsAcadFamily())
        return vkSendCommand(x + u',' + y + u',' + z + u'\r') == vkDone ? vkDone : vkFailed;
    return vkNotSupported;
}

int vkCancelCommand(bool startDefault)
{
    const CadOperation operation;
    if (vkIsMicroStation()) {
        cancelMicroStation(startDefault);
        return vkDone;
    }
    if (vkIsAcadFamily()) {
        vkSendCommand(vkCancelPrefix);
        return vkDone;
    }
    return vkNotSupported;
}

int vkStartDefaultCommand()
{
    return vkCancelCommand(true);
}
