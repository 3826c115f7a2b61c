#include "tools/closeline/closingcorners.h"

#include "common/distances.h"
#include "common/intersections.h"
#include "common/segmentpoints.h"

namespace {

// A corner farther than this from the first vertex is no closing the user meant.
constexpr double kFarthestCorner = 10000.0;

// The crossing of the lines a-b and c-d as a corner of the outline, or nothing.
std::optional<PointXYZ> cornerAt(PointExt a, PointExt b, PointExt c, PointExt d, const PointXYZ& first,
                                 const PointXYZ& last)
{
    const SegmentCrossing crossing = SegmentIntersection(a, b, c, d);
    if (crossing.code == NoSingleCrossing)
        return std::nullopt;
    const PointXY at = crossing.point.xy();
    if (!(Distance2D(first.xy(), at) < kFarthestCorner))
        return std::nullopt;
    return PointXYZ{at.x, at.y, InterpolateOnSegment(first.xy(), first.z, last.xy(), last.z, at)};
}

} // namespace

ClosingCorners FindClosingCorners(const std::vector<PointXYZ>& vertices)
{
    ClosingCorners corners;
    const std::size_t n = vertices.size();
    if (n < 3)
        return corners;
    const PointXYZ& v0 = vertices[0];
    const PointXYZ& v1 = vertices[1];
    const PointXYZ& vp = vertices[n - 2];
    const PointXYZ& vl = vertices[n - 1];
    const PointExt p0(v0.xy()), p1(v1.xy()), pp(vp.xy()), pl(vl.xy());
    // The perpendiculars at the ends: none where the end segment has no direction.
    const std::optional<PointExt> q = OffsetPointExt(p0, p1, 0.0L, 100.0L);
    const std::optional<PointExt> r = OffsetPointExt(pl, pp, 0.0L, 100.0L);
    if (n > 3)
        corners.IntersectionPoint = cornerAt(p0, p1, pp, pl, v0, vl);
    if (q)
        corners.FirstPerpendicularPoint = cornerAt(p0, *q, pp, pl, v0, vl);
    if (r)
        corners.LastPerpendicularPoint = cornerAt(p0, p1, *r, pl, v0, vl);
    if (q && r)
        corners.PerpendicularsPoint = cornerAt(p0, *q, *r, pl, v0, vl);
    return corners;
}
