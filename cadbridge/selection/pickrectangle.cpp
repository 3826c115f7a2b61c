/*
 * Lets the user click two opposite corners of a rectangle in whichever CAD is attached and returns
 * them in interface coordinates. vkPickRectangle chooses a path by CAD kind; each path opens the
 * link, brings the CAD window forward and fills the rectangle, by direct automation calls or by a
 * macro or LISP routine whose answer comes back through a temporary file. A result of 1 means that
 * both corners came, and the common end then sorts them. The paths swap the axes themselves: the
 * CAD's x goes into Y1 and Y2, its y into X1 and X2.
 */
#include "cadbridge/selection/pickrectangle.h"

#include "cadbridge/attach/cadattachment.h"
#include "cadbridge/attach/cadwindow.h"
#include "cadbridge/commands/answerlines.h"
#include "cadbridge/commands/commands.h"
#include "cadbridge/commands/escaping.h"
#include "cadbridge/commands/lisp.h"
#include "cadbridge/commands/macros.h"
#include "cadbridge/entities/automationpoints.h"
#include "cadbridge/input/ustninputtypes.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/operationframe.h"
#include "cadbridge/windows/vkfrm.h"
#include "common/answerfile.h"
#include "common/clock.h"
#include "common/files.h"
#include "common/language.h"
#include "common/numbers.h"
#include "common/tokenizer.h"
#include "common/waitforfile.h"
#include "platform/automationerror.h"

#include <QFile>
#include <QPlainTextEdit>

#include <utility>

using platform::AutoArgs;
using platform::AutomationError;
using platform::AutoValue;

namespace {

constexpr int kMacroSeconds = 20;
constexpr int kLispSeconds = 15;
constexpr int kShowAfterQuietPhase = 1;
const QString kFenceKeyin = QStringLiteral("PLACE FENCE ICON ");
// Two spellings of the same setting; both are tried, and the automation path ignores the one that
// the CAD does not accept.
const QString kFenceModes[] = {QStringLiteral("tcb->msToolSettings.fence.placeMode"),
                               QStringLiteral("msToolSettings.fence.placeMode")};

QString waitText()
{
    return LangMsg(QStringLiteral("WaitForClickRect"),
                   QStringLiteral("Czekam na kliknięcie dwóch narożników prostokąta."));
}

QString firstCornerText()
{
    return LangMsg(QStringLiteral("Click1Corner"), QStringLiteral("Określ narożnik prostokąta:"));
}

QString secondCornerText()
{
    return LangMsg(QStringLiteral("Click2Corner"), QStringLiteral("Określ przeciwległy narożnik:"));
}

// A call whose failure changes nothing of the pick.
template <class Call>
void quietly(Call call)
{
    try {
        call();
    } catch (const AutomationError&) {
    }
}

// --- MicroStation

void clearUstnTexts()
{
    // Each text is cleared on its own, so a refused call does not keep the others on screen.
    for (const char* member : {"ShowCommand", "ShowPrompt", "ShowStatus"})
        quietly([&] { vkAppIntf.call(QLatin1String(member), {QString()}); });
}

// CONNECT: a fence command runs while the input queue takes the two corners, so the user sees
// the rubber band; the points given at first clear a fence left from earlier.
int pickUstnByAutomation(const QString& prompt, PickedRectangle& r)
{
    // Becomes 1 only after the second corner has been stored; a reset at either click or an
    // automation error leaves it 0.
    int result = 0;
    const AutoValue queue = vkAppIntf.get(QStringLiteral("CadInputQueue"));
    auto send = [&](const QString& keyin, bool asKeyin) {
        queue.call(QStringLiteral("SendCommand"), {keyin, asKeyin});
    };
    try {
        clearUstnTexts();
        send(kFenceKeyin, false);
        for (const QString& mode : kFenceModes)
            quietly([&] { vkAppIntf.call(QStringLiteral("SetCExpressionValue"), {mode, 0}); });
        const AutoValue view = vkAppIntf.get(QStringLiteral("CurrentView"));
        queue.call(QStringLiteral("SendDataPoint"), {AutoValue::point(0, 0, 0), view});
        queue.call(QStringLiteral("SendDataPoint"), {AutoValue::point(1, 1, 0), view});
        queue.call(QStringLiteral("SendReset"));
        send(QStringLiteral("NOECHO"), true);
        // The two fixed points above went to the first fence command, so it is started again for
        // the user's corners.
        send(kFenceKeyin, false);
        vkAppIntf.call(QStringLiteral("ShowPrompt"), {prompt});
        // GetInput waits until the user gives a data point or a reset, so the prompt must be on
        // screen before it.
        AutoValue input = queue.call(QStringLiteral("GetInput"), {kDataPointInput, kResetInput});
        if (input.get(QStringLiteral("InputType")).toInt() != kResetInput) {
            const AutoValue first = input.get(QStringLiteral("Point"));
            const platform::Point3 p = first.toPoint();
            // Easting goes into Y: a click at x 500, y 200 gives X1 = 200 and Y1 = 500.
            r.X1 = p[1];
            r.Y1 = p[0];
            // The first corner was taken out of the queue by GetInput and must be handed back, or
            // the fence command would have no start for its rubber band. The second corner is only
            // read, never sent, so the fence is not completed.
            queue.call(QStringLiteral("SendDataPoint"), {first, input.get(QStringLiteral("View"))});
            input = queue.call(QStringLiteral("GetInput"), {kDataPointInput, kResetInput});
            if (input.get(QStringLiteral("InputType")).toInt() != kResetInput) {
                const platform::Point3 q = input.get(QStringLiteral("Point")).toPoint();
                r.X2 = q[1];
                r.Y2 = q[0];
                result = 1;
            }
        }
    } catch (const AutomationError&) {
    }
    // Runs after a pick, a reset and an error alike. Every step is guarded separately, so one
    // failure does not stop the later ones; ECHO takes back the NOECHO sent before the pick, and
    // the default command ends the fence command.
    quietly([&] { send(kFenceKeyin, false); });
    quietly([&] { queue.call(QStringLiteral("SendReset")); });
    quietly([&] { send(QStringLiteral("ECHO"), true); });
    clearUstnTexts();
    quietly([&] {
        vkAppIntf.get(QStringLiteral("CommandState")).call(QStringLiteral("StartDefaultCommand"));
    });
    return result;
}

QStringList fenceModeLines()
{
    // The macro counterpart of the start in pickUstnByAutomation: the fence key-in, then a zero
    // written to both spellings of the mode.
    QStringList lines{QStringLiteral("MbeSendCommand ") + vkBasicString(kFenceKeyin)};
    for (const QString& mode : kFenceModes)
        lines << QStringLiteral("MbeSetAppVariable \"\", ") + vkBasicString(mode) +
                     QStringLiteral(", 0& ");
    return lines;
}

QStringList cornerLines()
{
    // Opens two If blocks and leaves them open; rectangleMacro closes them. The point is sent on
    // to the fence command before its x and y are printed, each on its own line.
    return {QStringLiteral("MbeGetInput MBE_DataPointInput , MBE_CommandInput , MBE_ResetInput"),
            QStringLiteral("If MbeState.inputType = MBE_DataPointInput Then"),
            QStringLiteral("If MbeState.getInputDataPoint(Point, view) = MBE_Success Then"),
            QStringLiteral("MbeSendDataPoint point, 1%"),
            QStringLiteral("print #1, point.x"),
            QStringLiteral("print #1, point.y")};
}

QStringList rectangleMacro(const QString& prompt, const QString& answer, const QString& companion)
{
    QStringList lines{QStringLiteral("Sub main"), QStringLiteral("Dim Point as MbePoint"),
                      QStringLiteral("Dim view%"), QStringLiteral("Dim x0,y0 as Double")};
    lines << fenceModeLines()
          << QStringList{QStringLiteral("point.x=0"), QStringLiteral("point.y=0"),
                         QStringLiteral("MbeSendDataPoint point, 1%"), QStringLiteral("point.x=1"),
                         QStringLiteral("point.y=1"), QStringLiteral("MbeSendDataPoint point, 1%"),
                         QStringLiteral("MbeSendReset")}
          << fenceModeLines();
    // The answer file is opened before the first click, so a reset still leaves a file, only an
    // empty one.
    lines << QStringLiteral("Open ") + vkBasicString(answer) + QStringLiteral(" For Output As #1")
          << QStringLiteral("MbeWritePrompt  ") + vkBasicString(prompt);
    // The second copy lies inside the If blocks of the first, so the second corner is asked for
    // only when the first one came.
    lines << cornerLines() << cornerLines();
    // Two copies with two open blocks each need four End If lines.
    for (int i = 0; i < 4; ++i)
        lines << QStringLiteral("End If");
    // The companion file is written last, after the answer file is closed and the default command
    // is back, so its presence means that the answer is complete.
    lines << QStringLiteral("Close #1") << QStringLiteral("MbeSendCommand ") + vkBasicString(kFenceKeyin)
          << QStringLiteral("MbeSendReset") << QStringLiteral("MbeStartDefaultCommand")
          << QStringLiteral("Open ") + vkBasicString(companion) +
                 QStringLiteral(" For Output As #2")
          << QStringLiteral("print #2, \"123\"") << QStringLiteral("Close #2")
          << QStringLiteral("End Sub");
    return lines;
}

void startUstnDefaultCommand()
{
    // With automation the command can be started directly; otherwise a small macro of its own does
    // it.
    if (vkCadKind == CadKind::Ustn && vkUseOle) {
        quietly([] {
            vkApp.get(QStringLiteral("CommandState")).call(QStringLiteral("StartDefaultCommand"));
        });
        return;
    }
    vkRunMacroLines({QStringLiteral("Sub main"), QStringLiteral("MbeStartDefaultCommand"),
                     QStringLiteral("End Sub")});
}

// The corners the macro printed: x and y of the first, then of the second.
int readMacroCorners(const QString& answer, PickedRectangle& r)
{
    QList<double> values;
    for (const QString& line : vkReadAnswerLines(answer).value_or(QStringList()))
        if (!line.trimmed().isEmpty())
            values << StrToFloatTolerant(line);
    if (values.size() >= 2) {
        r.Y1 = values[0];
        r.X1 = values[1];
    }
    if (values.size() >= 4) {
        r.Y2 = values[2];
        r.X2 = values[3];
        return 1;
    }
    return 0;
}

int pickUstnByMacro(const QString& prompt, PickedRectangle& r)
{
    // The macro is run from the text held in this form, so there is no macro path without it.
    if (!vkFrm)
        return 0;
    // Both names come from one temporary base name, so the answer and its companion belong to this
    // pick alone.
    const QString base = GetTempFileNameEx();
    const QString answer = base + QStringLiteral(".tmp");
    const QString companion = base + QStringLiteral("_.tmp");
    vkFrm->Macro->clear();
    for (const QString& line : rectangleMacro(prompt, answer, companion))
        vkFrm->Macro->appendPlainText(line);
    Clock::current().sleepMs(vkUseOle ? 100 : 300);
    int result = 0;
    if (vkFrm->RunMacroNoWait() > 0 &&
        WaitForAnswerWithCompanion(answer, companion, prompt, kShowAfterQuietPhase, kMacroSeconds,
                                   waitText())) {
        result = readMacroCorners(answer, r);
    } else {
        // The macro did not start or gave no answer in time, so its own closing lines cannot be
        // relied on to have restored the default command.
        startUstnDefaultCommand();
    }
    // Removed after success and failure alike; the corners have been read by now.
    QFile::remove(answer);
    QFile::remove(companion);
    return result;
}

int pickUstnRectangle(QString prompt, PickedRectangle& r)
{
    // The prompt may become part of a macro line, where a carriage return or a quote has a meaning
    // of its own, so both turn into blanks. That is why it is taken by value.
    prompt.replace(u'\r', u' ').replace(u'"', u' ');
    // Lives until the function returns and so spans the whole pick.
    const CadOperation operation;
    vkActivateCadWindow();
    // Direct automation is used from version 10 on; older versions, and links without automation,
    // go through the macro.
    if (vkCadKind == CadKind::Ustn && vkUseOle && vkCadVersion >= 10.0f)
        return pickUstnByAutomation(prompt, r);
    return pickUstnByMacro(prompt, r);
}

// --- AutoCAD family

int pickAcadByAutomation(const QString& prompt, PickedRectangle& r)
{
    try {
        const AutoValue utility =
            vkApp.get(QStringLiteral("ActiveDocument")).get(QStringLiteral("Utility"));
        // GetPoint is called without a text of its own, so the prompt is written separately just
        // before it.
        utility.call(QStringLiteral("Prompt"), {prompt + u' '});
        const AutoValue first = utility.call(QStringLiteral("GetPoint"));
        // The first point is the base of GetCorner, from which AutoCAD draws the rubber rectangle.
        const AutoValue second =
            utility.call(QStringLiteral("GetCorner"), {first, secondCornerText() + u' '});
        double z = 0.0;
        // The outputs are x, y, z, so Y1 takes the easting. The rectangle is untouched until both
        // corners have come.
        vkPointFromVariant(first, r.Y1, r.X1, z);
        vkPointFromVariant(second, r.Y2, r.X2, z);
        return 1;
    } catch (const AutomationError&) {
        return 0; // the user pressed Escape
    }
}

// The rectangle command writes "x1 y1 x2 y2" or "nil" into the file and gives the error
// handler back, also when the user cancels.
QString rectangleLisp(const QString& prompt, const QString& file)
{
    // The two variables are set at every pick because the loaded command reads its prompt and file
    // name from them. Slashes replace backslashes, which start an escape in a LISP string. Both
    // texts go into one arg call, so a %2 inside the prompt is not taken for the second place.
    QString lisp = QStringLiteral("(setq ov_msg %1)\r(setq ovfp %2)\r")
                       .arg(vkLispString(u'\n' + prompt),
                            vkLispString(QString(file).replace(u'\\', u'/')));
    // The definitions are sent only until they have been loaded once; later picks send just the
    // two variables.
    if (!vkLispGetRectLoaded) {
        lisp += QStringLiteral(
            "(defun OV_ERR:error (s)\r"
            "(setq f (open ovfp \"a\"))\r"
            "(print \"nil\" f)\r"
            "(close f)\r"
            "(setq *error* ovolderr))\r"
            "(defun C:OV_GET_RECT ()\r"
            "(setq ovolderr *error* *error*  OV_ERR:error)\r"
            "(print)\r"
            "(setq q nil)\r"
            "(if (setq p (getpoint ov_msg)) (setq q (getcorner p \"\")))\r"
            "(setq f (open ovfp \"a\"))\r"
            "(if q\r"
            "(print (strcat (rtos (car p) 2 6) \" \" (rtos (cadr p) 2 6) \" \" (rtos (car q) 2 6) "
            "\" \" (rtos (cadr q) 2 6) ) f)\r"
            "(print \"nil\" f))\r"
            "(close f)\r"
            "(setq *error* ovolderr))\r");
    }
    return lisp;
}

int readLispCorners(const QString& file, PickedRectangle& r)
{
    const QStringList lines = vkReadAnswerLines(file).value_or(QStringList());
    QFile::remove(file);
    // LISP print writes a line break before its value, so the first line may be empty and the
    // answer then stands in the second.
    QString line = lines.value(0).isEmpty() ? lines.value(1) : lines.value(0);
    if (lines.isEmpty() || line.contains(QLatin1String("nil")))
        return 0;
    // Print also puts the string in quotes. The answer "500.000000 200.000000 900.000000
    // 700.000000" becomes Y1 = 500, X1 = 200, Y2 = 900, X2 = 700.
    line.remove(u'"');
    r.Y1 = StrToFloatTolerant(GetToken(line, 0, 1));
    r.X1 = StrToFloatTolerant(GetToken(line, 0, 2));
    r.Y2 = StrToFloatTolerant(GetToken(line, 0, 3));
    r.X2 = StrToFloatTolerant(GetToken(line, 0, 4));
    return 1;
}

int pickAcadByLisp(const QString& prompt, PickedRectangle& r)
{
    const QString file = GetTempFileNameEx();
    if (vkEvalLisp(rectangleLisp(prompt, file)) != vkDone)
        return 0;
    // Set only after the definitions were accepted; after a failure the next pick sends them
    // again.
    vkLispGetRectLoaded = true;
    // The command opens the file for appending, so anything left in it would be read ahead of the
    // new answer.
    QFile::remove(file); // the answer is the file coming again
    // NanoCAD gets the function by its LISP name through the LSP command; the others get it as an
    // ordinary command, after the prefix that cancels a running one.
    if (vkCadSubVersion == CadSubVersion::NanoCad)
        vkSendCommand(QStringLiteral("LSP\rE\rC:OV_GET_RECT\r"));
    else
        vkSendCommand(vkCancelPrefix + QStringLiteral("OV_GET_RECT\r"));
    WaitForFile(file, 2, prompt, kShowAfterQuietPhase, kLispSeconds, waitText());
    // The existence of the file decides, not what the wait returned. No file means no answer
    // within the time.
    if (!QFile::exists(file))
        return 0;
    return readLispCorners(file, r);
}

int pickAcadRectangle(const QString& prompt, PickedRectangle& r)
{
    const CadOperation operation;
    vkConnectCadAutomation();
    vkActivateCadWindow();
    // An empty command is sent first; if even that is not accepted, the user is not asked for
    // anything.
    if (vkSendCommandEx(QString(), true) != vkDone)
        return 0;
    // AcadR14 and Icad take the LISP path even when automation is in use.
    if (vkCadKind == CadKind::Acad && vkUseOle)
        return pickAcadByAutomation(prompt, r);
    return pickAcadByLisp(prompt, r);
}

// --- TurboCAD, DesignCAD, Corel DRAW

// Their link: opened, or when it was open already its automation objects fetched again.
class RefreshedLink
{
public:
    RefreshedLink()
    {
        // The member is built before this body runs, so opened() already tells whether this object
        // opened the link.
        if (!m_operation.opened())
            vkConnectCadAutomation();
        vkActivateCadWindow();
    }

private:
    // Destroyed with the object, so callers keep a RefreshedLink as a local for the whole pick.
    CadOperation m_operation;
};

int pickTurboCadRectangle(PickedRectangle& r)
{
    const RefreshedLink link;
    try {
        const AutoValue pick =
            vkDocument.call(QStringLiteral("PickInteractive"), {1, 0, 0, 0, 0, 0, 0});
        const AutoValue vertices = pick.get(QStringLiteral("Vertices"));
        // Turns a picked vertex from view into world coordinates. Its first output is the easting,
        // so the calls pass Y before X.
        auto world = [&](int index, double& x, double& y) {
            const AutoValue vertex = vertices.item(index);
            const platform::Point3 p =
                vkViewToWorld(vertex.get(QStringLiteral("X")).toDouble(),
                              vertex.get(QStringLiteral("Y")).toDouble(), 0.0);
            x = p[0];
            y = p[1];
        };
        // Vertices 0 and 2 are taken as the opposite corners; 1 would be a neighbour sharing one
        // coordinate with each.
        world(0, r.Y1, r.X1);
        world(2, r.Y2, r.X2);
        return 1;
    } catch (const AutomationError&) {
        return 0;
    }
}

int pickDesignCadRectangle(const QString& prompt, PickedRectangle& r)
{
    const RefreshedLink link;
    try {
        const AutoValue points = vkDocument.get(QStringLiteral("CmdPoints"));
        auto userPoint = [&](const QString& text, double& x, double& y) {
            points.call(QStringLiteral("Prompt"), {prompt + u' ' + text});
            // GetUserPoint writes the point back into its arguments, and the old object model
            // takes two of them instead of three.
            AutoArgs args = vkDcadOldObjectModel ? AutoArgs{0.0, 0.0} : AutoArgs{0.0, 0.0, 0.0};
            const bool got = points.callByRef(QStringLiteral("GetUserPoint"), args).toBool();
            x = args[0].toDouble();
            y = args[1].toDouble();
            return got;
        };
        // After a cancelled first corner the && stops, so the user is not prompted for the second.
        return userPoint(firstCornerText(), r.Y1, r.X1) && userPoint(secondCornerText(), r.Y2, r.X2)
                   ? 1
                   : 0;
    } catch (const AutomationError&) {
        return 0;
    }
}

int pickCorelRectangle(PickedRectangle& r)
{
    const RefreshedLink link;
    try {
        // The first four arguments come back as the two corners. They are copied even after a
        // cancel; the returned number, 0 for a completed pick, decides the result.
        AutoArgs args{0.0, 0.0, 0.0, 0.0, 0, 10, -1, 2};
        const int cancelled = vkDocument.callByRef(QStringLiteral("GetUserArea"), args).toInt();
        r.Y1 = args[0].toDouble();
        r.X1 = args[1].toDouble();
        r.Y2 = args[2].toDouble();
        r.X2 = args[3].toDouble();
        return cancelled == 0 ? 1 : 0;
    } catch (const AutomationError&) {
        return 0;
    }
}

} // namespace

int vkPickRectangle(const QString& prompt, PickedRectangle& rectangle)
{
    vkEnsureInitialized();
    int result = vkNotSupported;
    switch (vkCadKind) {
    case CadKind::Ustn7:
    case CadKind::Ustn: result = pickUstnRectangle(prompt, rectangle); break;
    case CadKind::AcadR14:
    case CadKind::Acad:
    case CadKind::Icad: result = pickAcadRectangle(prompt, rectangle); break;
    case CadKind::TurboCad: result = pickTurboCadRectangle(rectangle); break;
    case CadKind::DesignCad: result = pickDesignCadRectangle(prompt, rectangle); break;
    case CadKind::CorelDraw: result = pickCorelRectangle(rectangle); break;
    default: return vkNotSupported;
    }
    // Each axis is sorted by itself: corners X 700, Y 500 and X 200, Y 900 become X 200 to 700 and
    // Y 500 to 900. An unfinished pick is left as it came, because its missing corner may still
    // hold old values that must not be mixed in.
    if (result >= 1) {
        if (rectangle.X1 > rectangle.X2)
            std::swap(rectangle.X1, rectangle.X2);
        if (rectangle.Y1 > rectangle.Y2)
            std::swap(rectangle.Y1, rectangle.Y2);
    }
    return result;
}
