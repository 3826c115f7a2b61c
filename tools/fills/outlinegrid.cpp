/*
 * Lays a grid of symbol places over an outline and keeps those whose symbol box fits inside. The
 * grid is anchored so that the label point is one of its places, then counted against the limit,
 * and tested only when small enough. For a column, the outline is cut by three lines of constant
 * y, through the bottom, the insertion point and the top of the box, and the column's places look
 * up their box points in those sorted crossings.
 */
#include "tools/fills/outlinegrid.h"

#include <algorithm>
#include <cmath>

namespace {

// Where the outline crosses one line of constant y: a point of that line lies inside when an
// odd number of crossings lie beyond it, which is PointInPolygon's count for each point.
class OutlineStab
{
public:
    OutlineStab(PolylineView outline, double y)
    {
        const std::size_t n = outline.size();
        for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
            const PointXY a = outline[i], b = outline[j];
            // The strict comparison on both ends counts a vertex on the line once where the
            // outline passes through it, and skips level edges, so the division below has no zero
            // divisor.
            if ((a.y > y) != (b.y > y))
                m_crossings.push_back(a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y));
        }
        std::sort(m_crossings.begin(), m_crossings.end());
    }
    bool inside(double x) const
    {
        // A crossing exactly at x is not beyond it: with crossings 2 and 8, x = 2 has one beyond
        // and is inside, x = 8 has none and is outside.
        const auto beyond = m_crossings.end() -
                            std::upper_bound(m_crossings.begin(), m_crossings.end(), x);
        return beyond % 2 == 1;
    }

private:
    std::vector<double> m_crossings;
};

// How many columns of the label point lie below it, adjusted so that it stays a grid point.
long long anchorSteps(double label, double minimum, double spacing, OutlineFillMode mode)
{
    const long long n = static_cast<long long>(std::trunc((label - minimum) / spacing));
    // Column k is moved back by k + 1 shifts, which must add up to whole spacings at the label's
    // column. An odd count makes k + 1 even for Grid2, a count of 4m + 3 makes it a multiple of 4
    // for Grid4: n = 4 gives 5 and 7.
    if (mode == OutlineFillMode::Grid2)
        return 2 * (n / 2) + 1;
    if (mode == OutlineFillMode::Grid4)
        return 4 * (n / 4) + 3;
    return n;
}

double rowShift(OutlineFillMode mode, double spacing)
{
    if (mode == OutlineFillMode::Grid2)
        return spacing / 2.0;
    // Three quarters back is the same pattern as a quarter forward, since a whole spacing changes
    // nothing.
    if (mode == OutlineFillMode::Grid4)
        return 3.0 * spacing / 4.0;
    return 0.0;
}

// Places from `start` on by `spacing` while not beyond `maximum`, the first always; counted
// one by one, as the places are reached, up to `cap`.
std::size_t stepsUpTo(double start, double spacing, double maximum, std::size_t cap)
{
    std::size_t n = 1;
    while (n < cap && start + double(n) * spacing <= maximum)
        ++n;
    return n;
}

} // namespace

std::optional<OutlineFillMode> OutlineFillModeOf(const QString& text)
{
    if (text == u"C")
        return OutlineFillMode::Centre;
    if (text == u"H")
        return OutlineFillMode::Grid;
    if (text == u"H2")
        return OutlineFillMode::Grid2;
    if (text == u"H4")
        return OutlineFillMode::Grid4;
    return std::nullopt;
}

SymbolBox FallbackSymbolBox(double spacingNorth, double spacingEast)
{
    return {-2.0 / 3.0 * spacingEast, 2.0 / 3.0 * spacingEast, -2.0 / 3.0 * spacingNorth,
            2.0 / 3.0 * spacingNorth};
}

OutlineGrid OutlineFillPlaces(PolylineView outline, PointXY label, OutlineFillMode mode,
                              double spacingNorth, double spacingEast, const SymbolBox& box,
                              const std::function<bool(PointXY, PointXY)>& isFree,
                              std::size_t limit)
{
    OutlineGrid grid;
    // Written as a negated comparison so that a NaN spacing is refused too.
    if (outline.empty() || !(spacingNorth > 0.0) || !(spacingEast > 0.0))
        return grid;
    double minNorth = outline[0].y, maxNorth = minNorth, minEast = outline[0].x, maxEast = minEast;
    for (std::size_t i = 1; i < outline.size(); ++i) {
        minNorth = std::min(minNorth, outline[i].y);
        maxNorth = std::max(maxNorth, outline[i].y);
        minEast = std::min(minEast, outline[i].x);
        maxEast = std::max(maxEast, outline[i].x);
    }
    const double startNorth =
        label.y - double(anchorSteps(label.y, minNorth, spacingNorth, mode)) * spacingNorth;
    const double startEast =
        label.x - double(anchorSteps(label.x, minEast, spacingEast, mode)) * spacingEast;
    const double shift = rowShift(mode, spacingEast);

    // Counted before anything is tested: a tiny spacing would keep the program busy for ever.
    const std::size_t columns = stepsUpTo(startNorth, spacingNorth, maxNorth, limit + 1);
    // The shrinking cap stops the sum at limit + 1: with a limit of 100 and 95 counted, the next
    // column adds at most 6. A column count cut off by its own cap also ends as too many, as a
    // column adds at least one place.
    for (std::size_t k = 0; k < columns && grid.candidates <= limit; ++k)
        grid.candidates += stepsUpTo(startEast - double(k + 1) * shift, spacingEast, maxEast,
                                     limit + 1 - grid.candidates);
    if (grid.candidates > limit) {
        grid.tooMany = true;
        return grid;
    }

    for (std::size_t k = 0; k < columns; ++k) {
        const double north = startNorth + double(k) * spacingNorth;
        const OutlineStab low(outline, north + box.minY), middle(outline, north),
            high(outline, north + box.maxY);
        const double firstEast = startEast - double(k + 1) * shift;
        const std::size_t rows = stepsUpTo(firstEast, spacingEast, maxEast, limit + 1);
        for (std::size_t r = 0; r < rows; ++r) {
            const double east = firstEast + double(r) * spacingEast;
            const double west = east + box.minX, eastEdge = east + box.maxX;
            const bool inside = low.inside(west) && low.inside(east) && low.inside(eastEdge) &&
                                middle.inside(west) && middle.inside(eastEdge) &&
                                high.inside(west) && high.inside(east) && high.inside(eastEdge);
            if (!inside)
                continue;
            if (isFree && !isFree({west, north + box.minY}, {eastEdge, north + box.maxY}))
                continue;
            grid.points.push_back({east, north});
        }
    }
    return grid;
}
