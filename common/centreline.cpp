/*
 * Finds the line midway between two polylines by joining them with rungs and taking each rung's
 * midpoint. partnerOf offers a rung for a vertex of either line, and crossings of the two lines
 * add rungs of no length. The list then passes through two filters that only clear kept, and the
 * survivors are sorted by their place on a, then on b. Distances and crossings are measured in
 * plan; heights are carried along and averaged.
 */
#include "common/centreline.h"

#include "common/distances.h"
#include "common/intersections.h"
#include "common/polylines.h"
#include "common/segmentpoints.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

constexpr double pairing = 0.01; // rungs shorter than this, or ends this close, pair at once
constexpr double trimmed = 1e-5; // rungs are shortened by this before they are crossed
constexpr double sameSpot = 1e-5;

// A rung joins a point of a to a point of b.
struct Rung
{
    PointXYZ a;
    PointXYZ b;
    double length = 0.0;
    bool kept = true;
};

// hit.number counts segments from 1, so segment 3 runs from line[2] to line[3]. A negative number
// means no hit and must be ruled out before the call.
PointXYZ withHeight(std::span<const PointXYZ> line, const PolylinePoint& hit)
{
    const PointXYZ& s = line[hit.number - 1];
    const PointXYZ& e = line[hit.number];
    return {hit.point.x, hit.point.y, InterpolateOnSegment(s.xy(), s.z, e.xy(), e.z, hit.point)};
}

// Running plan length at each vertex: segments of 3 and 4 give 0, 3, 7.
std::vector<double> vertexPositions(std::span<const PointXYZ> line)
{
    std::vector<double> positions(line.size(), 0.0);
    for (std::size_t i = 1; i < line.size(); ++i)
        positions[i] = positions[i - 1] + Distance2D(line[i - 1].xy(), line[i].xy());
    return positions;
}

// The partner on `other` of vertex i of `own`, when the rung between them is sound: it must not
// reach through its own line, nor past another part of its own line lying along it.
std::optional<PointXYZ> partnerOf(std::span<const PointXYZ> own,
                                  const std::vector<double>& ownPositions, std::size_t i,
                                  std::span<const PointXYZ> other)
{
    const PointXY v = own[i].xy();
    const PolylinePoint hit = NearestPointOnPolyline(other, v);
    if (hit.number < 0)
        return std::nullopt;
    PointXYZ partner = withHeight(other, hit);
    const int nearestVertex = NearestVertex(other, v);
    const PointXYZ& vertex = other[std::size_t(nearestVertex - 1)];
    // The nearest vertex wins over a point inside a segment unless that point is at least 30%
    // closer. With the vertex 10 away, a point at 8 gives way (7 < 8) and a point at 6 stays.
    if (0.7 * Distance2D(v, vertex.xy()) < Distance2D(v, partner.xy()))
        partner = vertex;

    const double length = Distance2D(v, partner.xy());
    if (length < pairing)
        return partner;
    // The test starts 0.01 out from v, because the rung touches its own line at v itself.
    if (SegmentCrossesPolyline(own, PointAlongSegment(v, partner.xy(), pairing), partner.xy()))
        return std::nullopt;
    for (std::size_t w = 0; w < own.size(); ++w) {
        // Skips vertex i itself and vertices practically on top of it along the line.
        if (std::fabs(ownPositions[w] - ownPositions[i]) <= pairing)
            continue;
        const PointXY p = own[w].xy();
        // Rejects the rung when another own vertex is nearer the partner and lies beside the rung:
        // for a length of 10, nearer than 9.99 and at most 2 off its line.
        if (Distance2D(p, partner.xy()) < length - pairing &&
            std::fabs(PerpendicularFoot(p, v, partner.xy()).offset) <= 0.2 * length)
            return std::nullopt;
    }
    return partner;
}

bool rungsCross(const Rung& r, const Rung& s)
{
    // Trimming both ends of so short a rung would turn it round, so it counts as crossing nothing.
    // Rungs made where the lines cross have length zero and are never dropped here.
    if (r.length < 2 * trimmed || s.length < 2 * trimmed)
        return false;
    // Without the trim, rungs that fan out from one shared point would count as crossing there.
    const auto shortened = [](const Rung& q) {
        return std::pair{PointAlongSegment(q.a.xy(), q.b.xy(), trimmed),
                         PointAlongSegment(q.b.xy(), q.a.xy(), trimmed)};
    };
    const auto [r1, r2] = shortened(r);
    const auto [s1, s2] = shortened(s);
    return SegmentIntersection(r1, r2, s1, s2).code == CrossingOnBoth;
}

} // namespace

std::vector<PointXYZ> CentreLineBetweenPolylines(std::span<const PointXYZ> a,
                                                 std::span<const PointXYZ> bIn)
{
    std::vector<PointXYZ> b(bIn.begin(), bIn.end());
    if (!PolylinesSameDirection(a, b))
        std::reverse(b.begin(), b.end());
    // Measured after the reversal, so that positionsB[i] belongs to b[i].
    const std::vector<double> positionsA = vertexPositions(a);
    const std::vector<double> positionsB = vertexPositions(b);

    std::vector<Rung> rungs;
    const auto addRung = [&rungs](PointXYZ pa, PointXYZ pb) {
        rungs.push_back({pa, pb, Distance2D(pa.xy(), pb.xy())});
    };
    for (std::size_t i = 0; i < a.size(); ++i)
        if (const auto partner = partnerOf(a, positionsA, i, b))
            addRung(a[i], *partner);
    for (std::size_t i = 0; i < b.size(); ++i)
        if (const auto partner = partnerOf(b, positionsB, i, a))
            addRung(*partner, b[i]);
    // Where the edges cross, the centre line passes through the crossing.
    for (std::size_t i = 1; i < a.size(); ++i)
        for (std::size_t j = 1; j < b.size(); ++j) {
            const SegmentCrossing c =
                SegmentIntersection(a[i - 1].xy(), a[i].xy(), b[j - 1].xy(), b[j].xy());
            if (c.code != CrossingOnBoth)
                continue;
            const PointXY p = c.point.xy();
            addRung(
                {p.x, p.y, InterpolateOnSegment(a[i - 1].xy(), a[i - 1].z, a[i].xy(), a[i].z, p)},
                {p.x, p.y, InterpolateOnSegment(b[j - 1].xy(), b[j - 1].z, b[j].xy(), b[j].z, p)});
        }

    // The same pair found from both lines is kept once.
    for (std::size_t i = 0; i < rungs.size(); ++i)
        for (std::size_t j = 0; j < i && rungs[i].kept; ++j)
            if (rungs[j].kept && Distance2D(rungs[i].a.xy(), rungs[j].a.xy()) <= pairing &&
                Distance2D(rungs[i].b.xy(), rungs[j].b.xy()) <= pairing)
                rungs[i].kept = false;

    // Of two crossing rungs the longer goes, until none cross.
    for (bool changed = true; changed;) {
        // Another pass follows only when a rung was dropped, so the loop ends. Of equal lengths
        // the later rung goes.
        changed = false;
        for (std::size_t i = 0; i < rungs.size(); ++i)
            for (std::size_t j = i + 1; j < rungs.size() && rungs[i].kept; ++j) {
                if (!rungs[j].kept || !rungsCross(rungs[i], rungs[j]))
                    continue;
                (rungs[i].length > rungs[j].length ? rungs[i] : rungs[j]).kept = false;
                changed = true;
            }
    }

    struct Ordered
    {
        double alongA;
        double alongB;
        // Points into rungs, which must not grow from here on.
        const Rung* rung;
    };
    std::vector<Ordered> order;
    for (const Rung& r : rungs)
        if (r.kept)
            order.push_back(
                {DistanceAlongPolyline(a, r.a.xy()), DistanceAlongPolyline(b, r.b.xy()), &r});
    std::stable_sort(order.begin(), order.end(),
                     [](const Ordered& x, const Ordered& y) { return x.alongA < y.alongA; });
    // Rungs at one place on a are ordered by their place on b.
    for (std::size_t first = 0; first < order.size();) {
        std::size_t last = first + 1;
        // Each rung is compared with the one before it, so a group may span more than sameSpot: 5,
        // 5.000008 and 5.000016 form one group.
        while (last < order.size() && order[last].alongA - order[last - 1].alongA <= sameSpot)
            ++last;
        std::stable_sort(order.begin() + std::ptrdiff_t(first),
                         order.begin() + std::ptrdiff_t(last),
                         [](const Ordered& x, const Ordered& y) { return x.alongB < y.alongB; });
        first = last;
    }

    std::vector<PointXYZ> centre;
    centre.reserve(order.size());
    for (const Ordered& o : order) {
        const Rung& r = *o.rung;
        centre.push_back({(r.a.x + r.b.x) / 2, (r.a.y + r.b.y) / 2, (r.a.z + r.b.z) / 2});
    }
    return centre;
}
