/*
 * Sorts the bounding boxes of the parcels into a grid once, then answers point queries from the
 * single cell the point falls in. The exact polygon test runs just for parcels of that cell whose
 * box holds the point. The polygons are held by reference, so the caller's list must outlive the
 * locator and stay unchanged.
 */
#include "tools/areas/parcellocator.h"

#include <algorithm>
#include <cmath>

ParcelLocator::ParcelLocator(const std::vector<AssembledPolygon>& polygons)
    : m_polygons(polygons)
{
    double maxX = 0, maxY = 0;
    bool any = false;
    for (const AssembledPolygon& polygon : polygons) {
        Box box;
        bool first = true;
        for (const PointXY& p : polygon.outline) {
            box = first ? Box{p.x, p.y, p.x, p.y}
                        : Box{std::min(box.minX, p.x), std::min(box.minY, p.y), std::max(box.maxX, p.x),
                              std::max(box.maxY, p.y)};
            first = false;
        }
        // Pushed for an empty outline too, so that boxes and polygons share their indices.
        m_boxes.push_back(box);
        if (polygon.outline.empty())
            continue;
        m_minX = any ? std::min(m_minX, box.minX) : box.minX;
        m_minY = any ? std::min(m_minY, box.minY) : box.minY;
        maxX = any ? std::max(maxX, box.maxX) : box.maxX;
        maxY = any ? std::max(maxY, box.maxY) : box.maxY;
        any = true;
    }
    // About one parcel a cell.
    const double side = std::max(1.0, std::ceil(std::sqrt(double(polygons.size()))));
    // For 100 parcels over 500 by 300 the side is 10, the cell 50 and the grid 11 by 7; the extra
    // column and row take in points on the far edge. The least size of 1e-3 avoids dividing by
    // zero.
    m_cell = std::max({(maxX - m_minX) / side, (maxY - m_minY) / side, 1e-3});
    m_columns = std::max(1LL, (long long)std::floor((maxX - m_minX) / m_cell) + 1);
    m_rows = std::max(1LL, (long long)std::floor((maxY - m_minY) / m_cell) + 1);
    std::vector<std::vector<int>> cells(std::size_t(m_columns * m_rows));
    for (std::size_t i = 0; i < polygons.size(); ++i) {
        if (polygons[i].outline.empty())
            continue;
        const Box& b = m_boxes[i];
        const long long c0 = (long long)std::floor((b.minX - m_minX) / m_cell);
        const long long c1 = std::min(m_columns - 1, (long long)std::floor((b.maxX - m_minX) / m_cell));
        const long long r0 = (long long)std::floor((b.minY - m_minY) / m_cell);
        const long long r1 = std::min(m_rows - 1, (long long)std::floor((b.maxY - m_minY) / m_cell));
        for (long long r = r0; r <= r1; ++r)
            for (long long c = c0; c <= c1; ++c)
                cells[std::size_t(r * m_columns + c)].push_back(int(i));
    }
    m_start.reserve(cells.size() + 1);
    for (const auto& cell : cells) {
        // The cells are laid end to end, with one closing entry after them: cells of 2, 0 and 1
        // parcels give the starts 0, 2, 2, 3.
        m_start.push_back(int(m_members.size()));
        m_members.insert(m_members.end(), cell.begin(), cell.end());
    }
    m_start.push_back(int(m_members.size()));
}

long long ParcelLocator::cellOf(double x, double y) const
{
    // The negated comparison also sends NaN to -1.
    if (!(x >= m_minX && y >= m_minY))
        return -1;
    const double c = std::floor((x - m_minX) / m_cell), r = std::floor((y - m_minY) / m_cell);
    if (!(c < double(m_columns) && r < double(m_rows)))
        return -1;
    return (long long)r * m_columns + (long long)c;
}

std::vector<int> ParcelLocator::Containing(PointXY p) const
{
    std::vector<int> found;
    const long long cell = cellOf(p.x, p.y);
    if (cell < 0)
        return found;
    // Indices were filed in rising order and once per cell, so the result keeps list order without
    // duplicates.
    for (int k = m_start[std::size_t(cell)]; k < m_start[std::size_t(cell) + 1]; ++k) {
        const int i = m_members[std::size_t(k)];
        const Box& b = m_boxes[std::size_t(i)];
        if (p.x >= b.minX && p.x <= b.maxX && p.y >= b.minY && p.y <= b.maxY &&
            PointInPolygonWithHoles(m_polygons[std::size_t(i)], true, p))
            found.push_back(i);
    }
    return found;
}

int ParcelLocator::FirstContaining(PointXY p) const
{
    const std::vector<int> found = Containing(p);
    return found.empty() ? -1 : found.front();
}
