/*
 * Finds the quarter-metre heights strictly between two points and places each on their line by
 * linear interpolation. ContourMarks orders the pair by height, screens it, then walks the lattice
 * in whole quarters and has ContourKindOf classify each height.
 */
#include "tools/interpolation/contourmarks.h"

#include <cmath>
#include <utility>

ContourKind ContourKindOf(double h)
{
    // Rounding down keeps the fraction positive below zero: -0.5 gives -1 and 0.5, and -0.25 gives
    // -1 and 0.75.
    const double whole = std::floor(h);
    const double fraction = h - whole;
    if (fraction == 0)
        return std::fmod(whole, 5.0) == 0 ? ContourKind::Index : ContourKind::Ordinary;
    return fraction == 0.5 ? ContourKind::Intermediate : ContourKind::Supplementary;
}

ContourMarkList ContourMarks(HeightPoint a, HeightPoint b)
{
    ContourMarkList list;
    if (a.z == b.z || !std::isfinite(a.z) || !std::isfinite(b.z))
        return list;
    if (a.z > b.z)
        std::swap(a, b);
    const double d = std::hypot(b.X - a.X, b.Y - a.Y);
    const double rise = b.z - a.z;
    // A rise of 60 therefore needs a distance of at least 120.
    if (d == 0 || !std::isfinite(d) || rise > 200 || (rise > 50 && rise > d / 2))
        return list;
    // Quarters are counted as whole numbers, which a double holds exactly only up to 2^53:
    // beyond it a step of one quarter changes nothing.
    constexpr double kExactQuarters = 9'007'199'254'740'992.0;
    if (std::abs(4 * a.z) >= kExactQuarters || std::abs(4 * b.z) >= kExactQuarters) {
        list.refusal = QStringLiteral("Rzędne są zbyt duże, by wyznaczyć na nich warstwice co 0,25 m.");
        return list;
    }
    const long long first = (long long)std::floor(4 * a.z);
    const long long end = (long long)std::ceil(4 * b.z);
    if (end - first > kMostContourMarks) {
        list.refusal = QStringLiteral("Między rzędnymi wypadłoby zbyt wiele warstwic (najwięcej %1).")
                           .arg(kMostContourMarks);
        return list;
    }
    // From 10.1 to 10.6 the quarters are 40 to 42: 10.00 lies below the start and is skipped,
    // 10.25 and 10.50 are marked.
    for (long long quarter = first; quarter < end; ++quarter) {
        const double h = double(quarter) / 4;
        if (h <= a.z || h >= b.z)
            continue;
        const double t = (h - a.z) / rise;
        list.marks.push_back({a.X + (b.X - a.X) * t, a.Y + (b.Y - a.Y) * t, h, ContourKindOf(h)});
    }
    return list;
}
