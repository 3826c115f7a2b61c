#include "tools/slopes/slopestrokes.h"

#include "common/distances.h"
#include "common/intersections.h"
#include "common/polylines.h"
#include "common/segmentpoints.h"
#include "tools/slopes/footline.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <set>

namespace {

// Lengths below this count as nothing along a segment.
constexpr double sameSpot = 0.01;

// Where the foot line lies, seen along the top line.
enum class FootSide { Left, Undecided, Right };

struct Candidate
{
    SlopeStroke stroke;
    std::optional<PointXYZ> alternative; // the end straight across from the start
};

double planDistance(const PointXYZ& a, const PointXYZ& b)
{
    return Distance2D(a.xy(), b.xy());
}

// The direction of a vector, none for a vector of no length.
std::optional<PointXY> unit(PointXY d)
{
    const double length = std::hypot(d.x, d.y);
    if (length < 1e-12)
        return std::nullopt;
    return PointXY{d.x / length, d.y / length};
}

// The unit normal to the right of a direction.
std::optional<PointXY> rightNormal(PointXY d)
{
    return unit({d.y, -d.x});
}

PointXY minus(PointXY a, PointXY b)
{
    return {a.x - b.x, a.y - b.y};
}

PointXYZ onFoot(std::span<const PointXYZ> foot, int segment, PointXY p)
{
    const PointXYZ& a = foot[std::size_t(segment - 1)];
    const PointXYZ& b = foot[std::size_t(segment)];
    const double z = InterpolateOnSegment(a.xy(), a.z, b.xy(), b.z, p);
    return {p.x, p.y, std::isfinite(z) ? z : a.z};
}

class StrokeBuilder
{
public:
    StrokeBuilder(std::span<const PointXYZ> top, std::vector<PointXYZ> foot)
        : m_top(top)
        , m_foot(std::move(foot))
        , m_reach(100 * PolylineLength(top))
    {
        m_side = footSide();
        if (m_side != FootSide::Undecided && !m_foot.runsAlong(m_top))
            m_foot.reverse();
        // The side of the foot line on which the top line lies.
        m_filter = m_side == FootSide::Right ? 1 : m_side == FootSide::Left ? -1 : 0;
    }

    // False when the slope needs more strokes than the limit.
    bool place(double spacing, int kind);
    std::vector<Candidate>& candidates() { return m_candidates; }
    const FootLine& foot() const { return m_foot; }

private:
    FootSide footSide() const;
    double automaticStep(const PointXYZ& p, const PointXYZ& q, double carry, int kind) const;
    void stroke(std::size_t k, double t, bool atVertex);
    std::optional<PointXYZ> crossingAcross(PointXY start, PointXY normal) const;

    std::span<const PointXYZ> m_top;
    FootLine m_foot;
    double m_reach;
    FootSide m_side = FootSide::Undecided;
    int m_filter = 0;
    std::vector<Candidate> m_candidates;
    mutable int m_hint = -1; // the foot segment found last
};

// Nine rays to the right of the top line vote by where they meet the foot line first: ahead
// (the foot lies to the right) or behind their start (to the left).
FootSide StrokeBuilder::footSide() const
{
    const double length = PolylineLength(m_top);
    int votes = 0;
    for (int i = 1; i <= 9; ++i) {
        const PolylinePointAt at = PointAtDistanceAlong(m_top, i * length / 10);
        if (at.segment < 0)
            continue;
        const std::size_t k = std::size_t(at.segment);
        const std::optional<PointXY> normal = rightNormal(minus(m_top[k + 1].xy(), m_top[k].xy()));
        if (!normal)
            continue;
        const PointXY start = at.point.xy();
        const PointXY end{start.x + m_reach * normal->x, start.y + m_reach * normal->y};
        double nearest = std::numeric_limits<double>::infinity();
        int vote = 0;
        const std::vector<PointXYZ>& foot = m_foot.points();
        for (std::size_t j = 0; j + 1 < foot.size(); ++j) {
            const SegmentCrossing crossing =
                SegmentIntersection(start, end, foot[j].xy(), foot[j + 1].xy());
            if (crossing.code != CrossingOnBoth && crossing.code != CrossingOnSecond)
                continue;
            const double d = Distance2D(start, crossing.point.xy());
            if (d < nearest) {
                nearest = d;
                vote = crossing.code == CrossingOnBoth ? 1 : -1;
            }
        }
        votes += vote;
    }
    const int side = votes / 3;
    return side < 0 ? FootSide::Left : side > 0 ? FootSide::Right : FootSide::Undecided;
}

double StrokeBuilder::automaticStep(const PointXYZ& p, const PointXYZ& q, double carry,
                                    int kind) const
{
    const double length = planDistance(p, q);
    double sum = 0.0;
    int found = 0;
    for (int i = 0; i < 10 && i * length / 10 < length - sameSpot; ++i) {
        const PointXY sample = PointAlongSegment(p.xy(), q.xy(), i * length / 10);
        const PolylinePoint nearest = m_foot.nearestOnSide(sample, m_filter, m_hint);
        if (nearest.number > 0) {
            m_hint = nearest.number;
            sum += Distance2D(sample, nearest.point);
            ++found;
        }
    }
    const double factor = kind == 1 ? 0.85 : kind == 2 ? 0.65 : kind == 3 || kind == 4 ? 0.3 : 1.0;
    double step = found > 0 ? factor * sum / found : 0.0;
    if (step < sameSpot)
        step = 5.0;
    // An even number of intervals fills the segment, so long and short strokes pair up.
    if ((length - carry) / 2 > step) {
        long long n = (long long)((length - carry) / step);
        if (n % 2 != 0)
            ++n;
        step = (length - carry) / double(n);
    }
    return step;
}

bool StrokeBuilder::place(double spacing, int kind)
{
    const double fixed = spacing > 0 ? std::max(spacing, MinimumSlopeSpacing) : 0.0;
    if (fixed > 0 && PolylineLength(m_top) / fixed > double(SlopeStrokeLimit))
        return false;
    double carry = 0.0;
    for (std::size_t k = 0; k + 1 < m_top.size(); ++k) {
        const PointXYZ& p = m_top[k];
        const PointXYZ& q = m_top[k + 1];
        const double length = planDistance(p, q);
        const double step = fixed > 0 ? fixed : automaticStep(p, q, carry, kind);
        double t = carry;
        for (; t < length - sameSpot; t += step) {
            stroke(k, t, k > 0 && carry == 0.0 && t == 0.0);
            if (m_candidates.size() > SlopeStrokeLimit)
                return false;
        }
        carry = t - length;
        if (std::fabs(carry) < sameSpot)
            carry = 0.0;
    }
    return true;
}

// The nearest crossing, closer than the reach, of the ray from start with the foot line, on
// the side the foot line lies.
std::optional<PointXYZ> StrokeBuilder::crossingAcross(PointXY start, PointXY normal) const
{
    const PointXY end{start.x + m_reach * normal.x, start.y + m_reach * normal.y};
    const FootLine::Crossing kind = m_side == FootSide::Right  ? FootLine::Crossing::Ahead
                                    : m_side == FootSide::Left ? FootLine::Crossing::Behind
                                                               : FootLine::Crossing::Either;
    const std::optional<FootLine::CrossingPoint> crossing = m_foot.nearestCrossing(start, end, kind, m_reach);
    if (!crossing)
        return std::nullopt;
    return onFoot(m_foot.points(), crossing->segment, crossing->point);
}

void StrokeBuilder::stroke(std::size_t k, double t, bool atVertex)
{
    const PointXYZ& p = m_top[k];
    const PointXYZ& q = m_top[k + 1];
    const double length = planDistance(p, q);
    const PointXY a = PointAlongSegment(p.xy(), q.xy(), t);
    const PointXYZ start{a.x, a.y, length > 0 ? p.z + t * (q.z - p.z) / length : p.z};
    const PolylinePoint nearest = m_foot.nearestOnSide(a, m_filter, m_hint);
    if (nearest.number < 0)
        return;
    m_hint = nearest.number;
    const PointXYZ end = onFoot(m_foot.points(), nearest.number, nearest.point);
    // Across the segment, or at a vertex of the top line along the bisector of its right side.
    std::optional<PointXY> normal = rightNormal(minus(q.xy(), p.xy()));
    if (atVertex) {
        const std::optional<PointXY> before = rightNormal(minus(p.xy(), m_top[k - 1].xy()));
        if (before && normal) {
            if (const std::optional<PointXY> bisector =
                    unit({before->x + normal->x, before->y + normal->y}))
                normal = bisector;
        }
    }
    const std::optional<PointXYZ> alternative =
        normal ? crossingAcross(a, *normal) : std::optional<PointXYZ>();
    if (Distance3D(start, end) > 0.005)
        m_candidates.push_back({{start, end}, alternative});
}

bool sameEnd(PointXY a, PointXY b)
{
    return Distance2D(a, b) < 1e-6;
}

// Two strokes cross when they meet at a point inside either; meeting at an end both share is
// no crossing.
bool crosses(const PointXYZ& a1, const PointXYZ& a2, const SlopeStroke& other)
{
    const SegmentCrossing crossing =
        SegmentIntersection(a1.xy(), a2.xy(), other.start.xy(), other.end.xy());
    if (crossing.code != CrossingOnBoth)
        return false;
    const PointXY at = crossing.point.xy();
    const bool endOfFirst = sameEnd(at, a1.xy()) || sameEnd(at, a2.xy());
    const bool endOfOther = sameEnd(at, other.start.xy()) || sameEnd(at, other.end.xy());
    return !(endOfFirst && endOfOther);
}

// A stroke takes its end straight across when that crosses none of its neighbours; once one
// has moved, its neighbours are tried again, in the order of the top line.
void takeAlternativeEnds(std::vector<Candidate>& candidates)
{
    constexpr std::size_t neighbours = 2;
    std::set<std::size_t> pending;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        if (candidates[i].alternative)
            pending.insert(i);
    }
    while (!pending.empty()) {
        const std::size_t i = *pending.begin();
        pending.erase(pending.begin());
        Candidate& candidate = candidates[i];
        const std::size_t first = i >= neighbours ? i - neighbours : 0;
        const std::size_t last = std::min(candidates.size() - 1, i + neighbours);
        bool blocked = false;
        for (std::size_t j = first; j <= last && !blocked; ++j)
            blocked = j != i && crosses(candidate.stroke.start, *candidate.alternative,
                                        candidates[j].stroke);
        if (blocked)
            continue;
        candidate.stroke.end = *candidate.alternative;
        candidate.alternative.reset();
        for (std::size_t j = first; j <= last; ++j) {
            if (candidates[j].alternative)
                pending.insert(j);
        }
    }
}

// A stroke ending close to a sharp corner of the foot line, or to one of its ends, ends there.
void snapToFootCorners(std::vector<Candidate>& candidates, const FootLine& line)
{
    const std::vector<PointXYZ>& foot = line.points();
    const auto sharp = [&foot](std::size_t v) {
        if (v == 0 || v + 1 == foot.size())
            return true;
        const PointXY a = minus(foot[v - 1].xy(), foot[v].xy());
        const PointXY b = minus(foot[v + 1].xy(), foot[v].xy());
        const double la = std::hypot(a.x, a.y), lb = std::hypot(b.x, b.y);
        if (la < 1e-12 || lb < 1e-12)
            return false;
        const double angle = std::acos(std::clamp((a.x * b.x + a.y * b.y) / (la * lb), -1.0, 1.0));
        return std::fabs(angle - std::numbers::pi) > std::numbers::pi / 12;
    };
    int hint = -1; // strokes follow the line: the segment at the last one's vertex
    for (Candidate& candidate : candidates) {
        SlopeStroke& stroke = candidate.stroke;
        const int nearest = line.nearestVertex(stroke.end.xy(), hint);
        if (nearest < 1)
            continue;
        hint = std::min(nearest, int(foot.size()) - 1);
        const PointXYZ& vertex = foot[std::size_t(nearest - 1)];
        const double gap = planDistance(stroke.end, vertex);
        if (gap > 0 && planDistance(stroke.start, stroke.end) / 10 > gap && sharp(std::size_t(nearest - 1)))
            stroke.end = vertex;
    }
}

} // namespace

SlopeHachure ComputeSlopeStrokes(std::span<const PointXYZ> top, std::span<const PointXYZ> foot,
                                 double spacing, int kind)
{
    SlopeHachure hachure;
    if (top.size() < 2 || foot.size() < 2)
        return hachure;
    StrokeBuilder builder(top, std::vector<PointXYZ>(foot.begin(), foot.end()));
    if (!builder.place(spacing, kind)) {
        hachure.tooMany = true;
        return hachure;
    }
    std::vector<Candidate>& candidates = builder.candidates();
    takeAlternativeEnds(candidates);
    snapToFootCorners(candidates, builder.foot());
    hachure.strokes.reserve(candidates.size());
    for (const Candidate& candidate : candidates)
        hachure.strokes.push_back(candidate.stroke);
    ApplySlopePattern(hachure.strokes, kind);
    return hachure;
}
