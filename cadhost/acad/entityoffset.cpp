/*
 * Builds a parallel copy from the entity's own data, without touching a drawing. offsetEntity
 * chooses by kind: lines shift along their left normal, circles and arcs change radius, and the
 * polyline kinds go to offsetPolyline, which moves the vertices by a mix of the normals beside
 * them. The input is never altered.
 */
#include "cadhost/acad/entityoffset.h"

#include <cmath>

namespace cadhost {

namespace {

Point3 leftNormal(Point3 a, Point3 b)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length = std::hypot(dx, dy);
    // A segment of no length has no direction; its zero normal drops out of the mitre, so the
    // neighbouring normal alone moves the corner.
    return length > 0.0 ? Point3{-dy / length, dx / length, 0.0} : Point3{};
}

// Twice the signed area in the x-y plane: positive for counter-clockwise vertices.
double signedArea(const std::vector<PolylineVertex>& vertices)
{
    double area = 0.0;
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Point3 a = vertices[i].point;
        const Point3 b = vertices[(i + 1) % vertices.size()].point;
        area += a.x * b.y - b.x * a.y;
    }
    return area;
}

// The corner moved by the distance along both neighbouring normals (a mitre).
Point3 mitre(Point3 n1, Point3 n2, double distance)
{
    // For a right-angled turn the normals (0,1) and (-1,0) give 1, so distance 2 moves the corner
    // by (-2,2), which is 2 from both edges. Where the path doubles back the value nears 0, and
    // the first normal is used alone.
    const double denominator = 1.0 + n1.x * n2.x + n1.y * n2.y;
    if (denominator < 1e-9) {
        return n1 * distance;
    }
    return (n1 + n2) * (distance / denominator);
}

std::optional<Entity> offsetPolyline(const Entity& entity, double distance)
{
    Entity copy = entity;
    auto& data = copy.data<PolylineData>();
    const auto& source = entity.data<PolylineData>().vertices;
    const int n = static_cast<int>(source.size());
    if (n < 2) {
        return std::nullopt;
    }
    const bool closed = entity.data<PolylineData>().closed;
    // The left of a counter-clockwise outline is its inside, so the sign is turned to make
    // positive mean outward.
    const double d = closed && signedArea(source) > 0.0 ? -distance : distance;
    auto normalOf = [&](int segment) {
        return leftNormal(source[segment].point, source[(segment + 1) % n].point);
    };
    for (int i = 0; i < n; ++i) {
        Point3 shift;
        if (!closed && i == 0) {
            shift = normalOf(0) * d;
        } else if (!closed && i == n - 1) {
            shift = normalOf(n - 2) * d;
        } else {
            // Normals are read from source, not from the copy, whose earlier vertices have already
            // moved. For vertex 0 of a closed polyline the index wraps to the closing segment.
            shift = mitre(normalOf((i + n - 1) % n), normalOf(i), d);
        }
        data.vertices[i].point = source[i].point + shift;
        data.vertices[i].handle = 0;
    }
    return copy;
}

} // namespace

std::optional<Entity> offsetEntity(const Entity& entity, double distance)
{
    switch (entity.kind()) {
    case EntityKind::Line: {
        Entity copy = entity;
        auto& line = copy.data<LineData>();
        const Point3 shift = leftNormal(line.start, line.end) * distance;
        line.start = line.start + shift;
        line.end = line.end + shift;
        return copy;
    }
    case EntityKind::LwPolyline:
    case EntityKind::Polyline2d:
    case EntityKind::Polyline3d: return offsetPolyline(entity, distance);
    case EntityKind::Circle: {
        Entity copy = entity;
        copy.data<CircleData>().radius += distance;
        return copy.data<CircleData>().radius > 0.0 ? std::optional(copy) : std::nullopt;
    }
    case EntityKind::Arc: {
        Entity copy = entity;
        copy.data<ArcData>().radius += distance;
        return copy.data<ArcData>().radius > 0.0 ? std::optional(copy) : std::nullopt;
    }
    default: return std::nullopt;
    }
}

} // namespace cadhost
