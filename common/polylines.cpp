/*
 * Measures points against open polylines: nearest vertex, segment or point, distance along the
 * line, and the relative direction and side of two lines. Segments are numbered from 1, segment k
 * running from line[k - 1] to line[k], and a negative number means none was found. The
 * nearest-point search combines perpendicular feet with vertices, and the direction test turns its
 * results into positions along the other line. The side test first aligns the directions, then
 * lets the vertices vote.
 */
#include "common/polylines.h"

#include "common/distances.h"
#include "common/segmentpoints.h"

#include <cmath>
#include <limits>

namespace {

constexpr double onLine = 1e-5;
constexpr double polylineSameSpot = 1e-5;

// Side 0 accepts every offset, and an offset of exactly 0 belongs to both sides.
bool matchesSide(double offset, int side)
{
    return side == 0 || (side < 0 && offset <= 0) || (side > 0 && offset >= 0);
}

bool isRemoved(PointXY p)
{
    return std::fabs(p.x) >= RemovedCoordinate || std::fabs(p.y) >= RemovedCoordinate;
}

// The nearest point together with its distance along the polyline.
struct NearestAlong
{
    PolylinePoint hit;
    double position = 0.0;
};

NearestAlong nearestWithPosition(PolylineView line, PointXY p)
{
    NearestAlong result{NearestPointOnPolyline(line, p), 0.0};
    if (result.hit.number < 0)
        return result;
    // Adds the full segments before the hit, then the part of its own segment. A hit on segment 3
    // sums segments 1 and 2 first.
    for (int k = 1; k < result.hit.number; ++k)
        result.position += Distance2D(line[k - 1], line[k]);
    result.position += Distance2D(line[result.hit.number - 1], result.hit.point);
    return result;
}

int sideVote(double offset)
{
    return offset < 0 ? 1 : offset > 0 ? -1 : 0;
}

// Reverses the caller's b in place when it doesn't run the same way as a, because the sign of an
// offset depends on the segment's direction. A tied direction vote also reverses it. Returns true
// when negative offsets outnumber positive ones; a tie gives false.
template <class Point>
bool polylineSide(PolylineView a, std::vector<Point>& b)
{
    if (!PolylinesSameDirection(a, b))
        std::reverse(b.begin(), b.end());
    const PolylineView line(b);
    int count = 0;
    std::size_t withoutSegment = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const int k = NearestSegment(line, a[i]);
        if (k < 0) {
            ++withoutSegment;
            continue;
        }
        count += sideVote(PerpendicularFoot(a[i], line[k - 1], line[k]).offset);
    }
    // Vertices beyond the ends or in the outer angle of a bend have no perpendicular onto b;
    // when they are the majority the nearest points of b decide instead.
    if (withoutSegment * 2 > a.size()) {
        count = 0;
        for (std::size_t i = 0; i < a.size(); ++i) {
            const int k = NearestPointOnPolyline(line, a[i]).number;
            if (k > 0)
                count += sideVote(PerpendicularFoot(a[i], line[k - 1], line[k]).offset);
        }
    }
    return count > 0;
}

} // namespace

// Returns the vertex number counted from 1, or -1 for an empty line; on equal distances the first
// vertex wins.
int NearestVertex(PolylineView line, PointXY p)
{
    int best = -1;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < line.size(); ++i) {
        const double d = Distance2D(line[i], p);
        if (d < bestDistance) {
            bestDistance = d;
            best = int(i) + 1;
        }
    }
    return best;
}

int NearestSegmentSide(PolylineView line, PointXY p, int side)
{
    int best = -1;
    double bestOffset = std::numeric_limits<double>::infinity();
    for (std::size_t k = 1; k < line.size(); ++k) {
        const LineFoot foot = PerpendicularFoot(p, line[k - 1], line[k]);
        // Only segments whose perpendicular foot falls between their ends qualify, so a point past
        // both ends or in the outer angle of a bend can yield -1.
        if (foot.along < 0 || foot.along > Distance2D(line[k - 1], line[k]))
            continue;
        if (!matchesSide(foot.offset, side))
            continue;
        if (std::fabs(foot.offset) < bestOffset) {
            bestOffset = std::fabs(foot.offset);
            best = int(k);
        }
    }
    return best;
}

int NearestSegment(PolylineView line, PointXY p)
{
    return NearestSegmentSide(line, p, 0);
}

PolylinePoint NearestPointOnPolylineSide(PolylineView line, PointXY p, int side)
{
    PolylinePoint result;
    const int segments = int(line.size()) - 1;
    if (segments < 1)
        return result;
    double bestDistance = std::numeric_limits<double>::infinity();
    const int k = NearestSegmentSide(line, p, side);
    if (k > 0) {
        const LineFoot foot = PerpendicularFoot(p, line[k - 1], line[k]);
        result = {k, PointAlongSegment(line[k - 1], line[k], foot.along)};
        bestDistance = std::fabs(foot.offset);
    }
    // A vertex is reported with the segment that starts at it, except the last, which has only the
    // segment before it: with 3 segments, index 1 gives 2 and index 3 gives 3. The strict
    // comparison keeps a perpendicular foot that is equally near.
    const auto tryVertex = [&](int index) {
        const double d = Distance2D(line[index], p);
        if (d < bestDistance) {
            bestDistance = d;
            result = {std::min(index + 1, segments), line[index]};
        }
    };
    if (side == 0) {
        const int v = NearestVertex(line, p);
        tryVertex(v - 1);
    } else {
        // Only the ends of segments that have p on the wanted side compete, so the nearest vertex
        // overall may be passed over and the result may stay unset.
        for (int s = 1; s <= segments; ++s) {
            if (!matchesSide(PerpendicularFoot(p, line[s - 1], line[s]).offset, side))
                continue;
            tryVertex(s - 1);
            tryVertex(s);
        }
    }
    return result;
}

PolylinePoint NearestPointOnPolyline(PolylineView line, PointXY p)
{
    return NearestPointOnPolylineSide(line, p, 0);
}

double PolylineLength(PolylineView line)
{
    double length = 0.0;
    for (std::size_t i = 1; i < line.size(); ++i)
        length += Distance2D(line[i - 1], line[i]);
    return length;
}

// Removed vertices are left out first, so their neighbours are joined directly and the distance
// runs along that shortened line. Where the line passes p more than once, the first passage
// counts; -1 means p isn't on it.
double DistanceAlongPolyline(PolylineView line, PointXY p)
{
    std::vector<PointXY> kept;
    kept.reserve(line.size());
    for (std::size_t i = 0; i < line.size(); ++i)
        if (!isRemoved(line[i]))
            kept.push_back(line[i]);
    double before = 0.0;
    for (std::size_t k = 1; k < kept.size(); ++k) {
        const double length = Distance2D(kept[k - 1], kept[k]);
        const LineFoot foot = PerpendicularFoot(p, kept[k - 1], kept[k]);
        if (foot.along >= -onLine && foot.along <= length + onLine &&
            std::fabs(foot.offset) < onLine)
            return before + std::clamp(foot.along, 0.0, length);
        before += length;
    }
    return -1.0;
}

// The index returned is that of the segment's start vertex, counted from 0, unlike the segment
// numbers elsewhere. A distance past the end gives -1 with a point worked out from the last
// segment; a negative distance falls to the first segment with index 0.
PolylinePointAt PointAtDistanceAlong(std::span<const PointXYZ> line, double distance)
{
    if (line.size() < 2)
        return {-1, line.empty() ? PointXYZ{} : line.front()};
    const auto pointOn = [&](std::size_t k, double local) {
        const PointXYZ& a = line[k - 1];
        const PointXYZ& b = line[k];
        const PointXY p = PointAlongSegment(a.xy(), b.xy(), local);
        return PointXYZ{p.x, p.y, InterpolateLinear(local, b.z, Distance2D(a.xy(), b.xy()), a.z)};
    };
    double before = 0.0;
    for (std::size_t k = 1; k < line.size(); ++k) {
        const double length = Distance2D(line[k - 1].xy(), line[k].xy());
        if (distance <= before + length)
            return {int(k) - 1, pointOn(k, distance - before)};
        // The last length is not added, so the distance stays relative to the last segment's
        // start: with lengths 10 and 5, distance 18 becomes 8 on the second.
        if (k + 1 < line.size())
            before += length;
    }
    return {-1, pointOn(line.size() - 1, distance - before)};
}

// Each vertex of a is projected onto b, and each step between successive positions votes: 0, 4, 9
// gives 2 and true, 9, 4, 0 gives -2 and false. Steps within the tolerance don't vote, and a tie
// gives false.
bool PolylinesSameDirection(PolylineView a, PolylineView b)
{
    int count = 0;
    bool havePrevious = false;
    double previous = 0.0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const NearestAlong nearest = nearestWithPosition(b, a[i]);
        if (nearest.hit.number < 0)
            continue;
        if (havePrevious) {
            const double step = nearest.position - previous;
            if (step > polylineSameSpot)
                ++count;
            else if (step < -polylineSameSpot)
                --count;
        }
        previous = nearest.position;
        havePrevious = true;
    }
    return count > 0;
}

bool PolylineSide(PolylineView a, std::vector<PointXY>& b)
{
    return polylineSide(a, b);
}

bool PolylineSide(PolylineView a, std::vector<PointXYZ>& b)
{
    return polylineSide(a, b);
}
