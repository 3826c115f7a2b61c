/*
 * Draws open polylines, straight or with arc segments, in a connected MicroStation or
 * AutoCAD-family program. The two entry points take the vertices into a SurveyVertices, refuse
 * fewer than two and choose a route by the kind of CAD. Automation, where a route uses it, is
 * tried first, and text sent to the CAD (a BASIC macro or a command line) is the way out when it
 * raises. Vertices stay in interface order until a point or its text is made; there Y becomes the
 * CAD's x and X its y. The AutoCAD-family straight polyline also looks at the cached line style,
 * which may turn it into a multiline.
 */
#include "cadbridge/primitives/polylines.h"

#include "cadbridge/attach/cadversion.h"
#include "cadbridge/commands/cadvariables.h"
#include "cadbridge/commands/commands.h"
#include "cadbridge/commands/escaping.h"
#include "cadbridge/primitives/primitiveroutes.h"
#include "cadbridge/primitives/primitivetexts.h"
#include "cadbridge/primitives/vertexlists.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/connectedkind.h"
#include "cadbridge/state/operationframe.h"
#include "cadbridge/placement/entitysettings.h"
#include "cadbridge/symbology/symbologycache.h"
#include "cadbridge/windows/vkfrm.h"
#include "common/arcs.h"
#include "common/debuglog.h"
#include "common/numbers.h"
#include "platform/automationerror.h"

#include <cmath>
#include <optional>

using platform::AutoArray;
using platform::AutomationError;
using platform::AutoValue;

namespace {

// Decimals of coordinates sent as text: with 4, 1.23456 goes as 1.2346, while the bulge route's
// command with 3 sends 1.235. Automation gets the unrounded doubles.
constexpr int kPolylineDecimals = 4;
constexpr int kBulgeCommandDecimals = 3;
constexpr int kMlineDecimals = 4;

// The cached line style "#<J><style>": a multiline of that style with the justification J.
struct MultilineStyle
{
    int justification = 0; // 0 top, 2 bottom, any other digit zero
    // Holds at least one character, since multilineNotation refuses a bare "#" and digit.
    QString style;
    QString word() const
    {
        return justification == 0   ? QStringLiteral("_t")
               : justification == 2 ? QStringLiteral("_b")
                                    : QStringLiteral("_z");
    }
};

// "#2WALL" gives justification 2 and style "WALL". "#2" alone, "#WALL" and an ordinary style name
// give nothing, and the caller then draws a plain polyline.
std::optional<MultilineStyle> multilineNotation(const QString& lineStyle)
{
    if (lineStyle.size() <= 2 || lineStyle[0] != u'#' || !lineStyle[1].isDigit())
        return std::nullopt;
    return MultilineStyle{lineStyle[1].digitValue(), lineStyle.mid(2)};
}

// For these programs the callers give the new entity the active layer's style explicitly.
bool isPointCollectionCad()
{
    return vkCadKind == CadKind::Icad && vkIcadPointObjects;
}

// With 4 decimals the vertex X 100, Y 200 is sent as " 200.0000,100.0000"; the blank before each
// point ends the input before it.
int plineCommand(const SurveyVertices& v, int decimals)
{
    QString command = vkCancelPrefix + QStringLiteral("_PLINE");
    for (int i = 0; i < v.count(); ++i)
        command += u' ' + vkPointText(NumberText::Fixed, decimals, v.X[std::size_t(i)],
                                      v.Y[std::size_t(i)]);
    // The first return ends the last point, the second is the empty answer that ends PLINE and
    // leaves the line open.
    return vkSendCommand(command + QStringLiteral("\r\r"));
}

// ---- MicroStation

// The smartline tool given every vertex as a data point.
QStringList smartlineLines(const SurveyVertices& v, int first, int last)
{
    QStringList lines{QStringLiteral("MbeSendCommand \"place smartline\"")};
    for (int i = first; i <= last; ++i) {
        lines << QStringLiteral("Point.x = ") +
                     vkNumberText(NumberText::Fixed, kPolylineDecimals, v.Y[std::size_t(i)]) +
                     u'#'
              << QStringLiteral("Point.y = ") +
                     vkNumberText(NumberText::Fixed, kPolylineDecimals, v.X[std::size_t(i)]) +
                     u'#'
              << QStringLiteral("Point.z = 0.0#") << QStringLiteral("MbeSendDataPoint Point, 1%");
    }
    return lines;
}

// Wraps the body in a Sub and runs it. The body is this function's own copy, so the caller's list
// stays as it was.
int runUstnMacro(QStringList body)
{
    if (!vkFrm)
        return vkFailed;
    // Prepended in reverse: the Dim goes in first and ends up as the second line, below "Sub
    // main".
    body.prepend(QStringLiteral("Dim Point As MbePoint"));
    body.prepend(QStringLiteral("Sub main"));
    // The default command takes over from the drawing tool, so that later data points do not add
    // to the line just placed.
    body << QStringLiteral("MbeStartDefaultCommand") << QStringLiteral("End Sub");
    vkFrm->SetMacroLines(body);
    return vkFrm->RunMacro();
}

// Needs two vertices, which vkDrawPolyline has checked. Outside batch mode, versions before
// kUstnConnectVersion go straight to the macro, even with automation.
int ustnPolyline(const SurveyVertices& v)
{
    const CadOperation operation;
    if (vkIsUstnAutomation() && (vkBatchMode || vkCadVersion >= kUstnConnectVersion)) {
        const int result = vkTryAutomation("vkDrawPolyline", [&] {
            const AutoValue element = vkAppIntf.call(
                QStringLiteral("CreateLineElement"),
                {AutoValue(), vkUstnPoint(v.X[0], v.Y[0], 0), vkUstnPoint(v.X[1], v.Y[1], 0)});
            // The first two vertices made the element, so that adding starts with index 2.
            for (int i = 2; i < v.count(); ++i)
                element.call(QStringLiteral("AddVertex"),
                             {vkUstnPoint(v.X[std::size_t(i)], v.Y[std::size_t(i)], 0), i});
            // The element enters the model only when complete: an error at an earlier vertex
            // leaves nothing behind for the macro to draw over.
            vkUstnAddToModel(element);
        });
        if (result == vkDone)
            return vkDone;
    }
    return runUstnMacro(smartlineLines(v, 0, v.count() - 1));
}

struct Segment
{
    PointXY from;
    PointXY to;
    // Tangent of a quarter of the included angle: 0 is a straight segment, 1 a half circle and
    // about 0.4142 a quarter circle; a negative value turns clockwise.
    double bulge = 0.0;
};

// In CAD coordinates.
Segment segment(const SurveyVertices& v, std::span<const double> bulge, int i)
{
    const auto at = [&](int k) {
        return PointXY{v.Y[std::size_t(k)], v.X[std::size_t(k)]};
    };
    return {at(i), at(i + 1), std::size_t(i) < bulge.size() ? bulge[std::size_t(i)] : 0.0};
}

// The chain's lines and arcs joined into one complex chain.
void ustnComplexChain(const SurveyVertices& v, std::span<const double> bulge)
{
    AutoArray parts;
    for (int i = 0; i + 1 < v.count(); ++i) {
        const Segment s = segment(v, bulge, i);
        const AutoValue from = vkAppIntf.call(QStringLiteral("Point3d"), {s.from.x, s.from.y, 0.0});
        const AutoValue to = vkAppIntf.call(QStringLiteral("Point3d"), {s.to.x, s.to.y, 0.0});
        const std::optional<CircleArc> arc =
            s.bulge == 0.0 ? std::nullopt
                           : ArcThroughThreePoints(s.from, ArcCentreFromBulge(s.from, s.to, s.bulge),
                                                   s.to);
        // A line stands in both for a segment without bulge and for one whose three points give no
        // arc.
        if (!arc) {
            parts.emplace_back(
                vkAppIntf.call(QStringLiteral("CreateLineElement"), {AutoValue(), from, to}));
            continue;
        }
        // The arc's radius is the distance from its centre to the start point: centre (0, 0) and
        // start (3, 4) give 5. It is passed for both axes, which makes the ellipse-capable element
        // circular.
        const double radius = std::hypot(s.from.x - arc->centre.x, s.from.y - arc->centre.y);
        parts.emplace_back(vkAppIntf.call(
            QStringLiteral("CreateArcElement"),
            {AutoValue(), vkAppIntf.call(QStringLiteral("Point3d"), {arc->centre.x, arc->centre.y, 0.0}),
             radius, radius, vkAppIntf.call(QStringLiteral("RotationAboutZ"), {0.0}),
             arc->startAngle, arc->sweep}));
    }
    vkUstnAddToModel(
        vkAppIntf.call(QStringLiteral("CreateComplexStringElement"), {AutoValue(std::move(parts))}));
}

// Without automation: the straight runs through the smartline tool, each arc through its
// start, middle and end point.
int ustnArcsByMacro(const SurveyVertices& v, std::span<const double> bulge)
{
    QStringList body;
    auto dataPoint = [&body](PointXY p) {
        body << QStringLiteral("Point.x = ") + vkNumberText(NumberText::Fixed, kPolylineDecimals, p.x) + u'#'
             << QStringLiteral("Point.y = ") + vkNumberText(NumberText::Fixed, kPolylineDecimals, p.y) + u'#'
             << QStringLiteral("Point.z = 0.0#") << QStringLiteral("MbeSendDataPoint Point, 1%");
    };
    // First vertex of the straight run not yet written. With four vertices and bulges 0, 0.5, 0
    // the arc at i = 1 first writes the run 0 to 1 and moves this to 2; the run 2 to 3 follows
    // after the loop.
    int runStart = 0;
    for (int i = 0; i + 1 < v.count(); ++i) {
        const Segment s = segment(v, bulge, i);
        if (s.bulge == 0.0)
            continue;
        // Nothing is pending when the chain begins with an arc or two arcs follow each other; a
        // run of one vertex would be no line.
        if (i > runStart)
            body << smartlineLines(v, runStart, i) << QStringLiteral("MbeSendReset");
        body << QStringLiteral("MbeSendCommand \"place arc edge\"");
        dataPoint(s.from);
        dataPoint(ArcCentreFromBulge(s.from, s.to, s.bulge));
        dataPoint(s.to);
        runStart = i + 1;
    }
    // The straight run after the last arc; skipped when the chain ends with an arc.
    if (runStart < v.count() - 1)
        body << smartlineLines(v, runStart, v.count() - 1) << QStringLiteral("MbeSendReset");
    return runUstnMacro(body);
}

// Only bulges that have a segment count: for three vertices with bulges 0, 0, 1 the last belongs
// to no segment, and the answer is false.
bool hasArcs(const SurveyVertices& v, std::span<const double> bulge)
{
    for (int i = 0; i + 1 < v.count() && std::size_t(i) < bulge.size(); ++i)
        if (bulge[std::size_t(i)] != 0.0)
            return true;
    return false;
}

int ustnBulgePolyline(const SurveyVertices& v, std::span<const double> bulge)
{
    // Without a single arc the plain polyline is enough, and its own choice of route applies.
    if (!hasArcs(v, bulge))
        return ustnPolyline(v);
    const CadOperation operation;
    if (vkIsUstnAutomation() &&
        vkTryAutomation("vkDrawBulgePolyline", [&] { ustnComplexChain(v, bulge); }) == vkDone)
        return vkDone;
    if (vkCadVersion >= kUstnConnectVersion)
        return vkFailed; // no BASIC there
    return ustnArcsByMacro(v, bulge);
}

// ---- AutoCAD family

int acadMultiline(const SurveyVertices& v, const MultilineStyle& m)
{
    if (vkIsAcadAutomation()) {
        const int result = vkTryAutomation("vkDrawPolyline", [&] {
            vkSetCadVariable(QStringLiteral("CMLJUST"), m.justification);
            vkSetCadVariable(QStringLiteral("CMLSCALE"), 1.0);
            vkSetCadVariable(QStringLiteral("CMLSTYLE"), m.style);
            const AutoValue mline = vkDocument.get(QStringLiteral("ModelSpace"))
                                        .call(QStringLiteral("AddMLine"), {vkVertexList(v)});
            if (isPointCollectionCad())
                vkApplyActiveLayerStyle(mline);
            mline.call(QStringLiteral("Update"));
        });
        if (result == vkDone)
            return vkDone;
    }
    // The style name becomes part of a command line here, so a name that vkCommandLineName does
    // not accept sends nothing.
    const std::optional<QString> style = vkCommandLineName(m.style);
    if (!style) {
        DebugLog(QStringLiteral("Nazwa stylu multilinii nie mieści się w poleceniu: ") + m.style);
        return vkFailed;
    }
    const QString scale = FloatToStrDec(kMlineDecimals, 1.0);
    QString command = vkCancelPrefix;
    // Here the three settings go as variables ahead of the command, elsewhere as options inside
    // it. Each arg call fills its three places in one pass, so that a "%1" within a style name is
    // left alone.
    if (vkCadName == QLatin1String("Bricscad"))
        command += QStringLiteral("CMLJUST %1 CMLSCALE %2 CMLSTYLE %3\r_mline\r")
                       .arg(QString::number(m.justification), scale, *style);
    else
        command += QStringLiteral("_mline _s %1 _j %2 _st %3\r").arg(scale, m.word(), *style);
    // The blank after every point enters it; the return sent after the loop then ends the command.
    for (int i = 0; i < v.count(); ++i)
        command += RoundFloatToStr(kMlineDecimals, v.Y[std::size_t(i)]) + u',' +
                   RoundFloatToStr(kMlineDecimals, v.X[std::size_t(i)]) + u' ';
    return vkSendCommand(command + u'\r');
}

int acadPolyline(const SurveyVertices& v)
{
    const CadOperation operation;
    // A multiline that could not be made by either of its routes is drawn as an ordinary polyline
    // instead of being lost.
    if (const auto m = multilineNotation(vkSymbologyCache.LineStyle))
        if (acadMultiline(v, *m) == vkDone)
            return vkDone;
    if (vkIsAcadAutomation()) {
        const int result = vkTryAutomation("vkDrawPolyline", [&] {
            const AutoValue pline = vkDocument.get(QStringLiteral("ModelSpace"))
                                        .call(QStringLiteral("AddPolyline"), {vkVertexList(v)});
            if (isPointCollectionCad())
                vkApplyActiveLayerStyle(pline);
            pline.call(QStringLiteral("Update"));
        });
        if (result == vkDone)
            return vkDone;
    }
    return plineCommand(v, kPolylineDecimals);
}

// An Icad with point objects is offered the vertices as vkVertexPoints first; when that raises,
// the form of vkVertexArray is tried as for the other programs.
AutoValue addBulgePolyline(const SurveyVertices& v)
{
    const AutoValue modelSpace = vkDocument.get(QStringLiteral("ModelSpace"));
    if (isPointCollectionCad()) {
        try {
            const AutoValue pline =
                modelSpace.call(QStringLiteral("AddPolyline"), {vkVertexPoints(v)});
            vkApplyActiveLayerStyle(pline);
            return pline;
        } catch (const AutomationError&) {
        }
    }
    return modelSpace.call(QStringLiteral("AddPolyline"), {vkVertexArray(v)});
}

// The polyline is made straight first and bent afterwards, one SetBulge per vertex index.
int acadBulgePolyline(const SurveyVertices& v, std::span<const double> bulge)
{
    const CadOperation operation;
    if (vkIsAcadAutomation()) {
        AutoValue pline;
        if (vkTryAutomation("vkDrawBulgePolyline", [&] { pline = addBulgePolyline(v); }) ==
            vkDone) {
            // The polyline is already in the drawing, so an error from here on is not passed to
            // the command route, which would draw a second one over it. The remaining segments
            // then keep their bulge of 0.
            try {
                for (int i = 0; i < v.count() && std::size_t(i) < bulge.size(); ++i)
                    pline.call(QStringLiteral("SetBulge"), {i, bulge[std::size_t(i)]});
            } catch (const AutomationError&) {
            }
            vkTryAutomation("vkDrawBulgePolyline", [&] { pline.call(QStringLiteral("Update")); });
            return vkDone;
        }
    }
    return plineCommand(v, kBulgeCommandDecimals);
}

} // namespace

int vkDrawPolyline(std::span<const double> x, std::span<const double> y, int count)
{
    const SurveyVertices v = vkTakeVertices(x, y, count);
    // Tested on the vertices taken, before anything is asked of the CAD.
    if (v.count() < 2)
        return 2;
    vkEnsureInitialized();
    if (vkIsMicroStation())
        return ustnPolyline(v);
    if (vkIsAcadFamily())
        return acadPolyline(v);
    return vkNotSupported;
}

int vkDrawBulgePolyline(std::span<const double> x, std::span<const double> y,
                        std::span<const double> z, std::span<const double> bulge, int count,
                        bool closed)
{
    // Named and discarded: callers may pass them, but the polyline is drawn flat and open.
    static_cast<void>(z);
    static_cast<void>(closed);
    const SurveyVertices v = vkTakeVertices(x, y, count);
    if (v.count() < 2)
        return 2;
    vkEnsureInitialized();
    if (vkIsMicroStation())
        return ustnBulgePolyline(v, bulge);
    if (vkIsAcadFamily())
        return acadBulgePolyline(v, bulge);
    return vkNotSupported;
}
