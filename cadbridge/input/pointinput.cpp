/*
 * Asks the user for one point in the connected CAD and hands it back with the CAD's first two axes
 * swapped. vkGetPoint zeroes the result, holds a CadOperation and picks a route by vkCadKind: a
 * direct automation call, or a macro or LISP command whose answer comes back through a temporary
 * file. MicroStation tries its input queue first and turns to the macro when an automation call
 * fails; CorelDRAW turns to an older call in the same way. The file routes clear leftovers, start
 * the CAD side, wait for the file and parse it. vkLispGetPointLoaded outlives a call, so that the
 * LISP definitions need not be sent again.
 */
#include "cadbridge/input/pointinput.h"

#include "cadbridge/attach/cadwindow.h"
#include "cadbridge/commands/answerlines.h"
#include "cadbridge/commands/commands.h"
#include "cadbridge/commands/escaping.h"
#include "cadbridge/commands/lisp.h"
#include "cadbridge/entities/automationpoints.h"
#include "cadbridge/input/commandcontrol.h"
#include "cadbridge/input/ustninputtypes.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/connectedkind.h"
#include "cadbridge/state/operationframe.h"
#include "cadbridge/windows/vkfrm.h"
#include "common/answerfile.h"
#include "common/files.h"
#include "common/language.h"
#include "common/numbers.h"
#include "common/processes.h"
#include "common/tokenizer.h"
#include "common/waitforfile.h"
#include "platform/automationerror.h"

#include <QFile>

using platform::AutomationError;
using platform::AutoArgs;
using platform::AutoValue;

namespace {

constexpr int kClickSeconds = 15;
constexpr int kShowClickWaitAfterQuiet = 1;
constexpr int kPauseWithOleMs = 100;
constexpr int kPauseWithoutOleMs = 300;

// The axis swap for points read as a whole: a CAD point (100, 200, 5) gives X = 200, Y = 100, Z =
// 5.
void setPoint(const platform::Point3& cad, double& X, double& Y, double& Z)
{
    X = cad[1];
    Y = cad[0];
    Z = cad[2];
}

// Through the input queue of MicroStation's automation. Nothing when a call failed (the macro
// asks instead).
std::optional<int> ustnPointByQueue(const QString& prompt, double& X, double& Y, double& Z)
{
    try {
        vkAppIntf.call(QStringLiteral("ShowCommand"), {QString()});
        vkAppIntf.call(QStringLiteral("ShowPrompt"), {prompt});
        const AutoValue queue = vkAppIntf.get(QStringLiteral("CadInputQueue"));
        // Input queued before the prompt is dropped, or an earlier click would be taken as the
        // answer.
        queue.call(QStringLiteral("Flush"));
        const AutoValue input = queue.call(
            QStringLiteral("GetInput"), {kDataPointInput, kResetInput, kResetInput, kResetInput});
        // A reset ends as vkFailed, a real result and not nullopt, so a user who cancels is not
        // asked a second time by the macro.
        int result = vkFailed;
        if (input.get(QStringLiteral("InputType")).toInt() == kDataPointInput) {
            setPoint(input.get(QStringLiteral("Point")).toPoint(), X, Y, Z);
            result = vkDone;
        }
        vkAppIntf.call(QStringLiteral("ShowPrompt"), {QString()});
        vkStartDefaultCommand();
        return result;
    } catch (const AutomationError&) {
        // The point may already have been stored when a later call throws, so it is cleared before
        // the macro route starts.
        X = Y = Z = 0.0;
        return std::nullopt;
    }
}

// Builds the BASIC source that asks for the point. The coordinates are printed y, x, z, so the
// lines of the answer file are X, Y, Z in the caller's order. The status file is written after the
// answer file is closed: whoever sees the status can read a complete answer. Both files use number
// 1, so each must be closed before the next Open. A reset or a command input writes "break" and no
// coordinates.
QStringList pointMacro(const QString& prompt, const QString& answer, const QString& status)
{
    const QString openAnswer =
        QStringLiteral("Open ") + vkBasicString(answer) + QStringLiteral(" For Output As #1");
    const QString openStatus =
        QStringLiteral("Open ") + vkBasicString(status) + QStringLiteral(" For Output As #1");
    return {QStringLiteral("Sub main"),
            QStringLiteral("Dim Point as MbePoint"),
            QStringLiteral("Dim stat as Integer"),
            QStringLiteral("MbeWritePrompt ") + vkBasicString(prompt),
            QStringLiteral("MbeGetInput MBE_DataPointInput, MBE_ResetInput, MBE_CommandInput"),
            QStringLiteral("MbeWriteStatus \"\""),
            QStringLiteral("if MbeState.InputType = MBE_ResetInput Then"),
            openStatus,
            QStringLiteral("print #1, \"break\""),
            QStringLiteral("Close #1"),
            QStringLiteral("MbeStartDefaultCommand"),
            QStringLiteral("goto lab1"),
            QStringLiteral("Else"),
            QStringLiteral("If MbeState.InputType = MBE_DataPointInput Then"),
            QStringLiteral("stat = MbeState.getInputDataPoint(Point)"),
            openAnswer,
            QStringLiteral("        print #1, point.y"),
            QStringLiteral("        print #1, point.x"),
            QStringLiteral("        print #1, point.z"),
            QStringLiteral("Close #1"),
            openStatus,
            QStringLiteral("        print #1, \"ok\""),
            QStringLiteral("Close #1"),
            QStringLiteral("Else"),
            openStatus,
            QStringLiteral("        print #1, \"break\""),
            QStringLiteral("Close #1"),
            QStringLiteral("End If"),
            QStringLiteral("End If"),
            QStringLiteral("MbeStartDefaultCommand"),
            QStringLiteral("lab1:"),
            QStringLiteral("End Sub")};
}

// Runs the macro through vkFrm and waits for the status file, not the answer file, since the
// status is the last thing the macro writes.
int ustnPointByMacro(const QString& prompt, double& X, double& Y, double& Z)
{
    if (!vkFrm)
        return vkFailed;
    const QString answer = GetTempFileNameEx();
    const QString status = answer + u'_';
    // A status file left from before would end the wait at once, with the macro still waiting for
    // its click.
    if (!DeleteStaleAnswerFile(answer, status))
        return vkFailed;
    SleepMs(vkUseOle ? kPauseWithOleMs : kPauseWithoutOleMs);
    vkFrm->SetMacroLines(pointMacro(prompt, answer, status));
    if (vkFrm->RunMacroNoWait() <= 0 ||
        WaitForFile(status, 2, prompt, kShowClickWaitAfterQuiet, kClickSeconds,
                    vkWaitForClickText()) <= 0) {
        // After a failed start or a wait that ran out, the CAD is put back to its default command,
        // because the macro may not have got that far.
        vkStartDefaultCommand();
        return vkFailed;
    }
    const QString said = vkReadAnswerLines(status).value_or(QStringList()).value(0).trimmed();
    QFile::remove(status);
    if (said.compare(QLatin1String("break"), Qt::CaseInsensitive) == 0)
        return vkFailed; // the macro has started the default command
    int result = vkFailed;
    // Fewer than three lines count as no answer, so X, Y and Z are never filled in part.
    if (const auto lines = vkReadAnswerLines(answer); lines && lines->size() >= 3) {
        X = StrToFloatTolerant(lines->at(0));
        Y = StrToFloatTolerant(lines->at(1));
        Z = StrToFloatTolerant(lines->at(2));
        result = vkDone;
    }
    QFile::remove(answer);
    vkStartDefaultCommand();
    return result;
}

int ustnPoint(QString prompt, double& X, double& Y, double& Z)
{
    // The prompt may end up inside a quoted string on one line of the macro, where a quote or a
    // carriage return would break the source.
    prompt.replace(u'\r', u' ').replace(u'"', u' ');
    vkActivateCadWindow();
    // Ends the running tool, which could otherwise take the user's click for itself.
    vkSendCommand(QStringLiteral("nocommand"));
    // Done and cancelled are both final here; the macro follows when the queue gave no result at
    // all.
    if (vkIsUstnAutomation())
        if (const std::optional<int> result = ustnPointByQueue(prompt, X, Y, Z))
            return *result;
    return ustnPointByMacro(prompt, X, Y, Z);
}

// An error in getpoint, such as Esc, lands in OV_ERR:error, which still writes "nil" so that the
// waiting side gets its file. A point is written as one string, x first, each number in decimal
// form with six places.
const QStringList& lispPointDefinitions()
{
    static const QStringList lines = {
        QStringLiteral("(defun OV_ERR:error (s)"),
        QStringLiteral("(setq f (open ovfp \"a\"))"),
        QStringLiteral("(print \"nil\" f)"),
        QStringLiteral("(close f)"),
        QStringLiteral("(setq *error* ovolderr))"),
        QStringLiteral("(defun C:OV_GET_POINT2 ()"),
        QStringLiteral("(print)"),
        QStringLiteral("(setq ovolderr *error* *error*  OV_ERR:error)"),
        QStringLiteral("(setq p nil)"),
        QStringLiteral("(setq p (getpoint ov_msg))"),
        QStringLiteral("(setq f (open ovfp \"a\"))"),
        QStringLiteral("(if p"),
        QStringLiteral("(print (strcat (rtos (car p) 2 6) \" \" (rtos (cadr p) 2 6) \" \" "
                       "(rtos (caddr p) 2 6)) f)"),
        QStringLiteral("(print \"nil\" f))"),
        QStringLiteral("(close f))"),
    };
    return lines;
}

// The LISP command C:OV_GET_POINT2 asks and appends the point, or "nil", to the answer file.
int acadPointByLisp(const QString& prompt, double& X, double& Y, double& Z)
{
    if (vkSendCommandEx(QString(), true) != vkDone)
        return vkFailed;
    const QString answer = GetTempFileNameEx();
    // The prompt and file name go into LISP variables on each call, apart from the definitions
    // that use them. Backslashes become slashes because a backslash starts an escape in a LISP
    // string: C:\T\a becomes C:/T/a.
    QString lisp = QStringLiteral("(setq ov_msg %1)\r(setq ovfp %2)\r")
                       .arg(vkLispString(u'\n' + prompt),
                            vkLispString(QString(answer).replace(u'\\', u'/')));
    if (!vkLispGetPointLoaded)
        lisp += lispPointDefinitions().join(u'\r') + u'\r';
    if (vkEvalLisp(lisp) != vkDone)
        return vkFailed;
    // Set after the definitions went through, so a failed attempt sends them again next time.
    vkLispGetPointLoaded = true;
    // The command appends to this file and the wait looks for it to appear, so it must not exist
    // beforehand.
    QFile::remove(answer);
    const QString start = vkCadSubVersion == CadSubVersion::NanoCad
                              ? QStringLiteral("LSP\rE\rC:OV_GET_POINT2\r")
                              : vkCancelPrefix + QStringLiteral("OV_GET_POINT2\r");
    if (vkSendCommand(start) != vkDone)
        return vkFailed;
    // The result of the wait is not needed: with no answer file there are no lines to read and
    // vkFailed stands.
    WaitForFile(answer, 2, prompt, kShowClickWaitAfterQuiet, kClickSeconds, vkWaitForClickText());
    int result = vkFailed;
    if (const auto lines = vkReadAnswerLines(answer)) {
        QString line = lines->value(0);
        // LISP print puts a line break ahead of its value, so the text is normally on the second
        // line.
        if (line.isEmpty())
            line = lines->value(1);
        if (!line.contains(QLatin1String("nil")) && !line.trimmed().isEmpty()) {
            // print also writes a string with its quotes. The line "12.500000 7.250000 0.000000"
            // then gives Y = 12.5, X = 7.25 and Z = 0.
            line.remove(u'"');
            Y = StrToFloatTolerant(GetToken(line, 0, 1));
            X = StrToFloatTolerant(GetToken(line, 0, 2));
            Z = StrToFloatTolerant(GetToken(line, 0, 3));
            result = vkDone;
        }
    }
    QFile::remove(answer);
    return result;
}

// GetPoint blocks until the user answers and raises an error on Esc, which comes back as vkFailed
// like any other automation error.
int acadPointByAutomation(QString prompt, double& X, double& Y, double& Z)
{
    if (!prompt.endsWith(u'\r'))
        prompt += QStringLiteral(" \r");
    AutoValue point;
    try {
        const AutoValue utility =
            vkApp.get(QStringLiteral("ActiveDocument")).get(QStringLiteral("Utility"));
        utility.call(QStringLiteral("Prompt"), {prompt});
        point = utility.call(QStringLiteral("GetPoint"));
    } catch (const AutomationError&) {
        return vkFailed;
    }
    // Y is passed ahead of X, which makes the axis swap here.
    vkPointFromVariant(point, Y, X, Z);
    return vkDone;
}

int acadPoint(const QString& prompt, double& X, double& Y, double& Z)
{
    vkActivateCadWindow();
    // The other kinds that come here, and this one without automation, use the LISP command.
    if (vkCadKind == CadKind::Acad && vkUseOle)
        return acadPointByAutomation(prompt, X, Y, Z);
    return acadPointByLisp(prompt, X, Y, Z);
}

// The pick is in view coordinates, so its first vertex is converted to world coordinates before
// the axes are swapped.
int turboCadPoint(double& X, double& Y, double& Z)
{
    try {
        const AutoValue picked = vkDocument.call(QStringLiteral("PickInteractive"),
                                                 {0, false, false, false, false, false, false});
        const AutoValue vertex = picked.get(QStringLiteral("Vertices")).item(0);
        const platform::Point3 world = vkViewToWorld(vertex.get(QStringLiteral("X")).toDouble(),
                                                     vertex.get(QStringLiteral("Y")).toDouble(),
                                                     vertex.get(QStringLiteral("Z")).toDouble());
        Y = world[0];
        X = world[1];
        Z = world[2];
        return vkDone;
    } catch (const AutomationError&) {
        return vkFailed;
    }
}

int designCadPoint(const QString& prompt, double& X, double& Y, double& Z)
{
    try {
        const AutoValue points = vkDocument.get(QStringLiteral("CmdPoints"));
        points.call(QStringLiteral("Prompt"), {prompt});
        // The old object model takes two coordinates and the newer one three. GetUserPoint writes
        // the point back into args; with the old model Z keeps the 0 set by vkGetPoint.
        AutoArgs args = vkDcadOldObjectModel ? AutoArgs{0.0, 0.0} : AutoArgs{0.0, 0.0, 0.0};
        if (!points.callByRef(QStringLiteral("GetUserPoint"), args).toBool())
            return vkFailed;
        Y = args.at(0).toDouble();
        X = args.at(1).toDouble();
        if (!vkDcadOldObjectModel)
            Z = args.at(2).toDouble();
        return vkDone;
    } catch (const AutomationError&) {
        return vkFailed;
    }
}

int corelDrawPoint(double& X, double& Y)
{
    try {
        AutoArgs args{0.0, 0.0, 0, 10, false, 2};
        const AutoValue answer = vkDocument.callByRef(QStringLiteral("GetUserClick"), args);
        // A non-zero answer means no point was clicked. It ends the request here, while an
        // exception goes on to the older call below.
        if (answer.toInt() != 0)
            return vkFailed;
        Y = args.at(0).toDouble();
        X = args.at(1).toDouble();
        return vkDone;
    } catch (const AutomationError&) {
    }
    try { // the older units
        AutoArgs args{0, 0, 10000, false};
        if (!vkApp.get(QStringLiteral("CorelScript"))
                 .callByRef(QStringLiteral("GetUserClick"), args)
                 .toBool())
            return vkFailed;
        const AutoValue page = vkDocument.get(QStringLiteral("ActivePage"));
        // The older call counts from the middle of the page in steps of 1/250000 of a page unit.
        // With a page width of 8 and 500000 in the first argument, Y = 8 / 2 + 2 = 6.
        X = page.get(QStringLiteral("SizeHeight")).toDouble() / 2 +
            args.at(1).toDouble() / 250000;
        Y = page.get(QStringLiteral("SizeWidth")).toDouble() / 2 + args.at(0).toDouble() / 250000;
        return vkDone;
    } catch (const AutomationError&) {
        return vkFailed;
    }
}

} // namespace

QString vkWaitForClickText()
{
    return LangMsg(QStringLiteral("WaitForClickPoint"),
                   QStringLiteral("Czekam na kliknięcie punktu."));
}

int vkGetPoint(const QString& prompt, double& X, double& Y, double& Z)
{
    // The routes rely on this: those that fail early, and those without a third coordinate, leave
    // the zeros in place.
    X = Y = Z = 0.0;
    const CadOperation operation;
    switch (vkCadKind) {
    case CadKind::Ustn7:
    case CadKind::Ustn: return ustnPoint(prompt, X, Y, Z);
    case CadKind::AcadR14:
    case CadKind::Acad:
    case CadKind::Icad: return acadPoint(prompt, X, Y, Z);
    case CadKind::TurboCad: return turboCadPoint(X, Y, Z);
    case CadKind::DesignCad: return designCadPoint(prompt, X, Y, Z);
    case CadKind::CorelDraw: return corelDrawPoint(X, Y);
    default: return vkNotSupported;
    }
}
