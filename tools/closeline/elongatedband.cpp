/*
 * Turns a drawn line into a closed band by setting a parallel copy beside it and joining the two.
 * MakeElongatedBand chooses the way by CAD kind: MicroStation runs a BASIC macro before version 10
 * and takes the same steps through its input queue from then on, while the AutoCAD family offsets,
 * inserts a vertex and joins with PEDIT. The commands report little, so the result is looked up in
 * the drawing afterwards. Only when it is found does the caller's element change and the undo step
 * get committed.
 */
#include "tools/closeline/elongatedband.h"

#include "cadbridge/commands/commands.h"
#include "cadbridge/commands/escaping.h"
#include "cadbridge/elements/elementhandles.h"
#include "cadbridge/elements/vertexedits.h"
#include "cadbridge/entities/entityvertices.h"
#include "cadbridge/placement/entitysettings.h"
#include "cadbridge/placement/lastelement.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/operationframe.h"
#include "cadbridge/windows/vkfrm.h"
#include "common/clock.h"
#include "common/numbers.h"
#include "common/segmentpoints.h"
#include "model/elementclosure.h"
#include "platform/automationerror.h"
#include "tools/shared/toolline.h"
#include "tools/shared/undostep.h"

#include <utility>

using platform::AutoValue;
using platform::AutomationError;

namespace {

// The pause the AutoCAD family is given around the join.
constexpr int kJoinPauseMs = 200;

// The parallel move's settings of the application "3DMODIFY", in the order they are set: the
// distance from the data point, a copy, the element's own symbology, sharp corners.
const std::pair<const char*, int> kParallelSettings[] = {
    {"tcb->ms3DToolSettings.offsetCurve.distance.locked", 0},
    {"tcb->ms3DToolSettings.offsetCurve.makeCopy", 1},
    {"tcb->ms3DToolSettings.offsetCurve.activeSymb", 0},
    {"advOptions.offsetCurve.segment", 0},
    {"advOptions.offsetCurve.cuspTreatment", 2},
    {"advOptions.offsetCurve.activeSymb", 0},
    {"advOptions.offsetCurve.distance.locked", 0},
    {"advOptions.offsetCurve.makeCopy", 1},
};
// Set to 0 before the second pass of a centred band, so that the parallel move shifts the drawn
// line itself and makes no second copy.
const char* const kMakeCopySettings[] = {"tcb->ms3DToolSettings.offsetCurve.makeCopy",
                                          "advOptions.offsetCurve.makeCopy"};
const char kSimplifyGeometry[] = "tcb->msToolSettings.general.simplifyGeometry";

// The element's vertices in the bridge's order (x the CAD's y, y the CAD's x).
struct BandVertices
{
    std::vector<double> x, y, z;
    int count = 0;
};

// The arrays are sized before the call, one above ToolLineVertexLimit. The bridge's answer is not
// looked at: count starts at 0, and callers must test it before they index.
BandVertices readVertices(const AutoValue& element)
{
    BandVertices v;
    v.x.assign(std::size_t(ToolLineVertexLimit) + 1, 0.0);
    v.y = v.x;
    v.z = v.x;
    int typeCode = 0;
    vkGetEntityVertices(element, v.x, v.y, v.z, typeCode, v.count);
    return v;
}

// The points at the line's end the copy and the moved line run through, in the CAD's x, y, z:
// the width to the left of the line's direction there, to its right, or half of it each way.
struct BandThrough
{
    PointXYZ copy;
    std::optional<PointXYZ> move;
};

// Needs the last segment alone: one data point beside the line's end tells the parallel move both
// side and distance.
std::optional<BandThrough> throughPoints(const BandVertices& v, double width, BandSide side)
{
    if (v.count < 2)
        return std::nullopt;
    const int l = v.count - 1;
    const PointExt last(v.x[std::size_t(l)], v.y[std::size_t(l)]);
    const PointExt before(v.x[std::size_t(l - 1)], v.y[std::size_t(l - 1)]);
    const double height = v.z[std::size_t(l)];
    // Across the survey axes' turn: a point to the left of the line in the CAD.
    const auto beside = [&](double across) -> std::optional<PointXYZ> {
        const std::optional<PointExt> p = OffsetPointExt(last, before, 0.0L, across);
        if (!p)
            return std::nullopt;
        // p is in the bridge's order, so its y comes first to give the CAD's x.
        return PointXYZ{double(p->y), double(p->x), height};
    };
    BandThrough through;
    // For a width of 4 the copy goes to 4 on the left or -4 on the right; centred, the copy goes
    // to 2 and the line itself to -2.
    const double first = side == BandSide::Centre ? width / 2 : side == BandSide::Left ? width : -width;
    const std::optional<PointXYZ> copy = beside(first);
    if (!copy)
        return std::nullopt; // the last segment has no direction
    through.copy = *copy;
    if (side == BandSide::Centre)
        through.move = beside(-width / 2);
    return through;
}

QStringList pointLines(const PointXYZ& p)
{
    return {QStringLiteral("point.x = ") + FloatToStrDec(6, p.x),
            QStringLiteral("point.y = ") + FloatToStrDec(6, p.y),
            QStringLiteral("point.z = ") + FloatToStrDec(6, p.z)};
}

// The & after the number makes it a Long literal in BASIC.
QString appVariableLine(const QString& application, const char* variable, int value)
{
    return QStringLiteral("MbeSetAppVariable %1, %2, %3&")
        .arg(vkBasicString(application), vkBasicString(QString::fromLatin1(variable)))
        .arg(value);
}

// A new closed element in place of the newest one before: the band MicroStation made.
bool newClosedElement(const QString& newestBefore, const QString& drawn)
{
    // An unchanged newest handle means that the commands added nothing. A new element still has to
    // be closed, since a parallel copy left without its shape is new as well.
    const QString newest = vkGetNewestElementHandle();
    if (newest.isEmpty() || newest == newestBefore || newest == drawn)
        return false;
    return GetElementClosure(vkElementFromHandle(newest)) > 0;
}

// An error is dropped here so that one setting the application refuses does not stop those after
// it, as On Error Resume Next does in the macro. An empty owner is left out of the call.
void setCExpression(const AutoValue& application, const char* expression, int value,
                    const QString& owner)
{
    try {
        platform::AutoArgs arguments{QString::fromLatin1(expression), value};
        if (!owner.isEmpty())
            arguments.push_back(owner);
        application.call(QStringLiteral("SetCExpressionValue"), arguments);
    } catch (const AutomationError&) {
    }
}

// CONNECT runs no BASIC: the same steps through the input queue.
void bandByQueue(const AutoValue& element, const BandThrough& through, const PointXYZ& onLine)
{
    const AutoValue queue = vkAppIntf.get(QStringLiteral("CadInputQueue"));
    const AutoValue view = vkAppIntf.get(QStringLiteral("CommandState")).get(QStringLiteral("LastView"));
    const auto point = [](const PointXYZ& p) { return AutoValue::point(p.x, p.y, p.z); };
    const QString modify = QStringLiteral("3DMODIFY");
    queue.call(QStringLiteral("SendCommand"), {QStringLiteral("MOVE PARALLEL OFFSET ")});
    for (const auto& [variable, value] : kParallelSettings)
        setCExpression(vkAppIntf, variable, value, modify);
    // The first point picks the line at its last vertex, the second gives the side and distance,
    // and the reset ends the pass.
    queue.call(QStringLiteral("SendDataPointForLocate"), {element, point(onLine)});
    queue.call(QStringLiteral("SendDataPoint"), {point(through.copy), view});
    queue.call(QStringLiteral("SendReset"));
    if (through.move) {
        for (const char* variable : kMakeCopySettings)
            setCExpression(vkAppIntf, variable, 0, modify);
        queue.call(QStringLiteral("SendDataPointForLocate"), {element, point(onLine)});
        queue.call(QStringLiteral("SendDataPoint"), {point(*through.move), view});
        queue.call(QStringLiteral("SendReset"));
    }
    // The copy's handle has to be taken now: once the shape is made, the newest element is another
    // one.
    const AutoValue copy = vkElementFromHandle(vkGetNewestElementHandle());
    queue.call(QStringLiteral("SendCommand"), {QStringLiteral("CREATE SHAPE ICON ")});
    setCExpression(vkAppIntf, kSimplifyGeometry, 1, {});
    queue.call(QStringLiteral("SendDataPointForLocate"), {element, point(onLine)});
    queue.call(QStringLiteral("SendDataPointForLocate"), {copy, point(through.copy)});
    queue.call(QStringLiteral("SendDataPoint"), {point(through.move.value_or(through.copy)), view});
    vkAppIntf.get(QStringLiteral("CommandState")).call(QStringLiteral("StartDefaultCommand"));
}

bool ustnBand(AutoValue& element, double width, BandSide side)
{
    const BandVertices v = readVertices(element);
    const std::optional<BandThrough> through = throughPoints(v, width, side);
    if (!through)
        return false;
    // Both handles are taken before any command runs, because newClosedElement tells the band from
    // what was already there by comparing with them.
    const QString drawn = vkHandleFromElement(element);
    const QString newestBefore = vkGetNewestElementHandle();
    UndoStep step;
    if (vkCadVersion < 10.0f) {
        // The position is the drawn element's only when it names that element back.
        const qint64 position = vkFilePosFromHandle(drawn);
        if (!vkFrm || drawn.isEmpty() || vkHandleFromFilePos(position, 0) != drawn)
            return false;
        vkFrm->SetMacroLines(BandMacroLines(position, through->copy, through->move));
        vkFrm->RunMacro();
    } else {
        // throughPoints has already turned away lines with fewer than two vertices, so this index
        // is valid.
        const std::size_t l = std::size_t(v.count - 1);
        try {
            bandByQueue(element, *through, PointXYZ{v.y[l], v.x[l], v.z[l]});
        } catch (const AutomationError&) {
            return false;
        }
    }
    // This is the test of success for both routes: the macro passes over its errors, and the
    // queue's commands give no answer that is read.
    if (!newClosedElement(newestBefore, drawn))
        return false;
    vkGetLastElementHandle(QString());
    if (vkPlacedHandle.isEmpty())
        return false;
    element = vkElementFromHandle(vkPlacedHandle);
    step.Commit();
    return true;
}

// Turns a refused offset into an exception, so that acadBand's one handler deals with it like any
// failed automation call.
AutoValue offsetCopy(const AutoValue& entity, double distance)
{
    AutoValue copy;
    if (!vkOffsetEntity(entity, copy, distance) || !copy.isObject())
        throw AutomationError(AutomationError::Kind::Failed, QStringLiteral("Brak odsunięcia"));
    return copy;
}

// A handle that no longer yields an object belongs to an element that was erased, as PEDIT does
// with the joined copy.
bool gone(const QString& handle)
{
    return !vkElementFromHandle(handle).isObject();
}

// The copy J joined to the line, whose first vertex it shares; a centred band is made of two
// copies, and the drawn line goes only once the band stands.
bool acadBand(AutoValue& element, double width, BandSide side)
{
    UndoStep step;
    // Keeps hold of the original, because line becomes an offset copy in a centred band and the
    // original is deleted at the end.
    const AutoValue drawn = element;
    AutoValue line = element;
    AutoValue joined;
    try {
        if (side == BandSide::Centre) {
            line = offsetCopy(drawn, -width / 2);
            joined = offsetCopy(drawn, width / 2);
            line.call(QStringLiteral("Update"));
        } else {
            // The signs run opposite to those in throughPoints: for a width of 4 the left band is
            // offset by -4 and the right one by 4.
            joined = offsetCopy(drawn, side == BandSide::Left ? -width : width);
        }
        try {
            joined.call(QStringLiteral("Update"));
        } catch (const AutomationError&) {
        }
        // Both counts must be read before the insertion. With 3 vertices each, the line grows to
        // 4, the join adds the copy's other 2, and the resulting 6 meets the 3 + 3 demanded after
        // the join.
        const BandVertices j = readVertices(joined);
        const BandVertices before = readVertices(line);
        if (j.count < 2 || before.count < 2)
            return false;
        // The copy's first vertex becomes the line's first, which gives the two a common end;
        // PEDIT joins only lines whose ends meet. The insertion takes the CAD's order, hence y
        // before x.
        if (vkInsertVertex(line, 1, j.y[0], j.x[0], j.z[0]) != vkDone)
            return false;
        const QString lineHandle = vkHandleFromElement(line);
        const QString joinedHandle = vkHandleFromElement(joined);
        Clock::current().sleepMs(kJoinPauseMs);
        // Both lines are named by handle through handent, so nobody has to point at them. The
        // empty string ends the selection, _X leaves PEDIT, and the carriage return submits the
        // expression.
        vkSendCommand(vkCancelPrefix + QStringLiteral("(command \"_PEDIT\" (handent ") +
                      vkLispString(lineHandle) + QStringLiteral(") \"_J\" (handent ") +
                      vkLispString(joinedHandle) + QStringLiteral(") \"\" \"_X\")") + u'\r');
        // The command is only sent, so the drawing gets time to change before it is examined.
        Clock::current().sleepMs(kJoinPauseMs);
        // The join is not answered: the band stands only when the copy became part of the
        // line and the line is closed.
        if (!gone(joinedHandle) || vkSetElementClosed(line) != vkDone ||
            GetElementClosure(line) <= 0 || readVertices(line).count < before.count + j.count)
            return false;
        if (side == BandSide::Centre)
            drawn.call(QStringLiteral("Delete"));
        vkGetLastElementHandle(lineHandle);
    } catch (const AutomationError&) {
        return false;
    }
    // Assigned only now, so that each failure return above leaves the caller with the drawn line.
    element = line;
    step.Commit();
    return true;
}

} // namespace

QStringList BandMacroLines(qint64 filePosition, const PointXYZ& through,
                           const std::optional<PointXYZ>& moveThrough)
{
    const QString modify = QStringLiteral("3DMODIFY");
    QStringList lines{QStringLiteral("Sub Main"),
                      QStringLiteral("Dim point As MbePoint"),
                      QStringLiteral("Dim fpos1 As Long"),
                      QStringLiteral("Dim fpos2 As Long"),
                      QStringLiteral("Dim elem As New MbeElement"),
                      QStringLiteral("On Error Resume Next"),
                      QStringLiteral("fpos1 = ") + QString::number(filePosition),
                      QStringLiteral("MbeSendCommand \"MOVE PARALLEL OFFSET \"")};
    for (const auto& [variable, value] : kParallelSettings)
        lines << appVariableLine(modify, variable, value);
    lines << QStringLiteral("MbeLocateElement fpos1") << pointLines(through)
          << QStringLiteral("MbeSendDataPoint point") << QStringLiteral("MbeSendReset");
    // Without moveThrough the drawn line stays where it is and serves as one edge of the band.
    if (moveThrough) {
        for (const char* variable : kMakeCopySettings)
            lines << appVariableLine(modify, variable, 0);
        lines << QStringLiteral("MbeLocateElement fpos1") << pointLines(*moveThrough)
              << QStringLiteral("MbeSendDataPoint point") << QStringLiteral("MbeSendReset");
    }
    // The first fromFile loads the drawn line so that its fileSize is known; the second reads the
    // element right behind it, which has to be the copy. For a line at 1000 with a size of 50,
    // that is the element at 1050. The closing data point reuses point, which still holds
    // moveThrough if there was one, else through.
    lines << QStringLiteral("fpos2 = elem.fromFile(fpos1)")
          << QStringLiteral("fpos2 = elem.fromFile(fpos1+ elem.fileSize)")
          << QStringLiteral("MbeSendCommand \"CREATE SHAPE ICON \"")
          << appVariableLine(QString(), kSimplifyGeometry, 1)
          << QStringLiteral("MbeLocateElement fpos1") << QStringLiteral("MbeLocateElement fpos2")
          << QStringLiteral("MbeSendDataPoint point") << QStringLiteral("MbeStartDefaultCommand")
          << QStringLiteral("End Sub");
    return lines;
}

bool MakeElongatedBand(platform::AutoValue& element, double width, BandSide side)
{
    // Written as a negated comparison so that NaN is turned away too.
    if (!(width > 0.0))
        return false;
    // Must live until the return, because both makers talk to the CAD over this link.
    const CadOperation link;
    switch (vkCadKind) {
    case CadKind::Ustn: return ustnBand(element, width, side);
    case CadKind::Acad:
    case CadKind::Icad: return acadBand(element, width, side);
    default: return false;
    }
}
