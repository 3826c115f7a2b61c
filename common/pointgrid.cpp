#include "common/pointgrid.h"

#include <cmath>

namespace {

// Cell numbers stay well inside what a double holds exactly and an int64 can take.
constexpr double largestCellNumber = 1e15;

} // namespace

std::size_t PointGrid::slotOf(const CellKey& key) const
{
    // Neighbouring cells differ in few low bits: mix them all before taking the slot.
    std::uint64_t h = std::uint64_t(key.cx) * 0x9E3779B97F4A7C15ULL ^ std::uint64_t(key.cy);
    h ^= h >> 31;
    h *= 0xBF58476D1CE4E5B9ULL;
    h ^= h >> 29;
    const std::size_t mask = m_cells.size() - 1;
    for (std::size_t slot = std::size_t(h) & mask;; slot = (slot + 1) & mask)
        if (m_cells[slot].newest < 0 || m_cells[slot].key == key)
            return slot;
}

void PointGrid::grow()
{
    rehash(m_cells.size() * 2);
}

void PointGrid::rehash(std::size_t slotCount)
{
    std::vector<Cell> old(slotCount);
    old.swap(m_cells);
    for (const Cell& c : old)
        if (c.newest >= 0)
            m_cells[slotOf(c.key)] = c;
}

PointGrid::PointGrid(double cellSize)
    : m_cell(cellSize > 0 && std::isfinite(cellSize) ? cellSize : 1.0)
{
}

void PointGrid::reserve(std::size_t points)
{
    m_points.reserve(points);
    m_nextInCell.reserve(points);
    // One new table of the final size rather than one per doubling.
    std::size_t slotCount = m_cells.size();
    while (slotCount < points * 2)
        slotCount *= 2;
    if (slotCount > m_cells.size())
        rehash(slotCount);
}

bool PointGrid::cellOf(PointXY p, CellKey& key) const
{
    const double cx = std::floor(p.x / m_cell), cy = std::floor(p.y / m_cell);
    if (!(std::abs(cx) <= largestCellNumber && std::abs(cy) <= largestCellNumber))
        return false;
    key = {std::int64_t(cx), std::int64_t(cy)};
    return true;
}

int PointGrid::add(PointXY p)
{
    const int id = int(m_points.size());
    m_points.push_back(p);
    CellKey key;
    if (!cellOf(p, key)) {
        m_nextInCell.push_back(-1);
        if (std::isfinite(p.x) && std::isfinite(p.y))
            m_far.push_back(id);
        return id;
    }
    if ((m_usedCells + 1) * 2 > m_cells.size())
        grow();
    Cell& cell = m_cells[slotOf(key)];
    if (cell.newest < 0) {
        cell.key = key;
        ++m_usedCells;
    }
    m_nextInCell.push_back(cell.newest);
    cell.newest = id;
    return id;
}
