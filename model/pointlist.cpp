/*
 * Edits point lists by index, copies them into separate coordinate arrays and drops repeated
 * neighbours.
 */
#include "model/pointlist.h"

#include <algorithm>
#include <stdexcept>

void TPointList::Insert(int i, const TPointRec& p)
{
    // i equal to Count() is allowed here and appends; Delete needs an existing point.
    if (i < 0 || i > Count())
        throw std::out_of_range("TPointList::Insert");
    m_points.insert(m_points.begin() + i, p);
}

void TPointList::Delete(int i)
{
    if (i < 0 || i >= Count())
        throw std::out_of_range("TPointList::Delete");
    m_points.erase(m_points.begin() + i);
}

bool SamePoint(const TPointRec& a, const TPointRec& b)
{
    // A NaN coordinate makes a point unequal even to itself.
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

void PointListToXY(const TPointList& list, std::span<double> x, std::span<double> y)
{
    const std::size_t n = std::min({std::size_t(list.Count()), x.size(), y.size()});
    for (std::size_t i = 0; i < n; ++i) {
        x[i] = list.items()[i].x;
        y[i] = list.items()[i].y;
    }
}

int PointListToSurvey(const TPointList& list, std::span<double> x, std::span<double> y,
                      std::span<double> z)
{
    const std::size_t n = std::min({std::size_t(list.Count()), x.size(), y.size(), z.size()});
    for (std::size_t i = 0; i < n; ++i) {
        // The axes swap: the point (10, 20, 5) gives x 20, y 10, z 5.
        x[i] = list.items()[i].y;
        y[i] = list.items()[i].x;
        z[i] = list.items()[i].z;
    }
    return int(n);
}

bool RemoveDuplicatePoints(TPointList& list)
{
    // One pass that keeps the first of each run: deleting one by one would move the tail each time.
    std::vector<TPointRec>& points = list.items();
    const auto kept = std::unique(points.begin(), points.end(), SamePoint);
    // Taken before the erase, which invalidates kept. A, A, B, A leaves A, B, A and gives true:
    // only neighbours are compared.
    const bool removed = kept != points.end();
    points.erase(kept, points.end());
    return removed;
}
