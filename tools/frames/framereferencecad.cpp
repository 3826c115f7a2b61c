#include "tools/frames/framereferencecad.h"

#include "cadbridge/commands/commands.h"
#include "cadbridge/commands/escaping.h"
#include "cadbridge/commands/lisp.h"
#include "cadbridge/elements/elementhandles.h"
#include "cadbridge/entities/automationpoints.h"
#include "cadbridge/files/designfiles.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/operationframe.h"
#include "cadbridge/windows/vkfrm.h"
#include "common/debuglog.h"
#include "common/numbers.h"
#include "common/paths.h"
#include "platform/autoobject.h"

#include <optional>

namespace {

QString refCoordinate(double value)
{
    return FloatToStrDec(3, value);
}

// The CAD's point text "y,x,0.0" of a corner given as three-decimal texts.
QString refCadPoint(const QString& X, const QString& Y)
{
    return Y + u',' + X + QStringLiteral(",0.0");
}

// ---- the AutoCAD family

// The handle of the newest entity of model space, through automation or AutoLISP.
QString newestEntityHandle()
{
    if (vkUseOle)
        return vkGetNewestElementHandle();
    const std::optional<QString> value =
        vkLispValue(QStringLiteral("(if (entlast) (cdr (assoc 5 (entget (entlast)))) \"\")"));
    return value ? value->trimmed() : QString();
}

platform::AutoValue entityObject(const QString& handle)
{
    if (!vkUseOle || handle.isEmpty())
        return {};
    try {
        const platform::AutoValue object = vkElementFromHandle(handle);
        return object.isObject() ? object : platform::AutoValue();
    } catch (const platform::AutomationError& error) {
        DebugLog(QStringLiteral("Nie znalazłem odnośnika: ") + error.message());
        return {};
    }
}

bool callOn(const platform::AutoValue& object, const QString& method,
            platform::AutoArgs arguments)
{
    if (!object.isObject())
        return false;
    try {
        object.call(method, std::move(arguments));
        return true;
    } catch (const platform::AutomationError& error) {
        DebugLog(QStringLiteral("Odnośnik: %1 nie powiodło się: %2").arg(method, error.message()));
        return false;
    }
}

// The entity as a LISP argument: by its handle.
QString lispEntity(const QString& handle)
{
    return QStringLiteral("(handent %1)").arg(vkLispString(handle));
}

void moveAcadReference(const FrameReferenceJob& job, const QString& handle,
                       const platform::AutoValue& object)
{
    const FrameReferencePlacement& p = job.placement;
    const QString from = refCadPoint(job.fromX, job.fromY), to = refCadPoint(p.toX, p.toY);
    if (callOn(object, QStringLiteral("Move"),
               {vkMakePoint(StrToFloatTolerant(job.fromY), StrToFloatTolerant(job.fromX), 0),
                vkMakePoint(StrToFloatTolerant(p.toY), StrToFloatTolerant(p.toX), 0)}))
        return;
    if (!handle.isEmpty()) {
        vkEvalLisp(QStringLiteral("(command \"_MOVE\" %1 \"\" %2 %3)\r")
                       .arg(lispEntity(handle), vkLispString(from), vkLispString(to)));
        return;
    }
    vkSendCommand(QStringLiteral("_MOVE\r_L\r\r") + from + u'\r' + to + u'\r');
}

void scaleAcadReference(const FrameReferenceJob& job, const QString& handle,
                        const platform::AutoValue& object)
{
    const FrameReferencePlacement& p = job.placement;
    const QString base = refCadPoint(p.toX, p.toY);
    if (callOn(object, QStringLiteral("ScaleEntity"),
               {vkMakePoint(StrToFloatTolerant(p.toY), StrToFloatTolerant(p.toX), 0),
                StrToFloatTolerant(p.factor)}))
        return;
    if (!handle.isEmpty()) {
        vkEvalLisp(QStringLiteral("(command \"_SCALE\" %1 \"\" %2 %3)\r")
                       .arg(lispEntity(handle), vkLispString(base), vkLispString(p.factor)));
        return;
    }
    vkSendCommand(QStringLiteral("_SCALE\r_L\r\r") + base + u'\r' + p.factor + u'\r');
}

void clipAcadReference(const FrameReferenceJob& job, const QString& handle)
{
    const FrameReferencePlacement& p = job.placement;
    const QString first = refCadPoint(refCoordinate(p.X), refCoordinate(p.Y));
    const QString second = refCadPoint(refCoordinate(p.X + p.H), refCoordinate(p.Y + p.W));
    const QString entity = handle.isEmpty() ? QStringLiteral("\"_L\"") : lispEntity(handle) + QStringLiteral(" \"\"");
    vkEvalLisp(QStringLiteral("(command \"_XCLIP\" %1 \"_N\" \"_R\" %2 %3)\r")
                   .arg(entity, vkLispString(first), vkLispString(second)));
}

FrameReferenceOutcome placeAcadReference(const FrameReferenceJob& job)
{
    FrameReferenceOutcome outcome;
    const QString before = newestEntityHandle();
    if (vkAttachReference(job.file) < 1) {
        outcome.problem = QStringLiteral("Nie udało się dołączyć pliku odniesienia %1.").arg(job.file);
        return outcome;
    }
    const QString after = newestEntityHandle();
    // An attach that made no entity leaves the frame's last text newest: nothing to move.
    if (after.isEmpty() || after == before) {
        outcome.problem =
            QStringLiteral("Plik odniesienia %1 nie pojawił się na rysunku.").arg(job.file);
        return outcome;
    }
    outcome.attached = true;
    const platform::AutoValue object = entityObject(after);
    if (job.placement.moved)
        moveAcadReference(job, after, object);
    if (job.placement.scaled)
        scaleAcadReference(job, after, object);
    if (job.clip)
        clipAcadReference(job, after);
    if (job.merge) {
        const QString name = FileNameNoExt(ExtractFileName(job.file));
        if (!vkIsPlainCommandLineText(name)) {
            outcome.problem =
                QStringLiteral("Nazwy odnośnika %1 nie da się podać w wierszu poleceń: nie scalono go.")
                    .arg(name);
            return outcome;
        }
        vkSendCommand(QStringLiteral("(command \"_XREF\")\r_B\r") + name + u'\r');
    }
    return outcome;
}

// ---- MicroStation

void ustnPoint(QStringList& lines, const QString& x, const QString& y)
{
    lines << QStringLiteral("Point.x = ") + x + u'#' << QStringLiteral("Point.y = ") + y + u'#'
          << QStringLiteral("Point.z = 0.0#") << QStringLiteral("MbeSendDataPoint point, 1%");
}

QString ustnCommand(const QString& keyin)
{
    return QStringLiteral("MbeSendCommand ") + vkBasicString(keyin);
}

QString ustnAppVariable(const QString& variable, const QString& value)
{
    return QStringLiteral("MbeSetAppVariable \"\", ") + vkBasicString(variable) + QStringLiteral(", ") + value;
}

FrameReferenceOutcome placeUstnReference(const FrameReferenceJob& job)
{
    FrameReferenceOutcome outcome;
    const bool macros = vkCadVersion < 10.0f;
    if (!macros) {
        // CONNECT runs no BASIC: it attaches by itself, the steps of the macro are not run.
        outcome.attached = vkAttachReference(job.file) >= 1;
        if (!outcome.attached)
            outcome.problem = QStringLiteral("Nie udało się dołączyć pliku odniesienia %1.").arg(job.file);
        else if (job.placement.moved || job.placement.scaled || job.clip || job.merge)
            outcome.problem = QStringLiteral("Ta wersja programu MicroStation nie wykonuje makr: plik "
                                             "odniesienia %1 dołączono bez przesunięcia, skalowania, "
                                             "przycięcia i scalenia.")
                                  .arg(job.file);
        return outcome;
    }
    QString problem;
    const QStringList lines = UstnFrameReferenceMacro(job, vkUstnV8 || vkCadVersion >= 8.0f, true, &problem);
    if (lines.isEmpty()) {
        outcome.problem = problem;
        return outcome;
    }
    vkFrm->SetMacroLines(lines);
    outcome.attached = vkFrm->RunMacro() >= 1;
    if (!outcome.attached)
        outcome.problem = QStringLiteral("Nie udało się dołączyć pliku odniesienia %1.").arg(job.file);
    return outcome;
}

} // namespace

QStringList UstnFrameReferenceMacro(const FrameReferenceJob& job, bool v8, bool head, QString* problem)
{
    const QString name = ExtractFileName(job.file);
    const std::optional<QString> path = vkKeyinPath(job.file);
    std::optional<QString> keyinName = v8 ? vkKeyinQuotedText(name) : vkKeyinArgument(name);
    if (v8 && keyinName)
        keyinName = u'"' + *keyinName + u'"';
    if (!path || !keyinName || (!v8 && name.contains(u' '))) {
        if (problem)
            *problem = QStringLiteral("Nazwy pliku odniesienia %1 nie da się podać w poleceniu "
                                      "programu MicroStation.")
                           .arg(job.file);
        return {};
    }
    const FrameReferencePlacement& p = job.placement;
    QStringList lines;
    if (head) {
        lines << QStringLiteral("Sub main") << QStringLiteral("Dim startPoint As MbePoint")
              << QStringLiteral("Dim point As MbePoint, point2 As MbePoint")
              << ustnCommand(QStringLiteral("DIALOG REFERENCE "))
              << ustnCommand(QStringLiteral("REFERENCE DISPLAY DESIGN "));
        if (v8) {
            lines << ustnCommand(QStringLiteral("RF=") + *path + QStringLiteral(",,,,,,"));
        } else {
            lines << ustnCommand(QStringLiteral("RF=") + *path + QStringLiteral(",, "))
                  << QStringLiteral("MbeSendReset");
        }
    }
    if (p.moved) {
        lines << ustnCommand(QStringLiteral("REFERENCE MOVE ") + *keyinName);
        ustnPoint(lines, job.fromY, job.fromX);
        ustnPoint(lines, p.toY, p.toX);
        lines << QStringLiteral("MbeSendReset");
    }
    if (p.scaled) {
        if (v8) {
            lines << ustnCommand(QStringLiteral("REFERENCE SCALE FACTOR ") + *keyinName)
                  << ustnAppVariable(QStringLiteral("tcb->refScale.rescaleFactor"), p.factor + u'#')
                  << ustnCommand(QStringLiteral("REFERENCE SCALE"));
        } else {
            lines << ustnCommand(QStringLiteral("REFERENCE SCALE DEFAULT ") + *keyinName)
                  << ustnAppVariable(QStringLiteral("tcb->refScale.master"), p.factor + u'#')
                  << ustnAppVariable(QStringLiteral("tcb->refScale.reference"), QStringLiteral("1#"));
        }
        ustnPoint(lines, p.toY, p.toX);
        lines << QStringLiteral("MbeSendReset");
    }
    if (job.clip) {
        const QString X = refCoordinate(p.X), Y = refCoordinate(p.Y);
        lines << ustnCommand(QStringLiteral("PLACE FENCE ICON "))
              << ustnAppVariable(QStringLiteral("tcb->msToolSettings.fence.placeMode"), QStringLiteral("0&"))
              << ustnAppVariable(QStringLiteral("msToolSettings.fence.placeMode"), QStringLiteral("0&"))
              << ustnCommand(QStringLiteral("PLACE FENCE ICON "));
        ustnPoint(lines, Y, X);
        ustnPoint(lines, refCoordinate(p.Y + p.W), refCoordinate(p.X + p.H));
        lines << ustnCommand(QStringLiteral("REFERENCE CLIP BOUNDARY ") + *keyinName)
              << ustnAppVariable(QStringLiteral("tcb->msToolSettings.refTools.clipMethod"),
                                 QStringLiteral("0&, 15&"))
              << ustnCommand(QStringLiteral("REFERENCE CLIP BOUNDARY"))
              << QStringLiteral("Point.x = ") + Y + u'#' << QStringLiteral("Point.y = ") + X + u'#'
              << QStringLiteral("Point.z = 0.0#") << QStringLiteral("MbeSendDataPoint point, 1%")
              << QStringLiteral("MbeSendDataPoint point, 1%")
              << ustnCommand(QStringLiteral("MBE1 CLOSEMODAL OK"));
    }
    if (job.merge) {
        lines << ustnCommand(QStringLiteral("REFERENCE MERGE "))
              << ustnCommand(QStringLiteral("MBE1 CLOSEMODAL OK"))
              << ustnCommand(QStringLiteral("MBE1 CLOSEMODAL OK"))
              << QStringLiteral("MbeSendDataPoint point, 1%")
              << ustnCommand(QStringLiteral("MBE1 CLOSEMODAL OK"));
    }
    lines << ustnCommand(QStringLiteral("DIALOG REFERENCE TOGGLE")) << ustnCommand(QStringLiteral("nocommand"))
          << QStringLiteral("End Sub");
    return lines;
}

FrameReferenceOutcome PlaceFrameReferenceInCad(const FrameReferenceJob& job)
{
    const CadOperation operation;
    switch (vkCadKind) {
    case CadKind::Ustn7:
    case CadKind::Ustn: return placeUstnReference(job);
    case CadKind::AcadR14:
    case CadKind::Acad:
    case CadKind::Icad: return placeAcadReference(job);
    default:
        return {false, QStringLiteral("Ten program CAD nie dołącza plików odniesienia.")};
    }
}
