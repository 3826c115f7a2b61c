/*
 * Supplies the vector, affine transform, bounding box and arc arithmetic for drawing coordinates,
 * with angles in radians. Rotations and scalings about a centre are composed from a shift to the
 * origin, the plain matrix and a shift back, so they rest on the matrix product. A polyline bulge
 * becomes a centre, radius, start angle and signed sweep, the values appendArcPoints takes to lay
 * out points. Functions ending in 2d ignore z.
 */
#include "cadhost/drawing/geometry.h"

#include <algorithm>
#include <numbers>

namespace cadhost {

double distance(Point3 a, Point3 b)
{
    return (a - b).length();
}

double dot(Point3 a, Point3 b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Point3 cross(Point3 a, Point3 b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

Point3 normalized(Point3 v)
{
    const double l = v.length();
    // Guards the division: a zero-length vector comes back unchanged instead of as NaNs.
    return l > 0.0 ? v * (1.0 / l) : v;
}

Transform Transform::translation(Point3 offset)
{
    Transform t;
    t.m[0][3] = offset.x;
    t.m[1][3] = offset.y;
    t.m[2][3] = offset.z;
    return t;
}

Transform Transform::rotationZ(double angle, Point3 centre)
{
    Transform r;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    r.m[0][0] = c;
    r.m[0][1] = -s;
    r.m[1][0] = s;
    r.m[1][1] = c;
    // The rightmost factor acts first: centre to origin, rotate, move back. Reversing the two
    // translations would turn points about the wrong place.
    return translation(centre) * r * translation(centre * -1.0);
}

Transform Transform::scaling(double factor, Point3 centre)
{
    return scaling(factor, factor, factor, centre);
}

Transform Transform::scaling(double sx, double sy, double sz, Point3 centre)
{
    Transform s;
    s.m[0][0] = sx;
    s.m[1][1] = sy;
    s.m[2][2] = sz;
    return translation(centre) * s * translation(centre * -1.0);
}

Transform Transform::fromMatrix(const std::array<double, 16>& rowMajor)
{
    Transform t;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 4; ++c) {
            t.m[r][c] = rowMajor[static_cast<size_t>(r * 4 + c)];
        }
    }
    return t;
}

Point3 Transform::apply(Point3 p) const
{
    return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
            m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
            m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
}

Point3 Transform::applyToVector(Point3 v) const
{
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
            m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

Transform Transform::operator*(const Transform& o) const
{
    Transform t;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 4; ++c) {
            // The fourth row 0 0 0 1 is not stored, so its share of the product, this transform's
            // own translation, is added by hand in column 3.
            double v = (c == 3) ? m[r][3] : 0.0;
            for (int k = 0; k < 3; ++k) {
                v += m[r][k] * o.m[k][c];
            }
            t.m[r][c] = v;
        }
    }
    return t;
}

double Transform::uniformScale() const
{
    // The determinant is an area factor, hence the root: scaling by 3 gives 9, then 3. The
    // absolute value keeps mirrors, whose determinant is negative, from yielding NaN.
    return std::sqrt(std::abs(determinant2d()));
}

// The images of the x and y axes must be equally long and perpendicular. Both tolerances are
// relative to those lengths, so very small or large scales are judged alike, and mirrors pass too.
bool Transform::isUniformInPlane() const
{
    const double ax = std::hypot(m[0][0], m[1][0]);
    const double ay = std::hypot(m[0][1], m[1][1]);
    const double orth = m[0][0] * m[0][1] + m[1][0] * m[1][1];
    return std::abs(ax - ay) <= 1e-9 * std::max(ax, ay) && std::abs(orth) <= 1e-9 * ax * ay;
}

double Transform::rotationAngle() const
{
    return std::atan2(m[1][0], m[0][0]);
}

void BoundingBox::add(Point3 p)
{
    if (!m_valid) {
        m_min = m_max = p;
        m_valid = true;
        return;
    }
    m_min = {std::min(m_min.x, p.x), std::min(m_min.y, p.y), std::min(m_min.z, p.z)};
    m_max = {std::max(m_max.x, p.x), std::max(m_max.y, p.y), std::max(m_max.z, p.z)};
}

void BoundingBox::add(const BoundingBox& other)
{
    // An empty box still holds default corners, so adding them would wrongly pull the origin in.
    if (other.m_valid) {
        add(other.m_min);
        add(other.m_max);
    }
}

bool BoundingBox::intersects2d(const BoundingBox& o) const
{
    // The comparisons are inclusive: boxes that merely share an edge intersect, and an empty box
    // intersects nothing.
    return m_valid && o.m_valid && m_min.x <= o.m_max.x && o.m_min.x <= m_max.x &&
           m_min.y <= o.m_max.y && o.m_min.y <= m_max.y;
}

bool BoundingBox::contains2d(const BoundingBox& o) const
{
    return m_valid && o.m_valid && m_min.x <= o.m_min.x && o.m_max.x <= m_max.x &&
           m_min.y <= o.m_min.y && o.m_max.y <= m_max.y;
}

std::optional<BulgeArc> bulgeArc(Point3 a, Point3 b, double bulge)
{
    const double chord = std::hypot(b.x - a.x, b.y - a.y);
    // Both values are divisors below, so a straight or zero-length segment has to leave here.
    if (std::abs(bulge) < 1e-12 || chord < 1e-12) {
        return std::nullopt;
    }
    const double sweep = 4.0 * std::atan(bulge);
    const double radius = chord / (2.0 * std::abs(std::sin(sweep / 2.0)));
    // The centre lies on the chord's perpendicular, on the left for a positive bulge.
    const double sagittaToCentre = (1.0 - bulge * bulge) / (4.0 * bulge) * chord;
    const Point3 mid = (a + b) * 0.5;
    const Point3 left{-(b.y - a.y) / chord, (b.x - a.x) / chord, 0.0};
    BulgeArc arc;
    arc.centre = mid + left * sagittaToCentre;
    arc.centre.z = a.z;
    arc.radius = radius;
    arc.startAngle = std::atan2(a.y - arc.centre.y, a.x - arc.centre.x);
    arc.sweep = sweep;
    return arc;
}

void appendArcPoints(std::vector<Point3>& out, Point3 centre, double radius, double startAngle,
                     double sweep, double z)
{
    // About 5 degrees per step, at least 4 steps: smooth enough to draw and to pick.
    const int steps =
        std::max(4, static_cast<int>(std::ceil(std::abs(sweep) / (std::numbers::pi / 36))));
    // Counting to steps inclusive emits both ends: a 12 degree sweep asks for 3 steps, gets the
    // minimum 4 and appends five points. Existing content of out is kept.
    for (int i = 0; i <= steps; ++i) {
        const double t = startAngle + sweep * i / steps;
        out.push_back({centre.x + radius * std::cos(t), centre.y + radius * std::sin(t), z});
    }
}

double normalizedAngle(double angle)
{
    const double full = 2.0 * std::numbers::pi;
    double a = std::fmod(angle, full);
    // fmod keeps the sign of its argument, so -pi/2 stays negative and becomes 3 pi/2 here.
    if (a < 0.0) {
        a += full;
    }
    // A tiny negative angle plus a full turn can round to exactly 2 pi, which lies outside the
    // half-open range.
    return a >= full ? 0.0 : a;
}

double distanceToSegment2d(Point3 p, Point3 a, Point3 b)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    // A zero-length segment uses t = 0, which measures to a; the clamp below makes points beyond
    // either end measure to that end.
    double t = len2 > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

bool segmentIntersectsBox2d(Point3 a, Point3 b, const BoundingBox& box)
{
    // Liang-Barsky clipping of the segment against the box.
    double t0 = 0.0;
    double t1 = 1.0;
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - box.min().x, box.max().x - a.x, a.y - box.min().y,
                         box.max().y - a.y};
    for (int i = 0; i < 4; ++i) {
        // The segment runs parallel to this side: it is either wholly outside it or not limited by
        // it.
        if (p[i] == 0.0) {
            if (q[i] < 0.0) {
                return false;
            }
            continue;
        }
        const double r = q[i] / p[i];
        // Negative p means the segment enters across this side, positive that it leaves. From
        // (0,0) to (4,0) against x from 1 to 2, t0 rises to 0.25 and t1 falls to 0.5; an overlap
        // remains, so it hits.
        if (p[i] < 0.0) {
            t0 = std::max(t0, r);
        } else {
            t1 = std::min(t1, r);
        }
        if (t0 > t1) {
            return false;
        }
    }
    return true;
}

} // namespace cadhost
