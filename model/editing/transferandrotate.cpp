#include "model/editing/transferandrotate.h"

#include "cadbridge/attach/cadversion.h"
#include "cadbridge/attach/cadwindow.h"
#include "cadbridge/commands/cadview.h"
#include "cadbridge/commands/commands.h"
#include "cadbridge/state/bridgealiases.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/operationframe.h"
#include "model/editing/selectionmacro.h"
#include "platform/automationerror.h"

using platform::AutoValue;
using platform::AutomationError;

namespace {

// Ends the macro at a command (passed on to the CAD) and, with `resetEnds`, at a reset.
QStringList inputEnds(bool resetEnds)
{
    QStringList lines{QStringLiteral("MbeGetInput MBE_DataPointInput, MBE_ResetInput, MBE_CommandInput"),
                      QStringLiteral("If MbeState.inputType = MBE_CommandInput Then"),
                      QStringLiteral("MbeSendLastInput"), QStringLiteral("Exit Sub"), QStringLiteral("End If")};
    lines << QStringLiteral("If MbeState.inputType = MBE_ResetInput Then")
          << (resetEnds ? QStringLiteral("MbeStartDefaultCommand") : QStringLiteral("MbeSendLastInput"))
          << QStringLiteral("Exit Sub") << QStringLiteral("End If");
    return lines;
}

QStringList transferMacro(bool copy, bool repeat)
{
    QStringList lines{QStringLiteral("Sub main"),
                      QStringLiteral("Dim point As MbePoint"),
                      QStringLiteral("Dim view As Integer"),
                      QStringLiteral("Dim fp2 As Long"),
                      QStringLiteral("Dim element As New MbeElement"),
                      QStringLiteral("lab1:")};
    if (copy)
        lines << QStringLiteral("fp2 = MbeDgnInfo.endOfFile");
    lines << (copy ? QStringLiteral("MbeSendCommand \"Copy ICON\"") : QStringLiteral("MbeSendCommand \"Move ICON\""));
    // The element and its base point, then the point it goes to.
    lines << inputEnds(true) << QStringLiteral("If MbeState.getInputDataPoint(point, view) = MBE_Success Then")
          << QStringLiteral("End If") << QStringLiteral("MbeSendLastInput");
    if (!copy)
        lines << QStringLiteral("fp2 = MbeState.locateHeaderFilePos");
    lines << inputEnds(false) << QStringLiteral("stat = MbeState.getInputDataPoint(point, view)")
          << QStringLiteral("MbeSendLastInput");
    if (copy)
        lines << QStringLiteral("If element.fromFile(fp2) <> MBE_Success Then") << QStringLiteral("Exit Sub")
              << QStringLiteral("End If");
    lines << QStringLiteral("MbeSendCommand \"ROTATE ICON \"")
          << QStringLiteral("MbeSetAppVariable \"TRANSFRM\", \"tcb->msToolSettings.rotate.method\", 1&")
          << QStringLiteral("MbeSetAppVariable \"TRANSFRM\", \"settings.aboutOrigin\", 0&, 1&")
          << QStringLiteral("MbeSettings.snapLock = 0")
          << QStringLiteral("MbeLocateElement fp2, element.componentFilePos,0, point")
          << QStringLiteral("MbeSendDataPoint point, view");
    // The person's next point gives the turn.
    lines << inputEnds(false) << QStringLiteral("MbeSendLastInput");
    if (repeat)
        lines << QStringLiteral("goto lab1");
    lines << QStringLiteral("MbeStartDefaultCommand") << QStringLiteral("End Sub");
    return lines;
}

// The AutoCAD family: the command, then ROTATE on what it made or moved. With automation the
// model space tells whether a copy was made; the copy is the last entity, the moved entities
// the previous selection. Without automation the person selects what to turn.
int acadTransfer(bool copy)
{
    const CadOperation link;
    if (!vkConnected)
        return vkFailed;
    int before = -1;
    if (vkUseOle) {
        try {
            before = vkModelSpace.get(QStringLiteral("Count")).toInt();
        } catch (const AutomationError&) {
        }
    }
    vkActivateCadWindow();
    bool finished = false;
    if (vkSendCommandEx(vkCancelPrefix + (copy ? QStringLiteral("_COPY\r") : QStringLiteral("_MOVE\r")), true,
                        &finished) != vkDone)
        return vkFailed;
    if (before < 0)
        return vkSendCommand(QStringLiteral("_ROTATE\r"));
    if (copy) {
        int after = before;
        try {
            after = vkModelSpace.get(QStringLiteral("Count")).toInt();
        } catch (const AutomationError&) {
        }
        if (after <= before)
            return vkDone; // the copy was cancelled: nothing to turn
        return vkSendCommand(QStringLiteral("_ROTATE _L\r\r"));
    }
    return vkSendCommand(QStringLiteral("_ROTATE _P\r\r"));
}

int transferAndRotate(bool copy, int repeat)
{
    vkEnsureInitialized();
    switch (vkCadKind) {
    case CadKind::Ustn7:
    case CadKind::Ustn:
        vkActivateCadWindow();
        if (vkCadVersion < kUstnConnectVersion)
            return RunEditingMacro(transferMacro(copy, repeat != 0));
        return vkNotSupported;
    case CadKind::AcadR14:
    case CadKind::Acad:
    case CadKind::Icad:
        return acadTransfer(copy);
    default:
        return vkNotSupported;
    }
}

} // namespace

int CopyAndRotateElement(int repeat)
{
    return transferAndRotate(true, repeat);
}

int MoveAndRotateElement(int repeat)
{
    return transferAndRotate(false, repeat);
}
