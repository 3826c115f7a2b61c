#include "model/editing/transferandrotate.h"

#include "cadbridge/attach/cadversion.h"
#include "cadbridge/attach/cadwindow.h"
#include "cadbridge/commands/cadview.h"
#include "cadbridge/commands/commands.h"
#include "cadbridge/input/ustninputtypes.h"
#include "cadbridge/state/bridgealiases.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/operationframe.h"
#include "model/editing/selectionmacro.h"
#include "platform/automationerror.h"

#include <optional>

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
        lines << QStringLiteral("If element.fromFile(fp2) < 0 Then") << QStringLiteral("Exit Sub")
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

// CONNECT runs no macro: the same steps through the object model and the CAD's input queue.
class UstnTransfer
{
public:
    UstnTransfer()
        : m_model(vkUstnApplication.get(QStringLiteral("ActiveModelReference")))
        , m_queue(vkUstnApplication.get(QStringLiteral("CadInputQueue")))
    {
    }

    // Copies: the copy tool takes the person's points until the copy is made; the copy then
    // turns about the point it was placed at by the person's next point.
    void copy(bool repeat)
    {
        do {
            const int before = elementCount();
            keyin(QStringLiteral("copy icon"));
            std::optional<Point> placed;
            while (!placed || elementCount() <= before) {
                placed = nextPoint();
                if (!placed)
                    return;
                m_queue.call(QStringLiteral("SendLastInput"));
            }
            const AutoValue newest =
                m_model.get(QStringLiteral("GraphicalElementCache")).call(QStringLiteral("GetLastValidElement"));
            // Only the copy turns, not what was selected before.
            m_model.call(QStringLiteral("UnselectAllElements"));
            m_model.call(QStringLiteral("SelectElement"), {newest});
            const bool turned = turnAbout(*placed);
            m_model.call(QStringLiteral("UnselectAllElements"));
            if (!turned)
                return;
        } while (repeat);
        startDefaultCommand();
    }

    // Moves: the element under the person's point goes with the move tool from that point to
    // the next one and turns there about the target by the point after.
    void move(bool repeat)
    {
        do {
            vkUstnApplication.call(QStringLiteral("ShowPrompt"), {QStringLiteral("Wskaż element:")});
            const std::optional<Point> at = nextPoint();
            if (!at)
                break;
            startDefaultCommand();
            sendPoint(*at); // the selection tool selects what is under it
            if (!m_model.call(QStringLiteral("GetSelectedElements")).call(QStringLiteral("MoveNext")).toBool()) {
                startDefaultCommand();
                break;
            }
            keyin(QStringLiteral("move icon"));
            sendPoint(*at);
            const std::optional<Point> target = nextPoint();
            if (!target)
                break;
            m_queue.call(QStringLiteral("SendLastInput"));
            if (!turnAbout(*target))
                break;
        } while (repeat);
        if (!m_commandPassedOn) {
            startDefaultCommand();
            vkUstnApplication.call(QStringLiteral("ShowPrompt"), {QString()});
        }
    }

private:
    struct Point
    {
        AutoValue at;
        AutoValue view;
    };

    int elementCount() const
    {
        return m_model.get(QStringLiteral("GraphicalElementCache")).get(QStringLiteral("Count")).toInt();
    }
    void keyin(const QString& text) const { m_queue.call(QStringLiteral("SendKeyin"), {text}); }
    void sendPoint(const Point& p) const { m_queue.call(QStringLiteral("SendDataPoint"), {p.at, p.view}); }
    static void startDefaultCommand()
    {
        vkUstnApplication.get(QStringLiteral("CommandState")).call(QStringLiteral("StartDefaultCommand"));
    }

    // The person's next data point, not yet passed on. Any other input ends the operation: a
    // command or key-in is passed on and runs, a reset leaves the default command.
    std::optional<Point> nextPoint()
    {
        const AutoValue input =
            m_queue.call(QStringLiteral("GetInput"), {kDataPointInput, kResetInput, kCommandInput});
        const int type = input.get(QStringLiteral("InputType")).toInt();
        if (type == kDataPointInput)
            return Point{input.get(QStringLiteral("Point")), input.get(QStringLiteral("View"))};
        if (type == kResetInput) {
            startDefaultCommand();
        } else {
            m_queue.call(QStringLiteral("SendLastInput"));
            m_commandPassedOn = true;
        }
        return std::nullopt;
    }

    // The rotate tool by two points about the selection's new place: the pivot is sent, the
    // person's next point gives the turn. False when the person gave something else.
    bool turnAbout(const Point& pivot)
    {
        keyin(QStringLiteral("ROTATE ICON"));
        vkUstnApplication.call(QStringLiteral("SetCExpressionValue"),
                               {QStringLiteral("tcb->msToolSettings.rotate.method"), 1, QStringLiteral("TRANSFRM")});
        vkUstnApplication.call(QStringLiteral("SetCExpressionValue"),
                               {QStringLiteral("settings.aboutOrigin"), 0, QStringLiteral("TRANSFRM")});
        sendPoint(pivot);
        if (!nextPoint())
            return false;
        m_queue.call(QStringLiteral("SendLastInput"));
        return true;
    }

    AutoValue m_model;
    AutoValue m_queue;
    bool m_commandPassedOn = false;
};

int ustnTransfer(bool copy, bool repeat)
{
    const CadOperation link;
    if (!vkConnected)
        return vkFailed;
    try {
        UstnTransfer transfer;
        if (copy)
            transfer.copy(repeat);
        else
            transfer.move(repeat);
    } catch (const AutomationError&) {
        return vkFailed;
    }
    return vkDone;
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
        return ustnTransfer(copy, repeat != 0);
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
