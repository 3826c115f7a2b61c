/*
 * Asks the user to click one element in the running CAD and brings back its handle and the clicked
 * point. The CAD kind picks the route: MicroStation answers through automation or a generated
 * Basic macro, the AutoCAD and IntelliCAD families through GetEntity or an AutoLISP command that
 * writes its answer to a temporary file. Interface axes are swapped against the CAD's, so a click
 * at x = 100, y = 200 comes back as Y = 100, X = 200. The results also go into the shared
 * vkLastPick variables, which are part of the outcome for callers, and an empty handle means no
 * pick.
 */
#include "cadbridge/readback/pickelement.h"

#include "cadbridge/attach/cadwindow.h"
#include "cadbridge/commands/commands.h"
#include "cadbridge/commands/escaping.h"
#include "cadbridge/commands/lisp.h"
#include "cadbridge/entities/automationpoints.h"
#include "cadbridge/elements/elementhandles.h"
#include "cadbridge/readback/lastpick.h"
#include "cadbridge/readback/locatemacro.h"
#include "cadbridge/readback/ustnlocate.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/operationframe.h"
#include "common/files.h"
#include "common/numbers.h"
#include "common/waitforfile.h"
#include "platform/automationerror.h"
#include "platform/codepage.h"

#include <QFile>
#include <QRegularExpression>

using platform::AutoArgs;
using platform::AutomationError;
using platform::AutoValue;

namespace {

constexpr int kLispWaitSeconds = 15;

// The body prints the file position, x, y, z and the model's file number in that order, and
// pickByBasic reads them back by line index, so both have to change together. No test is set here,
// unlike in the line and text macros.
LocateMacro elementMacro()
{
    LocateMacro macro;
    macro.dims = vkLocateDims();
    macro.dims << QStringLiteral("Dim continueLocate as Integer")
               << QStringLiteral("Dim cmdString as String");
    macro.body = [](const QString& openAnswer) {
        return QStringList{openAnswer,
                           QStringLiteral("print #1,Str$(filePos)"),
                           QStringLiteral("print #1,Str$(point.x)"),
                           QStringLiteral("print #1,Str$(point.y)"),
                           QStringLiteral("print #1,Str$(point.z)"),
                           QStringLiteral("If elem.isFromActiveModel Then"),
                           QStringLiteral("print #1,0"),
                           QStringLiteral("Else"),
                           QStringLiteral("print #1,Str$(elem.fileNum)"),
                           QStringLiteral("End If"),
                           QStringLiteral("Close #1"),
                           QStringLiteral("elem.display MBE_NormalDraw")};
    };
    return macro;
}

void pickByBasic(const QString& prompt, QString& handle)
{
    const LocateAnswer answer = vkRunLocateMacro(
        elementMacro(), prompt,
        QStringLiteral("Wskaż element, lub kliknij przerwij aby zakończyć."));
    // All five answer lines are needed. Returning here leaves the handle empty, as
    // pickMicroStation cleared it, and the last pick point unchanged.
    if (!answer.lines || answer.lines->size() < 5)
        return;
    const QStringList& lines = *answer.lines;
    vkLastPickFilePos = lines[0].trimmed().toLongLong();
    vkLastPickPoint.Y = StrToFloatTolerant(lines[1].trimmed());
    vkLastPickPoint.X = StrToFloatTolerant(lines[2].trimmed());
    vkLastPickPoint.Z = StrToFloatTolerant(lines[3].trimmed());
    // The macro prints 0 for an element of the active model and the element's own file number
    // otherwise. The model has to be known before the next line, since the handle is built from
    // file position and model together.
    vkLastPickModel = vkUstnModelOfFileNumber(lines[4]);
    handle = vkHandleFromFilePos(vkLastPickFilePos, vkLastPickModel.toLongLong());
    vkLastPickHandle = handle;
}

void pickMicroStation(const QString& prompt, double& X, double& Y, QString& handle)
{
    handle.clear();
    vkActivateCadWindow();
    if (vkUseOle && vkCadVersion >= 10.0f) {
        const std::optional<UstnLocated> located = vkUstnLocate(prompt);
        if (located) {
            handle = located->handle;
            vkLastPickHandle = handle;
            vkLastPickModel = located->model;
        }
    } else {
        pickByBasic(prompt, handle);
    }
    // Copied after a failed pick too, when the point can still be that of an earlier one, so the
    // handle has to be tested before X and Y are used.
    X = vkLastPickPoint.X;
    Y = vkLastPickPoint.Y;
}

QStringList lispPickLines(const QString& prompt, const QString& answerFile)
{
    QString slashed = answerFile;
    // A backslash starts an escape sequence in an AutoLISP string, while forward slashes work as
    // path separators.
    slashed.replace(u'\\', u'/');
    // The prompt and file name are set anew for every pick, as globals that the functions defined
    // below read when they run.
    QStringList lines = {
        QStringLiteral("(setq ov_msg %1)").arg(vkLispString(u'\n' + prompt)),
        QStringLiteral("(setq ovfp %1)").arg(vkLispString(slashed)),
    };
    // The definitions are sent until one evaluation succeeds, then left out. The error handler
    // writes "nil" to the file, so an interrupted entsel still produces an answer instead of
    // leaving the wait to run out. A successful pick writes the handle (group 5), then x and y as
    // decimals with six places.
    if (!vkLispPickLoaded)
        lines << QStringLiteral("(defun OV_ERR:error (s)") << QStringLiteral("(setq f (open ovfp \"a\"))")
              << QStringLiteral("(print \"nil\" f)") << QStringLiteral("(close f)")
              << QStringLiteral("(setq *error* ovolderr))") << QStringLiteral("(defun C:OV_GET_ELEM ()")
              << QStringLiteral("(setq ovolderr *error* *error*  OV_ERR:error)")
              << QStringLiteral("(setq e (entsel ov_msg))")
              << QStringLiteral("(setq f (open ovfp \"a\"))") << QStringLiteral("(if e")
              << QStringLiteral("(progn")
              << QStringLiteral("(print (cdr (assoc 5 (entget (car e)))) f)")
              << QStringLiteral("(print (rtos (car (cadr e)) 2 6) f)")
              << QStringLiteral("(print (rtos (cadr (cadr e)) 2 6) f))")
              << QStringLiteral("(print \"nil\" f))") << QStringLiteral("(setq *error* ovolderr)")
              << QStringLiteral("(princ)") << QStringLiteral("(close f))");
    return lines;
}

// What AutoLISP printed: quotes and blanks dropped.
QString printed(const QString& line)
{
    QString text = line;
    text.remove(u'"');
    text.remove(u' ');
    return text.trimmed();
}

void pickByLisp(const QString& prompt, double& X, double& Y, QString& handle)
{
    const QString answerFile = GetTempFileNameEx();
    QString lisp;
    for (const QString& line : lispPickLines(prompt, answerFile))
        lisp += line + u'\r';
    if (vkEvalLisp(lisp) != vkDone)
        return;
    vkLispPickLoaded = true;
    if (vkSendCommand(QStringLiteral("OV_GET_ELEM\r")) == vkDone &&
        WaitForFile(answerFile, 2, prompt, 1, kLispWaitSeconds,
                    QStringLiteral("Czekam na kliknięcie elementu.")) > 0 &&
        QFile::exists(answerFile)) {
        QFile file(answerFile);
        if (file.open(QIODevice::ReadOnly)) {
            static const QRegularExpression lineEnd(QStringLiteral("\r?\n"));
            const QStringList lines = platform::decodeMarkedText(file.readAll()).split(lineEnd);
            // AutoLISP's print puts a line break before each value, so the file normally starts
            // with an empty line and the handle is on the second. For a handle 2F the lines are
            // "", 2F, x, y, which makes the index 1.
            const int at = printed(lines.value(0)).isEmpty() ? 1 : 0;
            const QString picked = printed(lines.value(at));
            // Both a click on nothing and an interrupted command write "nil", which leaves the
            // handle empty.
            if (!picked.isEmpty() && picked != QLatin1String("nil")) {
                handle = picked;
                Y = StrToFloatTolerant(printed(lines.value(at + 1)));
                X = StrToFloatTolerant(printed(lines.value(at + 2)));
            }
        }
    }
    QFile::remove(answerFile);
}

void pickAcad(const QString& prompt, double& X, double& Y, QString& handle)
{
    if (vkSendCommand(vkCancelPrefix) != vkDone) {
        handle.clear();
        return;
    }
    vkActivateCadWindow();
    handle.clear();
    double Z = 0.0;
    // GetEntity fills its first two arguments by reference with the entity and the clicked point.
    if (vkUseOle && !vkIcadPointObjects && vkCadSubVersion != CadSubVersion::GstarCad2010) {
        try {
            AutoArgs args{AutoValue(), AutoValue(), prompt};
            vkUtility.callByRef(QStringLiteral("GetEntity"), args);
            handle = args[0].get(QStringLiteral("Handle")).toText();
            // Read into temporaries first, so that a failed read leaves the caller's X and Y as
            // they were.
            double x = 0.0, y = 0.0;
            vkPointFromVariant(args[1], x, y, Z);
            Y = x;
            X = y;
        } catch (const AutomationError&) {
            handle.clear();
        }
    } else {
        pickByLisp(prompt, X, Y, handle);
    }
    vkLastPickHandle = handle;
    // Z stays 0 after the AutoLISP route, which reports only x and y.
    vkLastPickPoint = {X, Y, Z};
}

} // namespace

void vkPickElement(const QString& prompt, double& X, double& Y, QString& handle)
{
    // Cleared before the pick so that a failed one cannot leave the handle or model of an earlier
    // element behind.
    vkLastPickHandle.clear();
    vkLastPickModel.clear();
    const CadOperation operation;
    switch (vkCadKind) {
    case CadKind::Ustn7:
    case CadKind::Ustn: pickMicroStation(prompt, X, Y, handle); break;
    case CadKind::Acad:
    case CadKind::Icad: pickAcad(prompt, X, Y, handle); break;
    default: break;
    }
}
