/*
 * Answers questions about one closed outline: whether a point is inside, where the centroid lies,
 * where a label can go and how large the area is. The first vertex may be repeated at the end: the
 * centroid and label code strips it, while in the parity and area loops the extra edge adds
 * nothing. The label search builds on the rest, trying the centroid, then rays across the outline,
 * then level scan lines.
 */
#include "common/polygons.h"

#include "common/distances.h"
#include "common/intersections.h"
#include "common/polylines.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace {

constexpr double ringSameSpot = 1e-5;

// The vertices without a repeated closing vertex.
std::vector<PointXY> distinctRing(PolylineView outline)
{
    std::vector<PointXY> ring;
    ring.reserve(outline.size());
    for (std::size_t i = 0; i < outline.size(); ++i)
        ring.push_back(outline[i]);
    // The size check keeps a lone vertex, which would match itself and leave the ring empty.
    if (ring.size() > 1 && Distance2D(ring.front(), ring.back()) < ringSameSpot)
        ring.pop_back();
    return ring;
}

// Divides by the vertex count, so the ring must not be empty. PolygonCentroid calls it with three
// or more input vertices, of which distinctRing removes at most one.
PointXY vertexMean(const std::vector<PointXY>& ring)
{
    long double x = 0, y = 0;
    for (const PointXY& p : ring) {
        x += p.x;
        y += p.y;
    }
    return {double(x / ring.size()), double(y / ring.size())};
}

// Midpoint of the widest inside stretch of the horizontal line at y, if any.
bool insideOnScanLine(const std::vector<PointXY>& ring, double y, PointXY& found)
{
    std::vector<double> xs;
    for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const PointXY a = ring[i], b = ring[j];
        // An end exactly at y counts as below, so a closed ring gives an even number of crossings,
        // and a level edge is skipped before its zero height could be divided by.
        if ((a.y > y) != (b.y > y))
            xs.push_back(a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y));
    }
    std::sort(xs.begin(), xs.end());
    double widest = 0.0;
    // Sorted crossings pair up as entry and exit: 0, 2, 5 and 9 give the inside stretches 0 to 2
    // and 5 to 9, so the wider one puts found at x = 7.
    for (std::size_t i = 0; i + 1 < xs.size(); i += 2)
        if (xs[i + 1] - xs[i] > widest) {
            widest = xs[i + 1] - xs[i];
            found = {(xs[i] + xs[i + 1]) / 2, y};
        }
    return widest > 0.0;
}

} // namespace

bool PointInPolygon(PolylineView outline, PointXY p)
{
    bool inside = false;
    const std::size_t n = outline.size();
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const PointXY a = outline[i], b = outline[j];
        // Tests the ray from p towards larger x. In the square from (0, 0) to (2, 2) with p = (1,
        // 1), only the edge at x = 2 toggles, so the result is true.
        if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (b.x - a.x) * (p.y - a.y) / (b.y - a.y))
            inside = !inside;
    }
    return inside;
}

PointXY PolygonCentroid(PolylineView outline)
{
    if (outline.empty())
        return {};
    if (outline.size() == 1)
        return outline[0];
    if (outline.size() == 2)
        return {(outline[0].x + outline[1].x) / 2, (outline[0].y + outline[1].y) / 2};
    const std::vector<PointXY> ring = distinctRing(outline);
    if (ring.size() < 3)
        return vertexMean(ring);

    // Fan of triangles from the first vertex, worked relative to it.
    const PointXY o = ring[0];
    long double twiceArea = 0, sx = 0, sy = 0, minX = o.x, maxX = o.x, minY = o.y, maxY = o.y;
    for (std::size_t k = 1; k + 1 < ring.size(); ++k) {
        const long double ax = (long double)ring[k].x - o.x, ay = (long double)ring[k].y - o.y;
        const long double bx = (long double)ring[k + 1].x - o.x;
        const long double by = (long double)ring[k + 1].y - o.y;
        // Twice the signed area of the triangle; where the outline is concave, triangles of
        // opposite sign cancel the excess.
        const long double a2 = ax * by - ay * bx;
        twiceArea += a2;
        sx += a2 * (ax + bx);
        sy += a2 * (ay + by);
    }
    for (const PointXY& p : ring) {
        minX = std::min<long double>(minX, p.x);
        maxX = std::max<long double>(maxX, p.x);
        minY = std::min<long double>(minY, p.y);
        maxY = std::max<long double>(maxY, p.y);
    }
    const long double extent2 = (maxX - minX) * (maxX - minX) + (maxY - minY) * (maxY - minY);
    // The limit grows with the outline's squared extent, so it works at any scale. Equality
    // matters when all vertices coincide: both sides are 0 and the division below must not run.
    if (std::fabs(twiceArea) <= 1e-12L * extent2)
        return vertexMean(ring);
    // A triangle's centroid is (a + b) / 3 from o, hence the 3. The square of side 2 at the origin
    // gives sx = 24 and twiceArea = 8, so x = 1. The sign of a clockwise outline cancels out.
    return {double(o.x + sx / (3 * twiceArea)), double(o.y + sy / (3 * twiceArea))};
}

PointXY PolygonLabelPoint(PolylineView outline)
{
    const PointXY centroid = PolygonCentroid(outline);
    const std::vector<PointXY> ring = distinctRing(outline);
    if (ring.size() < 3 || PointInPolygon(ring, centroid))
        return centroid;

    // The polyline functions don't join the last vertex to the first, so the closing side has to
    // be added.
    std::vector<PointXY> closed = ring;
    closed.push_back(ring.front());
    const PointXY f = NearestPointOnPolyline(closed, centroid).point;

    // Rays from the outline point nearest to the centroid: the midpoint between it and the
    // outline across from it, kept only when it lies inside.
    const double first = std::atan2(centroid.y - f.y, centroid.x - f.x);
    for (int k = 0; k < 8; ++k) {
        const double angle = first + k * std::numbers::pi / 4;
        double nearest = std::numeric_limits<double>::infinity();
        PointXY across;
        for (const RayCrossing& c : RayPolylineIntersections(closed, f, angle)) {
            const double d = Distance2D(f, c.point);
            // f is itself on the outline, so crossings at f are skipped; otherwise the midpoint
            // would be f.
            if (d > ringSameSpot && d < nearest) {
                nearest = d;
                across = c.point;
            }
        }
        if (nearest == std::numeric_limits<double>::infinity())
            continue;
        const PointXY middle{(f.x + across.x) / 2, (f.y + across.y) / 2};
        if (PointInPolygon(ring, middle))
            return middle;
    }

    const auto [low, high] = std::minmax_element(ring.begin(), ring.end(),
                                                 [](PointXY a, PointXY b) { return a.y < b.y; });
    // When no ray gives an inside point, scan at the centroid's height, then at half the outline's
    // height, which edges must cross unless the outline is flat.
    for (const double y : {centroid.y, (low->y + high->y) / 2}) {
        PointXY found;
        if (insideOnScanLine(ring, y, found))
            return found;
    }
    return f;
}

double PolygonArea(PolylineView outline)
{
    if (outline.size() < 3)
        return 0.0;
    const PointXY o = outline[0];
    long double twiceArea = 0;
    // A repeated closing vertex makes a last triangle with b at o, which adds 0.
    for (std::size_t k = 1; k + 1 < outline.size(); ++k) {
        const long double ax = (long double)outline[k].x - o.x;
        const long double ay = (long double)outline[k].y - o.y;
        const long double bx = (long double)outline[k + 1].x - o.x;
        const long double by = (long double)outline[k + 1].y - o.y;
        twiceArea += ax * by - ay * bx;
    }
    return double(std::fabs(twiceArea) / 2);
}
