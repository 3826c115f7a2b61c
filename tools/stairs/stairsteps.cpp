/*
 * Computes the step edges from the outline alone, without touching the CAD. Two sides are chosen,
 * their mean length and the spacing give the number of parts, and points at equal fractions of
 * both sides are joined. Any status but Ok comes with no lines.
 */
#include "tools/stairs/stairsteps.h"

#include "common/distances.h"

#include <cmath>

namespace {

constexpr double kSameVertex = 1e-6;

struct Side
{
    PointXYZ from, to;
    double length() const { return Distance2D(from.xy(), to.xy()); }
    PointXYZ at(double t) const
    {
        return {from.x + t * (to.x - from.x), from.y + t * (to.y - from.y),
                from.z + t * (to.z - from.z)};
    }
};

bool same(const PointXYZ& a, const PointXYZ& b)
{
    return Distance2D(a.xy(), b.xy()) <= kSameVertex;
}

} // namespace

StairSteps ComputeStairSteps(std::span<const PointXYZ> outline, bool reverse, double spacing)
{
    StairSteps steps;
    if (!(spacing > 0.0) || !std::isfinite(spacing)) {
        steps.status = StairSteps::Status::BadSpacing;
        return steps;
    }
    std::size_t n = outline.size();
    // Four vertices at least, so P0 P1 P2 P0 is cut to a triangle and nothing shorter is.
    if (n >= 4 && same(outline[n - 1], outline[0]))
        --n;
    if (n < 3) {
        steps.status = StairSteps::Status::TooFewVertices;
        return steps;
    }
    const std::span<const PointXYZ> vertices = outline.first(n);
    const Side one = reverse ? Side{vertices[0], vertices[n - 1]} : Side{vertices[0], vertices[1]};
    const Side two = reverse ? Side{vertices[1], vertices[n - 2]} : Side{vertices[n - 1], vertices[n - 2]};
    // Two sides of 6 at a spacing of 1.5 give round(12 / 3) = 4 parts and five lines.
    const double count = std::round((one.length() + two.length()) / (2.0 * spacing));
    // Tested as a double, before the conversion to int could overflow; the negation also catches
    // NaN.
    if (!(count <= StairStepLimit)) {
        steps.status = StairSteps::Status::TooManySteps;
        return steps;
    }
    steps.intervals = std::max(1, int(count));
    for (int m = 0; m <= steps.intervals; ++m) {
        const double t = double(m) / steps.intervals;
        const PointXYZ u = one.at(t);
        const PointXYZ v = two.at(t);
        if (same(u, v))
            continue;
        steps.lines.emplace_back(u, v);
    }
    return steps;
}
