/*
 * Reads an element's vertices and finds where, and at what angle, a label sits on such a line.
 */
#include "tools/descriptions/entitypoints.h"

#include "cadbridge/entities/entityvertices.h"
#include "common/angles.h"
#include "common/numbers.h"
#include "common/polylines.h"

#include <numbers>

std::vector<PointXYZ> EntityPoints(const platform::AutoValue& entity)
{
    // The bridge fills arrays of the caller's size, one place kept for a closing vertex: read
    // again with larger ones until the element fits.
    for (std::size_t size = 512;; size *= 4) {
        std::vector<double> x(size), y(size), z(size);
        int typeCode = 0, count = 0;
        vkGetEntityVertices(entity, x, y, z, typeCode, count);
        // A full array may mean a cut-off element, so 511 vertices in 512 places are read again
        // with 2048. The size limit ends the loop.
        if (count < int(size) - 1 || size >= (std::size_t(1) << 24)) {
            std::vector<PointXYZ> points;
            points.reserve(std::size_t(std::max(count, 0)));
            for (int i = 0; i < count; ++i)
                points.push_back({x[std::size_t(i)], y[std::size_t(i)], z[std::size_t(i)]});
            return points;
        }
    }
}

bool PlaceLabelOnLine(const std::vector<PointXYZ>& vertices, PointXY pick, LabelOnLine& label)
{
    if (vertices.size() < 2)
        return false;
    std::vector<PointXY> line;
    line.reserve(vertices.size());
    for (const PointXYZ& v : vertices)
        line.push_back(v.xy());
    const PolylinePoint nearest = NearestPointOnPolyline(line, pick);
    if (nearest.number < 1)
        return false;
    // The segment number counts from 1, so segment 1 joins vertices 0 and 1.
    const std::size_t s = std::size_t(nearest.number);
    const PointXY& a = line[s - 1];
    const PointXY& b = line[s];
    constexpr double pi = std::numbers::pi;
    // Adding a quarter turn changes a direction measured from the northing into a text angle: a
    // line running east gives 0. Angles beyond 90 degrees get half a turn more and are not reduced
    // again, so 180 becomes 360.
    double angle = FloatMod(false, double(ArcTan2Ext(a.y - b.y, a.x - b.x)) + pi / 2, 2 * pi);
    if (std::abs(angle) > pi / 2)
        angle += pi;
    label.point = nearest.point;
    label.angle = angle * 180.0 / pi;
    return true;
}
