#include "tools/slopes/footline.h"

#include "common/distances.h"
#include "common/intersections.h"
#include "common/segmentpoints.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kNowhere = std::numeric_limits<double>::infinity();

bool onSideOf(double offset, int side)
{
    return side == 0 || (side < 0 && offset <= 0) || (side > 0 && offset >= 0);
}

double boxDistanceSquared(const PlaneBox& box, PointXY p)
{
    const double dx = std::max({box.minX - p.x, 0.0, p.x - box.maxX});
    const double dy = std::max({box.minY - p.y, 0.0, p.y - box.maxY});
    return dx * dx + dy * dy;
}

// Whether segment a-b may meet the line through p and q: false only when both its ends lie
// clearly on one side of it.
bool mayMeetLine(const PointXYZ& a, const PointXYZ& b, PointXY p, PointXY q)
{
    const double dx = q.x - p.x, dy = q.y - p.y;
    const auto sideOf = [&](const PointXYZ& v) { return dx * (v.y - p.y) - dy * (v.x - p.x); };
    const double s1 = sideOf(a), s2 = sideOf(b);
    // Clearly: beyond the rounding of the products, relative to the sizes involved.
    const double margin = 1e-9 * (std::fabs(dx) + std::fabs(dy)) *
                          (1 + std::fabs(a.x - p.x) + std::fabs(a.y - p.y) + std::fabs(b.x - p.x) + std::fabs(b.y - p.y));
    return !((s1 > margin && s2 > margin) || (s1 < -margin && s2 < -margin));
}

// How far from `start` the line start + t (end - start), t in [low, high], comes to a box
// widened by `margin`; infinite when it misses the box.
double distanceAlongLineToBox(PointXY start, PointXY end, double low, double high, double margin, const PlaneBox& box)
{
    const double d[2] = {end.x - start.x, end.y - start.y};
    const double s[2] = {start.x, start.y};
    const double lo[2] = {box.minX - margin, box.minY - margin};
    const double hi[2] = {box.maxX + margin, box.maxY + margin};
    for (int axis = 0; axis < 2; ++axis) {
        if (d[axis] == 0) {
            if (s[axis] < lo[axis] || s[axis] > hi[axis])
                return kNowhere;
            continue;
        }
        const double t1 = (lo[axis] - s[axis]) / d[axis], t2 = (hi[axis] - s[axis]) / d[axis];
        low = std::max(low, std::min(t1, t2));
        high = std::min(high, std::max(t1, t2));
        if (!(low <= high))
            return kNowhere;
    }
    const double t = low > 0 ? low : high < 0 ? -high : 0.0;
    return t * std::hypot(d[0], d[1]);
}

} // namespace

FootLine::FootLine(std::vector<PointXYZ> points)
    : m_points(std::move(points))
{
    index();
}

void FootLine::reverse()
{
    std::reverse(m_points.begin(), m_points.end());
    index();
}

void FootLine::index()
{
    std::vector<PlaneBox> boxes;
    m_along.assign(m_points.size(), 0.0);
    for (std::size_t j = 0; j + 1 < m_points.size(); ++j) {
        const PointXYZ& a = m_points[j];
        const PointXYZ& b = m_points[j + 1];
        boxes.push_back({std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)});
        m_along[j + 1] = m_along[j] + Distance2D(a.xy(), b.xy());
    }
    m_segments = BoxTree(boxes);
}

PolylinePoint FootLine::nearestOnSide(PointXY p, int side, int hint) const
{
    return nearestBy(p, side, true, hint);
}

// NearestPointOnPolylineSide, the nearest vertex for side 0 found by the squared distance or by
// Distance2D, as its callers of old compared them. Its answer is the nearest perpendicular foot
// on a segment of the side asked, or a vertex strictly nearer (any vertex for side 0, else one of
// a segment of that side), the first of equally near ones; so one search of the segments nearest
// first serves both, and ends at the nearer of the two found so far.
PolylinePoint FootLine::nearestBy(PointXY p, int side, bool squaredVertex, int hint) const
{
    PolylinePoint result;
    const int segments = int(m_points.size()) - 1;
    if (segments < 1)
        return result;
    const auto vertex = [this](std::size_t i) { return m_points[i].xy(); };
    // The vertex is compared as its caller compares: by the squared distance for side 0 when asked.
    const auto vertexKey = [&](std::size_t i) {
        const double dx = m_points[i].x - p.x, dy = m_points[i].y - p.y;
        return side == 0 && squaredVertex ? dx * dx + dy * dy : Distance2D(vertex(i), p);
    };
    int best = -1;        // the segment of the nearest foot (1-based)
    double bestOffset = kNowhere;
    int bestVertex = -1;  // 0-based
    double bestVertexKey = kNowhere, bestVertexDistance = kNowhere;
    double limit = kNowhere;
    const auto lower = [&] {
        const double reach = std::min(bestOffset, bestVertexDistance);
        // A box is no nearer than what lies in it; the hair of slack keeps a tie from being
        // passed by.
        limit = reach * reach * (1 + 1e-12);
    };
    const auto visit = [&](std::size_t j) {
        const LineFoot foot = PerpendicularFoot(p, vertex(j), vertex(j + 1));
        if (!onSideOf(foot.offset, side))
            return;
        if (foot.along >= 0 && foot.along <= Distance2D(vertex(j), vertex(j + 1))) {
            const double offset = std::fabs(foot.offset);
            const int k = int(j) + 1;
            if (offset < bestOffset || (offset == bestOffset && k < best)) {
                bestOffset = offset;
                best = k;
            }
        }
        for (const std::size_t i : {j, j + 1}) {
            const double key = vertexKey(i);
            if (key < bestVertexKey || (key == bestVertexKey && int(i) < bestVertex)) {
                bestVertexKey = key;
                bestVertex = int(i);
                bestVertexDistance = Distance2D(vertex(i), p);
            }
        }
        lower();
    };
    // The hint's answer bounds the search from its start.
    if (hint >= 1 && hint <= segments)
        visit(std::size_t(hint - 1));
    m_segments.search([p](const PlaneBox& box) { return boxDistanceSquared(box, p); }, limit, visit);
    if (best > 0) {
        const PointXY a = vertex(std::size_t(best - 1)), b = vertex(std::size_t(best));
        result = {best, PointAlongSegment(a, b, PerpendicularFoot(p, a, b).along)};
    }
    if (bestVertex >= 0 && Distance2D(vertex(std::size_t(bestVertex)), p) < bestOffset)
        result = {std::min(bestVertex + 1, segments), vertex(std::size_t(bestVertex))};
    return result;
}

int FootLine::nearestVertex(PointXY p, int hint) const
{
    return nearestVertexBy(p, true, hint);
}

// The first of the nearest vertices (1-based), by the squared distance or by Distance2D; -1 for
// no vertex.
int FootLine::nearestVertexBy(PointXY p, bool squared, int hint) const
{
    const auto distance = [&](std::size_t i) {
        const double dx = m_points[i].x - p.x, dy = m_points[i].y - p.y;
        return squared ? dx * dx + dy * dy : Distance2D(m_points[i].xy(), p);
    };
    if (m_points.size() == 1)
        return 1;
    int best = -1;
    double bestDistance = kNowhere, limit = kNowhere;
    const auto visit = [&](std::size_t j) {
        for (const std::size_t i : {j, j + 1}) {
            const double d = distance(i);
            if (d < bestDistance || (d == bestDistance && int(i) + 1 < best)) {
                bestDistance = d;
                best = int(i) + 1;
                // A box is no nearer than its vertices; the hair of slack keeps a tie of
                // Distance2D from being passed by.
                limit = squared ? d : d * d * (1 + 1e-12);
            }
        }
    };
    if (hint >= 1 && std::size_t(hint) < m_points.size())
        visit(std::size_t(hint - 1));
    m_segments.search([p](const PlaneBox& box) { return boxDistanceSquared(box, p); }, limit, visit);
    return best;
}

bool FootLine::runsAlong(PolylineView line) const
{
    // As PolylinesSameDirection: the position along this line of each vertex's nearest point
    // (NearestPointOnPolyline) moves forward more often than back.
    constexpr double sameSpot = 1e-5;
    int count = 0;
    bool havePrevious = false;
    double previous = 0.0;
    int hint = -1;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const PolylinePoint hit = nearestBy(line[i], 0, false, hint);
        if (hit.number < 0)
            continue;
        hint = hit.number;
        const std::size_t from = std::size_t(hit.number - 1);
        const double position = m_along[from] + Distance2D(m_points[from].xy(), hit.point);
        if (havePrevious) {
            const double step = position - previous;
            if (step > sameSpot)
                ++count;
            else if (step < -sameSpot)
                --count;
        }
        previous = position;
        havePrevious = true;
    }
    return count > 0;
}

std::optional<FootLine::CrossingPoint> FootLine::nearestCrossing(PointXY start, PointXY end, Crossing kind,
                                                                 double reach) const
{
    const double length = Distance2D(start, end);
    if (!(length > 0) || !(reach > 0))
        return std::nullopt;
    // The line's parameter along start-end, and a margin for the rounding of the crossings
    // computed, so that the tree never passes by a box that holds one.
    const double low = kind == Crossing::Ahead ? 0.0 : -reach / length;
    const double high = kind == Crossing::Behind ? 0.0 : 1.0;
    const double margin = 1e-8 * (reach + length + std::fabs(start.x) + std::fabs(start.y)) + 1e-9;
    const double slack = margin / length;
    std::optional<CrossingPoint> best;
    double nearest = reach;
    double limit = reach + margin;
    m_segments.search(
        [&](const PlaneBox& box) {
            return distanceAlongLineToBox(start, end, low - slack, high + slack, margin, box) - margin;
        },
        limit,
        [&](std::size_t j) {
            const PointXYZ& a = m_points[j];
            const PointXYZ& b = m_points[j + 1];
            if (!mayMeetLine(a, b, start, end))
                return;
            const SegmentCrossing crossing = SegmentIntersection(start, end, a.xy(), b.xy());
            const bool ahead = crossing.code == CrossingOnBoth;
            const bool behind = crossing.code == CrossingOnSecond;
            const bool accepted = kind == Crossing::Ahead ? ahead : kind == Crossing::Behind ? behind : ahead || behind;
            if (!accepted)
                return;
            const PointXY point = crossing.point.xy();
            const double d = Distance2D(start, point);
            const int segment = int(j) + 1;
            if (d < reach && (!best || d < nearest || (d == nearest && segment < best->segment))) {
                nearest = d;
                best = CrossingPoint{segment, point};
                limit = d + margin;
            }
        });
    return best;
}
