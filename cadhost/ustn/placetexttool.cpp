/*
 * Places a text at each data point, either free or set along an element found under the point. The
 * text comes from the key-in handed to text() or from a prompt at each click; dataPoint then works
 * out origin and angle, builds a one-line or multi-line entity, applies the active settings and
 * adds it to the host. For the placements tied to an element, nearestSegment picks the part of it
 * that decides position and direction. The keyed-in text is kept after placing, so further clicks
 * place it again.
 */
#include "cadhost/ustn/elementtypes.h"
#include "cadhost/ustn/tools.h"
#include "cadhost/ustn/ustnhost.h"

#include <cmath>
#include <limits>

namespace cadhost::ustn {

namespace {

struct Segment
{
    Point3 foot;  // the point of the element nearest to the data point
    double angle; // direction of the segment there
    Point3 normal;
};

// Drops the point onto each segment in turn and keeps the closest; on a tie the earlier segment
// stays. Empty when there are fewer than two vertices or all segments have no length.
std::optional<Segment> nearestSegment(const std::vector<Point3>& vertices, Point3 point)
{
    std::optional<Segment> best;
    double bestDistance = std::numeric_limits<double>::max();
    for (size_t i = 0; i + 1 < vertices.size(); ++i) {
        const Point3 a = vertices[i];
        const Point3 d = vertices[i + 1] - a;
        const double length2 = dot(d, d);
        // A segment without length has no direction, and dividing by length2 below would fail.
        if (length2 < 1e-24) {
            continue;
        }
        // The clamp keeps the foot on the segment. For (0,0) to (10,0) and the point (12,3), t is
        // 120 / 100 = 1.2, cut to 1, so the foot is the end (10,0).
        const double t = std::clamp(dot(point - a, d) / length2, 0.0, 1.0);
        const Point3 foot = a + d * t;
        const double dist = distance(foot, point);
        if (dist < bestDistance) {
            bestDistance = dist;
            // The normal points to the left of the direction in which the segment runs, so the
            // vertex order decides which side a positive offset lies on.
            best = Segment{foot, std::atan2(d.y, d.x), normalized(Point3{-d.y, d.x, 0.0})};
        }
    }
    return best;
}

// Texts at data points: the text given by "T," (or, for the dialog placements, the text the
// person types, the text editor holding the default). Below, above and on an element, the
// text follows the element's segment under the data point.
class PlaceTextTool : public Tool
{
public:
    PlaceTextTool(UstnHost& host, TextPlacement placement, bool dialog)
        : Tool(host)
        , m_placement(placement)
        , m_dialog(dialog)
    {
    }
    QString name() const override { return QStringLiteral("Umieść tekst"); }
    QString prompt() const override
    {
        return m_placement == TextPlacement::Free ? QStringLiteral("Wskaż położenie tekstu")
                                                  : QStringLiteral("Wskaż element dla tekstu");
    }
    void text(const QString& text) override { m_text = text; }
    // With the dialog, the text is asked for at each point, so keyed-in text is not wanted.
    bool takesKeyinText() const override { return !m_dialog; }
    bool reset() override { return false; }
    void dataPoint(Point3 point) override
    {
        QString text = m_text;
        if (m_dialog) {
            const auto typed = host().askText(QStringLiteral("Tekst:"), host().textEditor());
            // A cancelled prompt places nothing and shows no message, unlike an empty text.
            if (!typed) {
                return;
            }
            text = *typed;
        }
        if (text.isEmpty()) {
            host().showStatus(QStringLiteral("Nie podano tekstu"));
            return;
        }
        Point3 origin = point;
        std::optional<double> angle;
        if (m_placement != TextPlacement::Free) {
            // Each step may come up empty: nothing located, no drawing, no entity, no vertices, no
            // usable segment. All of them end in the one message below.
            const auto located = host().locate(point);
            const Drawing* d = located ? located->model->drawing() : nullptr;
            const Entity* e = d ? d->entity(located->handle) : nullptr;
            const auto vertices = e ? elementVertices(*e) : std::nullopt;
            const auto segment = vertices ? nearestSegment(*vertices, point) : std::nullopt;
            if (!segment) {
                host().showStatus(QStringLiteral("Nie znaleziono elementu pod wskazanym punktem"));
                return;
            }
            const double gap = host().settings().text.height;
            // Offsets along the normal in text heights: at height 2 the origin lies 1 above, 3
            // below, or 1 below for a text on the element. For letters rising from the origin,
            // this leaves half a height clear above or below, or runs the element through their
            // middle.
            const double side = m_placement == TextPlacement::Above   ? 0.5 * gap
                                : m_placement == TextPlacement::Below ? -1.5 * gap
                                                                      : -0.5 * gap;
            origin = segment->foot + segment->normal * side;
            angle = segment->angle;
        }
        QString lines = text;
        // The pair goes first: with lone carriage returns replaced first, each "\r\n" would turn
        // into two line breaks.
        lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        Entity e = lines.contains(QLatin1Char('\n')) ? Entity::mtext(QString(), origin, 1.0)
                                                     : Entity::text(lines, origin, 1.0);
        host().applyActiveSettings(e);
        if (e.kind() == EntityKind::MText) {
            setElementText(e, lines);
            // Position and angle are set after the active settings, so the placement has the last
            // word. Without an angle, as for a free text, the rotation is left as the settings
            // made it.
            e.data<MTextData>().position = origin;
            if (angle) {
                e.data<MTextData>().rotation = *angle;
            }
        } else {
            TextData& t = *e.textData();
            t.position = origin;
            t.alignmentPoint = origin;
            if (angle) {
                t.rotation = *angle;
            }
        }
        host().addElement(e);
    }

private:
    TextPlacement m_placement;
    bool m_dialog;
    QString m_text;
};

} // namespace

std::unique_ptr<Tool> makePlaceTextTool(UstnHost& host, TextPlacement placement, bool dialog)
{
    return std::make_unique<PlaceTextTool>(host, placement, dialog);
}

} // namespace cadhost::ustn
