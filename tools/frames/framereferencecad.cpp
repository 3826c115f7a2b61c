/*
 * Attaches a reference file in the running CAD and then moves, scales, clips and merges it as the
 * job asks. In the AutoCAD family the new entity is found by comparing the newest handle before
 * and after the attach, and the changes go through automation where possible, else through LISP or
 * command text. For MicroStation the work is first written as a list of steps, which becomes
 * either a BASIC macro or a series of automation calls. The order move, scale, clip, merge matters
 * on both sides, since later steps use the position and size left by the earlier ones.
 */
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

// Three decimals, like the texts of the placement, so that clip corners and move targets are
// rounded alike.
QString refCoordinate(double value)
{
    return FloatToStrDec(3, value);
}

// The CAD's point text "y,x,0.0" of a corner given as three-decimal texts.
QString refCadPoint(const QString& X, const QString& Y)
{
    // The axes change places here: survey X is the northing, which the CAD takes second. X
    // 5500.000 and Y 6500.000 give "6500.000,5500.000,0.0".
    return Y + u',' + X + QStringLiteral(",0.0");
}

// ---- the AutoCAD family

// The handle of the newest entity of model space, through automation or AutoLISP.
QString newestEntityHandle()
{
    if (vkUseOle)
        return vkGetNewestElementHandle();
    // The test for entlast gives an empty text in a drawing without entities, where entget would
    // fail on nil. No answer from LISP also ends as an empty text, which the caller takes as no
    // entity.
    const std::optional<QString> value =
        vkLispValue(QStringLiteral("(if (entlast) (cdr (assoc 5 (entget (entlast)))) \"\")"));
    return value ? value->trimmed() : QString();
}

platform::AutoValue entityObject(const QString& handle)
{
    // An empty value is a normal result: callOn then returns false and the caller goes on with
    // command text.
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

// False means that the caller must do the step another way. A refused call is logged and not
// thrown further, so one failed method does not end the placement.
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
    // handent turns the handle back into an entity name when the expression is evaluated, so the
    // command acts on this entity even if others were drawn later.
    return QStringLiteral("(handent %1)").arg(vkLispString(handle));
}

void moveAcadReference(const FrameReferenceJob& job, const QString& handle,
                       const platform::AutoValue& object)
{
    const FrameReferencePlacement& p = job.placement;
    const QString from = refCadPoint(job.fromX, job.fromY), to = refCadPoint(p.toX, p.toY);
    // The points are read back from the three-decimal texts, so automation moves by the same
    // distance as the commands below would. Y goes first here too, as in the point text.
    if (callOn(object, QStringLiteral("Move"),
               {vkMakePoint(StrToFloatTolerant(job.fromY), StrToFloatTolerant(job.fromX), 0),
                vkMakePoint(StrToFloatTolerant(p.toY), StrToFloatTolerant(p.toX), 0)}))
        return;
    if (!handle.isEmpty()) {
        // The empty string after the entity ends the selection; the two points then answer the
        // prompts of the command.
        vkEvalLisp(QStringLiteral("(command \"_MOVE\" %1 \"\" %2 %3)\r")
                       .arg(lispEntity(handle), vkLispString(from), vkLispString(to)));
        return;
    }
    // Each \r stands for Enter. "_L" picks the last entity, and the second Enter in a row closes
    // the selection.
    vkSendCommand(QStringLiteral("_MOVE\r_L\r\r") + from + u'\r' + to + u'\r');
}

void scaleAcadReference(const FrameReferenceJob& job, const QString& handle,
                        const platform::AutoValue& object)
{
    // The base point is the corner's target, so the move must come first: the corner then stays in
    // place and the rest grows away from it. With factor 2 a point 10 from the corner ends 20 from
    // it.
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
    // H and W already contain the factor, so the clip must follow the scaling. For X = 1000 and a
    // sheet height of 400 scaled by 2, H is 800 and the far corner lies at X = 1800.
    const QString second = refCadPoint(refCoordinate(p.X + p.H), refCoordinate(p.Y + p.W));
    const QString entity = handle.isEmpty() ? QStringLiteral("\"_L\"") : lispEntity(handle) + QStringLiteral(" \"\"");
    // "_N" asks for a new boundary and "_R" for a rectangle, given by its two opposite corners.
    vkEvalLisp(QStringLiteral("(command \"_XCLIP\" %1 \"_N\" \"_R\" %2 %3)\r")
                   .arg(entity, vkLispString(first), vkLispString(second)));
}

FrameReferenceOutcome placeAcadReference(const FrameReferenceJob& job)
{
    FrameReferenceOutcome outcome;
    // Must be read before the attach: it is the only mark by which the new entity can be told from
    // an older one.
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
    // Set before the changes, so a merge refused below still reports the file as attached,
    // together with the problem.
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
        // The name is typed unquoted into the command line, where a special character could be
        // taken as input of its own, so only plain text is let through.
        if (!vkIsPlainCommandLineText(name)) {
            outcome.problem =
                QStringLiteral("Nazwy odnośnika %1 nie da się podać w wierszu poleceń: nie scalono go.")
                    .arg(name);
            return outcome;
        }
        // The LISP call starts the command and leaves it waiting; "_B" (bind) and the name then
        // answer its prompts. It comes last because binding turns the reference into a part of the
        // drawing.
        vkSendCommand(QStringLiteral("(command \"_XREF\")\r_B\r") + name + u'\r');
    }
    return outcome;
}

// ---- MicroStation

// One step of placing a reference in MicroStation: written as a line of the BASIC macro, or
// sent over automation by a CAD that runs no BASIC.
struct UstnStep
{
    // Point sends a new position, and SamePoint repeats the position sent last, so its meaning
    // depends on the steps before it.
    enum class Kind { Keyin, Point, SamePoint, Reset, Variable };
    Kind kind = Kind::Keyin;
    QString text;       // the key-in, or the tool setting
    QString x, y;       // a point, three decimals
    QStringList values; // a tool setting's values as BASIC writes them ("2.5#", "0&")
};

UstnStep keyinStep(const QString& keyin)
{
    return {UstnStep::Kind::Keyin, keyin, {}, {}, {}};
}

// Takes CAD coordinates, easting first, so callers pass the survey Y as x and the survey X as y.
UstnStep pointStep(const QString& x, const QString& y)
{
    return {UstnStep::Kind::Point, {}, x, y, {}};
}

UstnStep variableStep(const QString& variable, const QStringList& values)
{
    return {UstnStep::Kind::Variable, variable, {}, {}, values};
}

const UstnStep kResetStep{UstnStep::Kind::Reset, {}, {}, {}, {}};
const UstnStep kSamePointStep{UstnStep::Kind::SamePoint, {}, {}, {}, {}};

// The names a key-in takes: the path, and the file name (in double quotes from V8 on). Empty
// with the message when one cannot be put into a key-in.
struct UstnReferenceNames
{
    QString path, name;
};

std::optional<UstnReferenceNames> ustnReferenceNames(const QString& file, bool v8, QString* problem)
{
    const QString name = ExtractFileName(file);
    const std::optional<QString> path = vkKeyinPath(file);
    std::optional<QString> keyinName = v8 ? vkKeyinQuotedText(name) : vkKeyinArgument(name);
    // Both names must be usable, or nothing is done. Before V8 the name goes in without quotes,
    // where a space would split it, so such a name is refused; from V8 on the quotes hold it
    // together.
    if (!path || !keyinName || (!v8 && name.contains(u' '))) {
        if (problem)
            *problem = QStringLiteral("Nazwy pliku odniesienia %1 nie da się podać w poleceniu "
                                      "programu MicroStation.")
                           .arg(file);
        return std::nullopt;
    }
    return UstnReferenceNames{*path, *keyinName};
}

// The steps of one reference. The commands without a name work on the reference chosen in
// the References dialog, so the dialog is opened also when the CAD attached it by itself.
std::vector<UstnStep> ustnReferenceSteps(const FrameReferenceJob& job, const UstnReferenceNames& names,
                                         bool v8, bool attach)
{
    const FrameReferencePlacement& p = job.placement;
    std::vector<UstnStep> steps;
    steps.push_back(keyinStep(QStringLiteral("DIALOG REFERENCE ")));
    steps.push_back(keyinStep(QStringLiteral("REFERENCE DISPLAY DESIGN ")));
    // False when the file is attached already; the key-in would attach it a second time.
    if (attach) {
        if (v8) {
            steps.push_back(keyinStep(QStringLiteral("RF=") + names.path + QStringLiteral(",,,,,,")));
        } else {
            steps.push_back(keyinStep(QStringLiteral("RF=") + names.path + QStringLiteral(",, ")));
            steps.push_back(kResetStep);
        }
    }
    // The two points are the corner's old and new place, and the reset ends the move before the
    // next command starts.
    if (p.moved) {
        steps.push_back(keyinStep(QStringLiteral("REFERENCE MOVE ") + names.name));
        steps.push_back(pointStep(job.fromY, job.fromX));
        steps.push_back(pointStep(p.toY, p.toX));
        steps.push_back(kResetStep);
    }
    if (p.scaled) {
        // V8 takes a single factor, older versions a ratio of master to reference units: a factor
        // of 2 is sent as 2 to 1. The "#" marks a real number in BASIC.
        if (v8) {
            steps.push_back(keyinStep(QStringLiteral("REFERENCE SCALE FACTOR ") + names.name));
            steps.push_back(variableStep(QStringLiteral("tcb->refScale.rescaleFactor"), {p.factor + u'#'}));
            steps.push_back(keyinStep(QStringLiteral("REFERENCE SCALE")));
        } else {
            steps.push_back(keyinStep(QStringLiteral("REFERENCE SCALE DEFAULT ") + names.name));
            steps.push_back(variableStep(QStringLiteral("tcb->refScale.master"), {p.factor + u'#'}));
            steps.push_back(variableStep(QStringLiteral("tcb->refScale.reference"), {QStringLiteral("1#")}));
        }
        // The scale's origin is the moved corner, so this block has to stay after the move.
        steps.push_back(pointStep(p.toY, p.toX));
        steps.push_back(kResetStep);
    }
    // A fence is drawn over the reference's area, and the clip then takes its boundary from it.
    // The mode is set by two variable names with the same value, and the fence command is started
    // again afterwards so that it runs with that mode.
    if (job.clip) {
        const QString X = refCoordinate(p.X), Y = refCoordinate(p.Y);
        steps.push_back(keyinStep(QStringLiteral("PLACE FENCE ICON ")));
        steps.push_back(variableStep(QStringLiteral("tcb->msToolSettings.fence.placeMode"), {QStringLiteral("0&")}));
        steps.push_back(variableStep(QStringLiteral("msToolSettings.fence.placeMode"), {QStringLiteral("0&")}));
        steps.push_back(keyinStep(QStringLiteral("PLACE FENCE ICON ")));
        steps.push_back(pointStep(Y, X));
        steps.push_back(pointStep(refCoordinate(p.Y + p.W), refCoordinate(p.X + p.H)));
        steps.push_back(keyinStep(QStringLiteral("REFERENCE CLIP BOUNDARY ") + names.name));
        // The macro writes both values; over automation only the first is sent.
        steps.push_back(variableStep(QStringLiteral("tcb->msToolSettings.refTools.clipMethod"),
                                     {QStringLiteral("0&"), QStringLiteral("15&")}));
        steps.push_back(keyinStep(QStringLiteral("REFERENCE CLIP BOUNDARY")));
        steps.push_back(pointStep(Y, X));
        // Repeats the corner sent just before, so a point step put between the two would change
        // where this one falls.
        steps.push_back(kSamePointStep);
        steps.push_back(keyinStep(QStringLiteral("MBE1 CLOSEMODAL OK")));
    }
    // Last of the changes, since a merged reference can no longer be moved, scaled or clipped as
    // one. The point repeats whichever position an earlier step sent.
    if (job.merge) {
        steps.push_back(keyinStep(QStringLiteral("REFERENCE MERGE ")));
        steps.push_back(keyinStep(QStringLiteral("MBE1 CLOSEMODAL OK")));
        steps.push_back(keyinStep(QStringLiteral("MBE1 CLOSEMODAL OK")));
        steps.push_back(kSamePointStep);
        steps.push_back(keyinStep(QStringLiteral("MBE1 CLOSEMODAL OK")));
    }
    steps.push_back(keyinStep(QStringLiteral("DIALOG REFERENCE TOGGLE")));
    // Ends the active command, so that the user's next click does not go to a tool left over from
    // these steps.
    steps.push_back(keyinStep(QStringLiteral("nocommand")));
    return steps;
}

// Writes the steps as one macro. BASIC ignores case, so "Point.x" sets the variable declared as
// "point", and this variable keeps its value between steps; that is what lets SamePoint send it
// again.
QStringList ustnBasicLines(const std::vector<UstnStep>& steps)
{
    QStringList lines;
    lines << QStringLiteral("Sub main") << QStringLiteral("Dim startPoint As MbePoint")
          << QStringLiteral("Dim point As MbePoint, point2 As MbePoint");
    for (const UstnStep& step : steps) {
        switch (step.kind) {
        case UstnStep::Kind::Keyin: lines << QStringLiteral("MbeSendCommand ") + vkBasicString(step.text); break;
        case UstnStep::Kind::Point:
            lines << QStringLiteral("Point.x = ") + step.x + u'#' << QStringLiteral("Point.y = ") + step.y + u'#'
                  << QStringLiteral("Point.z = 0.0#");
            // A new point is first stored and then sent by the line it shares with SamePoint. For
            // x "6500.000" the macro gets "Point.x = 6500.000#" and then the data point.
            [[fallthrough]];
        case UstnStep::Kind::SamePoint: lines << QStringLiteral("MbeSendDataPoint point, 1%"); break;
        case UstnStep::Kind::Reset: lines << QStringLiteral("MbeSendReset"); break;
        case UstnStep::Kind::Variable:
            lines << QStringLiteral("MbeSetAppVariable \"\", ") + vkBasicString(step.text) + QStringLiteral(", ") +
                         step.values.join(QStringLiteral(", "));
            break;
        }
    }
    lines << QStringLiteral("End Sub");
    return lines;
}

// A value as BASIC writes it, for automation: "2.5#" a real, "0&" a whole number.
platform::AutoValue automationValue(const QString& basic)
{
    // "15&" becomes the whole number 15 and "2.50000000#" the real 2.5; a text without a suffix is
    // read as a real.
    if (basic.endsWith(u'&'))
        return platform::AutoValue(basic.chopped(1).toInt());
    return platform::AutoValue(StrToFloatTolerant(basic.endsWith(u'#') ? basic.chopped(1) : basic));
}

// CONNECT runs no BASIC: the same key-ins, points and tool settings go through its input
// queue. False with the reason when automation refused one.
bool sendUstnSteps(const std::vector<UstnStep>& steps, QString* problem)
{
    // The first refused call ends the loop, and steps sent before it stay done. The reason is
    // written without a null test, so the caller must pass a valid pointer.
    try {
        const platform::AutoValue queue = vkApp.get(QStringLiteral("CadInputQueue"));
        // Lives outside the loop so that SamePoint can repeat it. It starts at the origin, which
        // is what a merge without a move, scale or clip sends.
        platform::AutoValue point = platform::AutoValue::point(0, 0, 0);
        for (const UstnStep& step : steps) {
            switch (step.kind) {
            case UstnStep::Kind::Keyin: queue.call(QStringLiteral("SendKeyin"), {step.text}); break;
            case UstnStep::Kind::Point:
                point = platform::AutoValue::point(StrToFloatTolerant(step.x), StrToFloatTolerant(step.y), 0);
                [[fallthrough]];
            case UstnStep::Kind::SamePoint: queue.call(QStringLiteral("SendDataPoint"), {point}); break;
            case UstnStep::Kind::Reset: queue.call(QStringLiteral("SendReset")); break;
            case UstnStep::Kind::Variable:
                vkApp.call(QStringLiteral("SetCExpressionValue"),
                           {step.text, automationValue(step.values.value(0)), QString()});
                break;
            }
        }
        return true;
    } catch (const platform::AutomationError& error) {
        *problem = error.message();
        return false;
    }
}

FrameReferenceOutcome placeUstnReference(const FrameReferenceJob& job)
{
    FrameReferenceOutcome outcome;
    const bool macros = vkCadVersion < 10.0f;
    // Version 10 and later runs no macros and counts as V8. Version 8.5 runs macros with V8
    // key-ins, and version 7 uses the old ones unless vkUstnV8 is set.
    const bool v8 = !macros || vkUstnV8 || vkCadVersion >= 8.0f;
    const std::optional<UstnReferenceNames> names = ustnReferenceNames(job.file, v8, &outcome.problem);
    // Checked before the attach, so a name that no key-in can take leaves the drawing unchanged.
    if (!names)
        return outcome;
    if (macros) {
        // The attach and the changes go in one macro, so here its single result decides whether
        // the file counts as attached.
        vkFrm->SetMacroLines(ustnBasicLines(ustnReferenceSteps(job, *names, v8, true)));
        outcome.attached = vkFrm->RunMacro() >= 1;
        if (!outcome.attached)
            outcome.problem = QStringLiteral("Nie udało się dołączyć pliku odniesienia %1.").arg(job.file);
        return outcome;
    }
    // CONNECT attaches by itself and takes the other steps over automation.
    outcome.attached = vkAttachReference(job.file) >= 1;
    if (!outcome.attached) {
        outcome.problem = QStringLiteral("Nie udało się dołączyć pliku odniesienia %1.").arg(job.file);
        return outcome;
    }
    const bool placed = job.placement.moved || job.placement.scaled || job.clip || job.merge;
    // With nothing to change, no step is sent and the References dialog is not opened.
    if (!placed)
        return outcome;
    // Preset for a run without automation, where the sending is skipped; a refused call replaces
    // it with its own message. Either way the file stays reported as attached, with the problem
    // beside it.
    QString refused = QStringLiteral("program działa bez automatyzacji");
    if (!vkUseOle || !sendUstnSteps(ustnReferenceSteps(job, *names, v8, false), &refused))
        outcome.problem = QStringLiteral("Plik odniesienia %1 dołączono, ale nie przesunięto, nie "
                                         "przeskalowano, nie przycięto ani nie scalono go: %2.")
                              .arg(job.file, refused);
    return outcome;
}

} // namespace

// Gives the macro that placeUstnReference would run for the same job and v8 value, without running
// it. An unusable file name gives an empty list, and the reason when problem is not null.
QStringList UstnFrameReferenceMacro(const FrameReferenceJob& job, bool v8, QString* problem)
{
    const std::optional<UstnReferenceNames> names = ustnReferenceNames(job.file, v8, problem);
    if (!names)
        return {};
    return ustnBasicLines(ustnReferenceSteps(job, *names, v8, true));
}

FrameReferenceOutcome PlaceFrameReferenceInCad(const FrameReferenceJob& job)
{
    // Held in a local so that it lasts until the placement has returned.
    const CadOperation operation;
    switch (vkCadKind) {
    case CadKind::Ustn7:
    case CadKind::Ustn: return placeUstnReference(job);
    case CadKind::AcadR14:
    case CadKind::Acad:
    case CadKind::Icad: return placeAcadReference(job);
    default:
        // Reported as a normal outcome with nothing attached, so callers handle it like a failed
        // attach.
        return {false, QStringLiteral("Ten program CAD nie dołącza plików odniesienia.")};
    }
}
