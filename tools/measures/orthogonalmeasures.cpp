/*
 * Measures points against a line at right angles: for a clicked point it writes how far along the
 * line its foot lies and how far the point stands off it. MeasureFrame holds the geometry, a unit
 * vector along the line and one to its right, and finds feet and text places. MeasuringLine keeps
 * hold of the drawn line and stretches it when a foot falls beyond its ends.
 * DrawOrthogonalMeasures asks for line and side, draws the start, the end and the line, then loops
 * over points, switching the active symbology between texts and lines as it goes.
 */
#include "tools/measures/orthogonalmeasures.h"

#include "cadbridge/elements/elementhandles.h"
#include "cadbridge/elements/vertexedits.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/operationframe.h"
#include "cadbridge/symbology/activeangle.h"
#include "cadbridge/symbology/activestate.h"
#include "cadbridge/symbology/linestyles.h"
#include "cadbridge/symbology/textsettings.h"
#include "common/distances.h"
#include "common/numbers.h"
#include "common/segmentpoints.h"
#include "platform/automationerror.h"
#include "tools/measures/measurepoints.h"
#include "tools/shared/toolcontext.h"
#include "tools/shared/toolline.h"
#include "tools/special/specialdefinitions.h"

#include <cmath>
#include <numbers>
#include <optional>

namespace {

constexpr int kCentreBaseline = 31;

PointXY plus(PointXY p, PointXY v, double r)
{
    return {p.x + r * v.x, p.y + r * v.y};
}

// The measuring line and the sizes of its texts.
class MeasureFrame
{
public:
    // The points must differ, as their distance is a divisor here; askEndOfLine sees to that. For
    // P1 (0, 0) and P2 (0, 10), u is (0, 1) and w is (1, 0): north along the line, east to its
    // right.
    MeasureFrame(PointXY p1, PointXY p2, double textHeight, double textWidth, bool before)
        : m_p1(p1)
        , m_p2(p2)
        , m_height(1.1 * textHeight)
        , m_width(textWidth)
        , m_before(before)
    {
        const double length = Distance2D(p1, p2);
        m_u = {(p2.x - p1.x) / length, (p2.y - p1.y) / length};
        m_w = {m_u.y, -m_u.x}; // to the right of P1 -> P2 as the CAD shows it
    }
    PointXY u() const { return m_u; }
    PointXY w() const { return m_w; }
    double h() const { return m_height; }
    // An estimate from the character count: 5 characters at a width of 2 give 0.7 * 5 * 2 = 7.
    double textWidth(const QString& text) const { return 0.7 * double(text.size()) * m_width; }
    // Along the line from P1 and to its right.
    struct Foot
    {
        double along = 0.0;
        double offset = 0.0;
        PointXY point;
    };
    Foot foot(PointXY p) const
    {
        const LineFoot f = PerpendicularFoot(p, m_p1, m_p2);
        return {f.along, -f.offset, PointAlongSegment(m_p1, m_p2, f.along)};
    }
    // Where the text of a point on the line stands: before or after it along the line, and
    // beside it on the right (or the left) by most of its width.
    PointXY textPoint(PointXY at, const QString& text, bool right) const
    {
        const PointXY along = plus(at, m_u, m_before ? -0.5 * m_height : 0.2 * m_height);
        // The text is centred on this point, so 0.7 of its width leaves 0.2 between its near edge
        // and the line: at a width of 7 the centre is 4.9 off and the edge 1.4.
        return plus(along, m_w, (right ? 0.7 : -0.7) * textWidth(text));
    }

private:
    PointXY m_p1, m_p2, m_u, m_w;
    double m_height, m_width;
    bool m_before;
};

int drawPlaneLine(PointXY a, PointXY b)
{
    return DrawToolLine({a.x, a.y, 0.0}, {b.x, b.y, 0.0});
}

// The measuring line as the CAD holds it, grown to the feet beyond its ends.
class MeasuringLine
{
public:
    explicit MeasuringLine(double length)
        : m_max(length)
    {
    }
    void take(const platform::AutoValue& element) { m_element = element; m_drawn = true; }
    void reach(double along, PointXY foot)
    {
        if (!m_drawn)
            return;
        int vertex = 0;
        // m_min and m_max bound the stretch covered so far. On a line of 50 a foot at -3 moves
        // vertex 1 there, and a later one at -1 changes nothing.
        if (along < m_min) {
            m_min = along;
            vertex = 1;
        } else if (along > m_max) {
            m_max = along;
            vertex = 2;
        }
        if (vertex == 0)
            return;
        // A refused move is passed over, and the measures are still written.
        try {
            vkMoveVertex(m_element, vertex, foot.x, foot.y, 0.0);
        } catch (const platform::AutomationError&) {
        }
    }

private:
    platform::AutoValue m_element;
    bool m_drawn = false;
    double m_min = 0.0;
    double m_max;
};

std::optional<PointXYZ> askEndOfLine(PointXY start)
{
    // The end on the start gives the line no direction: it is asked again.
    for (;;) {
        std::optional<PointXYZ> end = AskMeasurePoint(QStringLiteral("Wskaż koniec linii pomiarowej:"));
        if (!end || Distance2D(end->xy(), start) > 0.0)
            return end;
    }
}

} // namespace

int DrawOrthogonalMeasures(const ToolContext& context, SpecialDefinitions& definitions,
                           const QString& textId, const QString& lineId,
                           const OrthogonalMeasureOptions& options)
{
    const ToolCadInteraction interaction(context);
    // The measuring line's element lives as long as the link it was read on.
    const CadOperation link;
    const int textRow = definitions.row(SpecialDefinitions::noneToEmpty(textId));
    const int lineRow = definitions.row(SpecialDefinitions::noneToEmpty(lineId));
    const bool dashed = options.decimals < 0;
    const int decimals = std::abs(options.decimals);
    const std::optional<PointXYZ> p1 =
        AskMeasurePoint(QStringLiteral("Wskaż początek linii pomiarowej:"));
    if (!p1)
        return 0;
    const std::optional<PointXYZ> p2 = askEndOfLine(p1->xy());
    if (!p2)
        return 0;
    const std::optional<PointXYZ> side = AskMeasurePoint(QStringLiteral(
        "Kliknij z lewej lub prawej aby ustalić po której stronie kreślić miary bieżące, kliknij "
        "poza linią pomiarową, aby nie kreslić linii:"));
    if (!side)
        return 0;

    definitions.activate(textRow);
    ActiveSymbology active;
    vkGetActiveSymbology(active);
    // Kept before the texts set the style to "0"; lines without a definition row get it back.
    const QString lineStyle = active.LineStyle;
    const MeasureFrame frame(p1->xy(), p2->xy(), active.TextHeight, active.TextWidth,
                             options.textsBeforePoints);
    const double length = Distance2D(p1->xy(), p2->xy());
    const MeasureFrame::Foot sideFoot = frame.foot(side->xy());
    const bool right = sideFoot.offset >= 0.0;
    // The foot of the side click decides this: on a line of 50, a click with its foot at 60 still
    // sets the side but draws no line.
    const bool drawLine = options.measuringLine && sideFoot.along >= 0.0 && sideFoot.along <= length;
    vkSetTextJustification(kCentreBaseline);
    const double direction = std::atan2(frame.u().y, frame.u().x) * 180.0 / std::numbers::pi;
    // The texts stand across the line, reading towards w: for a line due north the direction is 90
    // and the angle 0.
    vkSetActiveAngle(-(direction - 90.0));
    vkSetActiveLineStyle(QStringLiteral("0"));
    const double h = frame.h();

    // The start: "0" and the arrow pointing along the line.
    QString text = context.FormatNumber(decimals, 0.0);
    const PointXY start = frame.textPoint(p1->xy(), text, right);
    DrawMeasureText(text, start);
    const PointXY u = frame.u(), w = frame.w();
    const PointXY q1 = plus(start, u, 1.4 * h), q2 = plus(start, u, 2.6 * h);
    const PointXY q3 = plus(plus(start, u, 2.2 * h), w, 0.3 * h);
    const PointXY q4 = plus(plus(start, u, 2.2 * h), w, -0.3 * h);
    // One polyline draws the whole arrow by passing the tip q2 twice: barb, tip, tail, tip, barb.
    DrawToolPolyline({{q3.x, q3.y, 0}, {q2.x, q2.y, 0}, {q1.x, q1.y, 0}, {q2.x, q2.y, 0},
                      {q4.x, q4.y, 0}});

    // The end: the length, underlined twice.
    text = context.FormatNumber(decimals, length);
    const PointXY end = frame.textPoint(p2->xy(), text, right);
    DrawMeasureText(text, end);
    const double half = 0.5 * frame.textWidth(text);
    // Both lines are shifted against u, since the tops of the texts point along it.
    for (const double below : {0.2, 0.4})
        drawPlaneLine(plus(plus(end, w, -half), u, -below * h), plus(plus(end, w, half), u, -below * h));

    MeasuringLine measuring(length);
    if (drawLine) {
        if (lineRow > 0)
            definitions.activate(lineRow);
        else
            vkSetActiveLineStyle(lineStyle);
        drawPlaneLine(p1->xy(), p2->xy());
        if (vkUseOle) {
            try {
                // The newest element is the measuring line only until something else is drawn, so
                // it is taken at once. Without it the line keeps its drawn length.
                measuring.take(vkElementFromHandle(vkGetNewestElementHandle()));
            } catch (const platform::AutomationError&) {
            }
        }
    }

    while (const std::optional<PointXYZ> p = AskMeasurePoint(QStringLiteral("Wskaż punkt do zrzutowania:"))) {
        const MeasureFrame::Foot foot = frame.foot(p->xy());
        measuring.reach(foot.along, foot.point);
        // A line drawn before this may have left its own row or style active.
        if (textRow > 0)
            definitions.activate(textRow);
        else
            vkSetActiveLineStyle(QStringLiteral("0"));
        text = context.FormatNumber(decimals, foot.along);
        // The running measure stands across from the point; for a point on the line on the
        // side the user chose.
        const double rounded = RoundToDigit(foot.offset, -decimals);
        // An offset of -3.2 lies on the left, so the running measure goes to the right.
        const bool runningRight = rounded < 0.0 || (rounded == 0.0 && right);
        if (options.underlineRunning)
            vkSetTextUnderline(true);
        DrawMeasureText(text, frame.textPoint(foot.point, text, runningRight));
        if (options.underlineRunning)
            vkSetTextUnderline(false);
        if (rounded == 0.0)
            continue;
        text = context.FormatNumber(decimals, std::abs(foot.offset));
        if (dashed)
            text = DashedMeasure(text);
        const PointXY middle{(p->x + foot.point.x) / 2.0, (p->y + foot.point.y) / 2.0};
        // Moved by 0.2 h along u so that the text clears the line from point to foot.
        DrawMeasureText(text, plus(middle, u, 0.2 * h));
        if (options.offsetLines) {
            if (lineRow > 0)
                definitions.activate(lineRow);
            else
                vkSetActiveLineStyle(lineStyle);
            drawPlaneLine(p->xy(), foot.point);
        }
    }
    return 1;
}
