#include "tools/interpolation/contourmarks.h"

#include <cmath>
#include <utility>

ContourKind ContourKindOf(double h)
{
    const double whole = std::floor(h);
    const double fraction = h - whole;
    if (fraction == 0)
        return std::fmod(whole, 5.0) == 0 ? ContourKind::Index : ContourKind::Ordinary;
    return fraction == 0.5 ? ContourKind::Intermediate : ContourKind::Supplementary;
}

std::vector<ContourMark> ContourMarks(HeightPoint a, HeightPoint b)
{
    std::vector<ContourMark> marks;
    if (a.z == b.z || !std::isfinite(a.z) || !std::isfinite(b.z))
        return marks;
    if (a.z > b.z)
        std::swap(a, b);
    const double d = std::hypot(b.X - a.X, b.Y - a.Y);
    const double rise = b.z - a.z;
    if (d == 0 || !std::isfinite(d) || rise > 200 || (rise > 50 && rise > d / 2))
        return marks;
    // Quarters counted whole, so that the heights stay exact.
    for (double quarter = std::floor(4 * a.z); quarter / 4 < b.z; ++quarter) {
        const double h = quarter / 4;
        if (h <= a.z)
            continue;
        const double t = (h - a.z) / rise;
        marks.push_back({a.X + (b.X - a.X) * t, a.Y + (b.Y - a.Y) * t, h, ContourKindOf(h)});
    }
    return marks;
}
