#pragma once

#include "common/distances.h"
#include "common/planepoint.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

// Points of the plane in square cells of one size, so that the points near a place are found
// without comparing every pair. Each point added gets the next id: 0, 1, 2, ...
// Points too far from the origin for a cell number are kept apart and looked at by every search
// by cells; points that are not finite are near nothing and are left out of those searches.
class PointGrid
{
public:
    // cellSize > 0; a size that is not is taken as 1.
    explicit PointGrid(double cellSize);

    void reserve(std::size_t points);
    int add(PointXY p);
    PointXY operator[](int id) const { return m_points[std::size_t(id)]; }
    std::size_t size() const { return m_points.size(); }
    double cellSize() const { return m_cell; }

    // Visits the points of the cells up to `rings` cells away from p's cell (rings 0: p's cell
    // alone), cells x-major from the lowest, within a cell the newest point first, then the far
    // points. visit(id) returns true to stop; the result tells whether it stopped.
    template <class Visit>
    bool visitCells(PointXY p, int rings, Visit&& visit) const;

    // Visits at least every point whose x and y each lie within `reach` of p's (more may come).
    // When that would open more cells than hold points, every point is visited in id order.
    template <class Visit>
    bool visitWithin(PointXY p, double reach, Visit&& visit) const;

    // The point nearest to p (Distance2D) at most `maxDistance` away among those `accept(id)`
    // lets count; of equally near points the one added first. -1 when there is none. The
    // answer is that of a scan of every point in id order that keeps a point only when it is
    // strictly nearer than the best so far; cells are searched ring by ring outward, and the
    // scan itself is used when the rings would open more cells than hold points.
    template <class Accept>
    int nearest(PointXY p, double maxDistance, Accept&& accept) const;

private:
    struct CellKey
    {
        std::int64_t cx = 0;
        std::int64_t cy = 0;
        friend bool operator==(const CellKey&, const CellKey&) = default;
    };
    // A cell and its newest point; newest -1 marks a free slot.
    struct Cell
    {
        CellKey key;
        int newest = -1;
    };

    // False when p has no cell number.
    bool cellOf(PointXY p, CellKey& key) const;
    // The slot of the cell, or the free slot where it would go. The table is never full.
    std::size_t slotOf(const CellKey& key) const;
    // The newest point of the cell, -1 for an empty cell.
    int newestIn(const CellKey& key) const { return m_cells[slotOf(key)].newest; }
    void grow();
    void rehash(std::size_t slotCount); // slotCount a power of two, above twice the cells used
    template <class Visit>
    bool visitAll(Visit&& visit) const;
    // The cells exactly `ring` cells away from home (ring 0: home alone).
    template <class Visit>
    bool visitRing(const CellKey& home, std::int64_t ring, Visit&& visit) const;

    double m_cell = 1.0;
    std::vector<PointXY> m_points;
    std::vector<int> m_nextInCell; // the next older point of the same cell, -1 at the end
    // Open addressing: one block of memory rather than a node per cell, as the searches of
    // large models go through many cells. Its size is a power of two, at most half used.
    std::vector<Cell> m_cells = std::vector<Cell>(16);
    std::size_t m_usedCells = 0;
    std::vector<int> m_far;
};

template <class Visit>
bool PointGrid::visitAll(Visit&& visit) const
{
    for (std::size_t id = 0; id < m_points.size(); ++id)
        if (visit(int(id)))
            return true;
    return false;
}

template <class Visit>
bool PointGrid::visitCells(PointXY p, int rings, Visit&& visit) const
{
    CellKey home;
    if (!cellOf(p, home))
        return visitAll(visit);
    for (std::int64_t dx = -rings; dx <= rings; ++dx)
        for (std::int64_t dy = -rings; dy <= rings; ++dy) {
            for (int n = newestIn({home.cx + dx, home.cy + dy}); n >= 0;
                 n = m_nextInCell[std::size_t(n)])
                if (visit(n))
                    return true;
        }
    for (const int n : m_far)
        if (visit(n))
            return true;
    return false;
}

template <class Visit>
bool PointGrid::visitWithin(PointXY p, double reach, Visit&& visit) const
{
    const double rings = reach > 0 ? std::ceil(reach / m_cell) : 0.0;
    const double cells = (2 * rings + 1) * (2 * rings + 1);
    if (!(cells <= double(m_usedCells)) && !(rings <= 1))
        return visitAll(visit);
    return visitCells(p, int(rings), visit);
}

template <class Visit>
bool PointGrid::visitRing(const CellKey& home, std::int64_t ring, Visit&& visit) const
{
    const auto cell = [&](std::int64_t dx, std::int64_t dy) {
        for (int n = newestIn({home.cx + dx, home.cy + dy}); n >= 0;
             n = m_nextInCell[std::size_t(n)])
            if (visit(n))
                return true;
        return false;
    };
    if (ring == 0)
        return cell(0, 0);
    for (std::int64_t d = -ring; d <= ring; ++d)
        if (cell(d, -ring) || cell(d, ring))
            return true;
    for (std::int64_t d = -ring + 1; d < ring; ++d)
        if (cell(-ring, d) || cell(ring, d))
            return true;
    return false;
}

template <class Accept>
int PointGrid::nearest(PointXY p, double maxDistance, Accept&& accept) const
{
    int best = -1;
    double bestDistance = 0.0;
    const auto consider = [&](int id) {
        const double d = Distance2D(p, m_points[std::size_t(id)]);
        if (d <= maxDistance && (best < 0 || d < bestDistance || (d == bestDistance && id < best)) &&
            accept(id)) {
            best = id;
            bestDistance = d;
        }
        return false;
    };
    CellKey home;
    if (!(maxDistance >= 0) || !cellOf(p, home)) {
        visitAll(consider);
        return best;
    }
    for (const int n : m_far)
        consider(n);
    // Once rings 0..r are searched, a point outside them lies more than r cell sizes away
    // from p, which is inside its home cell: when the best is that near, no later point can
    // win, nor tie, since a tie goes to the lower id only among equal distances.
    std::size_t opened = 0;
    for (std::int64_t ring = 0;; ++ring) {
        opened += ring == 0 ? 1 : std::size_t(8 * ring);
        if (opened > 4 * m_usedCells + 64)
            break;
        visitRing(home, ring, consider);
        const double reached = double(ring) * m_cell;
        if ((best >= 0 && bestDistance <= reached) || reached >= maxDistance)
            return best;
    }
    best = -1;
    visitAll(consider);
    return best;
}
