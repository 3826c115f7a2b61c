#include "tools/slopes/footline.h"

#include "common/distances.h"
#include "common/segmentpoints.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

bool matchesSide(double offset, int side)
{
    return side == 0 || (side < 0 && offset <= 0) || (side > 0 && offset >= 0);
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
    m_boxes.clear();
    for (std::size_t j = 0; j + 1 < m_points.size(); ++j) {
        const PointXYZ& a = m_points[j];
        const PointXYZ& b = m_points[j + 1];
        m_boxes.push_back({std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                           std::max(a.y, b.y)});
    }
}

double FootLine::boxDistanceSquared(std::size_t j, PointXY p) const
{
    const Box& box = m_boxes[j];
    const double dx = std::max({box.minX - p.x, 0.0, p.x - box.maxX});
    const double dy = std::max({box.minY - p.y, 0.0, p.y - box.maxY});
    return dx * dx + dy * dy;
}

PolylinePoint FootLine::nearestOnSide(PointXY p, int side, int hint) const
{
    PolylinePoint result;
    const int segments = int(m_points.size()) - 1;
    if (segments < 1)
        return result;
    const auto footOn = [&](int k) { return PerpendicularFoot(p, m_points[std::size_t(k - 1)].xy(), m_points[std::size_t(k)].xy()); };
    const auto fits = [&](int k, const LineFoot& foot) {
        return foot.along >= 0 &&
               foot.along <= Distance2D(m_points[std::size_t(k - 1)].xy(), m_points[std::size_t(k)].xy()) &&
               matchesSide(foot.offset, side);
    };
    // The nearest segment, first of equally near ones; a fitting hint bounds the search.
    double bound = std::numeric_limits<double>::infinity();
    if (hint >= 1 && hint <= segments) {
        const LineFoot foot = footOn(hint);
        if (fits(hint, foot))
            bound = std::fabs(foot.offset);
    }
    int best = -1;
    double bestOffset = std::numeric_limits<double>::infinity();
    for (int k = 1; k <= segments; ++k) {
        const double reach = std::min(bound, bestOffset);
        if (boxDistanceSquared(std::size_t(k - 1), p) > reach * reach)
            continue;
        const LineFoot foot = footOn(k);
        if (fits(k, foot) && std::fabs(foot.offset) < bestOffset) {
            bestOffset = std::fabs(foot.offset);
            best = k;
        }
    }
    double bestDistance = std::numeric_limits<double>::infinity();
    if (best > 0) {
        const PointXY a = m_points[std::size_t(best - 1)].xy(), b = m_points[std::size_t(best)].xy();
        result = {best, PointAlongSegment(a, b, PerpendicularFoot(p, a, b).along)};
        bestDistance = bestOffset;
    }
    const auto tryVertex = [&](int index) {
        const double d = Distance2D(m_points[std::size_t(index)].xy(), p);
        if (d < bestDistance) {
            bestDistance = d;
            result = {std::min(index + 1, segments), m_points[std::size_t(index)].xy()};
        }
    };
    if (side == 0) {
        tryVertex(nearestVertex(p) - 1);
        return result;
    }
    for (int s = 1; s <= segments; ++s) {
        if (boxDistanceSquared(std::size_t(s - 1), p) >= bestDistance * bestDistance)
            continue;
        if (!matchesSide(footOn(s).offset, side))
            continue;
        tryVertex(s - 1);
        tryVertex(s);
    }
    return result;
}

int FootLine::nearestVertex(PointXY p) const
{
    int best = -1;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < m_points.size(); ++i) {
        const double dx = m_points[i].x - p.x, dy = m_points[i].y - p.y;
        const double d = dx * dx + dy * dy;
        if (d < bestDistance) {
            bestDistance = d;
            best = int(i) + 1;
        }
    }
    return best;
}

bool FootLine::mayMeetLine(std::size_t j, PointXY a, PointXY b) const
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const auto sideOf = [&](const PointXYZ& q) { return dx * (q.y - a.y) - dy * (q.x - a.x); };
    const double s1 = sideOf(m_points[j]), s2 = sideOf(m_points[j + 1]);
    // Clearly: beyond the rounding of the products, relative to the sizes involved.
    const double margin = 1e-9 * (std::fabs(dx) + std::fabs(dy)) *
                          (1 + std::fabs(m_points[j].x - a.x) + std::fabs(m_points[j].y - a.y) +
                           std::fabs(m_points[j + 1].x - a.x) + std::fabs(m_points[j + 1].y - a.y));
    return !((s1 > margin && s2 > margin) || (s1 < -margin && s2 < -margin));
}
