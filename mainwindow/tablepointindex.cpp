#include "mainwindow/tablepointindex.h"

#include "common/distances.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Nothing farther than this is ever the nearest point.
constexpr double kFarthest = 5000000.0;
// Coordinates beyond this are no place on the ground: such points are never near a place that
// is, and a search from such a place looks at every point.
constexpr double kIndexedCoordinate = 1e15;
constexpr double kIndexedQuery = 1e14;

bool indexable(double x, double y)
{
    return std::abs(x) < kIndexedCoordinate && std::abs(y) < kIndexedCoordinate;
}

bool counts(const TGeoPnt& p, bool requireHeight, const QString& number)
{
    return (number.isEmpty() || number == p.Number) && !(requireHeight && p.H == MissingValue);
}

// Cells about as large as the mean spacing of the points.
double cellSizeFor(std::span<const TGeoPntList* const> tables)
{
    double minX = std::numeric_limits<double>::max(), minY = minX;
    double maxX = std::numeric_limits<double>::lowest(), maxY = maxX;
    std::size_t n = 0;
    for (const TGeoPntList* table : tables)
        for (const TGeoPnt& p : *table)
            if (indexable(p.X, p.Y)) {
                minX = std::min(minX, p.X);
                maxX = std::max(maxX, p.X);
                minY = std::min(minY, p.Y);
                maxY = std::max(maxY, p.Y);
                ++n;
            }
    if (n < 2)
        return 1.0;
    const double area = std::max(maxX - minX, 1e-3) * std::max(maxY - minY, 1e-3);
    return std::clamp(std::sqrt(area / double(n)), 0.01, 1e5);
}

} // namespace

const TGeoPnt* NearestTablePointByScan(std::span<const TGeoPntList* const> tables,
                                       bool requireHeight, const QString& number, double x,
                                       double y, double radius)
{
    const TGeoPnt* best = nullptr;
    double bestDistance = kFarthest;
    for (const TGeoPntList* table : tables)
        for (const TGeoPnt& p : *table) {
            if (!counts(p, requireHeight, number))
                continue;
            const double d = Distance2D({p.X, p.Y}, {x, y});
            if (d < bestDistance) {
                bestDistance = d;
                best = &p;
            }
        }
    return best && bestDistance <= radius ? best : nullptr;
}

TablePointIndex::TablePointIndex(std::span<const TGeoPntList* const> tables)
    : m_tables(tables.begin(), tables.end())
    , m_grid(cellSizeFor(tables))
{
    std::size_t n = 0;
    for (const TGeoPntList* table : tables)
        n += table->size();
    m_points.reserve(n);
    m_grid.reserve(n);
    for (const TGeoPntList* table : tables)
        for (const TGeoPnt& p : *table)
            if (indexable(p.X, p.Y)) {
                m_grid.add({p.X, p.Y});
                m_points.push_back(&p);
            }
}

const TGeoPnt* TablePointIndex::nearest(bool requireHeight, const QString& number, double x,
                                        double y, double radius) const
{
    if (!(std::abs(x) < kIndexedQuery && std::abs(y) < kIndexedQuery))
        return NearestTablePointByScan(m_tables, requireHeight, number, x, y, radius);
    // The scan keeps a point only when it is nearer than the best so far, which starts at the
    // farthest distance: a point at that distance or beyond never counts.
    const double reach = std::min(radius, std::nextafter(kFarthest, 0.0));
    if (!number.isEmpty()) {
        if (!m_numbersIndexed) {
            for (std::size_t id = 0; id < m_points.size(); ++id)
                m_byNumber[m_points[id]->Number].push_back(int(id));
            m_numbersIndexed = true;
        }
        const auto found = m_byNumber.constFind(number);
        if (found == m_byNumber.cend())
            return nullptr;
        const TGeoPnt* best = nullptr;
        double bestDistance = 0.0;
        for (const int id : *found) {
            const TGeoPnt& p = *m_points[std::size_t(id)];
            const double d = Distance2D({x, y}, {p.X, p.Y});
            if (d <= reach && (!best || d < bestDistance) && counts(p, requireHeight, number)) {
                best = &p;
                bestDistance = d;
            }
        }
        return best;
    }
    const int id = m_grid.nearest({x, y}, reach, [&](int candidate) {
        return counts(*m_points[std::size_t(candidate)], requireHeight, number);
    });
    return id >= 0 ? m_points[std::size_t(id)] : nullptr;
}
