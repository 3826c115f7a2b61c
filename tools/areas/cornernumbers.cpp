/*
 * Gives a boundary vertex its number and survey coordinates, trying the coordinate tables first,
 * then the points already numbered in this run, and then a new number. Numbered vertices are kept
 * in a grid, so parcels sharing a corner get the same point. The answers therefore depend on the
 * order of the calls.
 */
#include "tools/areas/cornernumbers.h"

#include "common/numbers.h"
#include "common/textvalues.h"
#include "definitions/pointlabels.h"

#include <algorithm>
#include <cmath>

std::size_t CornerNumbers::CellHash::operator()(const Cell& c) const
{
    return std::hash<std::int64_t>()(c.cx * 0x9E3779B97F4A7C15LL ^ c.cy);
}

CornerNumbers::Cell CornerNumbers::cellOf(PointXY p)
{
    // Far beyond any ground the cells saturate instead of overflowing.
    const auto cell = [](double v) { return std::int64_t(std::clamp(std::floor(v / kTolerance), -1e18, 1e18)); };
    return {cell(p.x), cell(p.y)};
}

CornerNumbers::CornerNumbers(const PointTables* tables, bool numberNew, const QString& nextNumber)
    : m_tables(tables)
    , m_numberNew(numberNew)
    , m_next(nextNumber)
{
}

CornerPoint CornerNumbers::At(PointXY vertex)
{
    CornerPoint point;
    double h = 0.0;
    // The drawing's y is passed as survey X and its x as Y.
    if (m_tables &&
        m_tables->FindNearestTablePoint(false, point.number, vertex.y, vertex.x, kTolerance, point.X, point.Y, h))
        return point;
    point.number.clear();
    const Cell home = cellOf(vertex);
    const Numbered* nearest = nullptr;
    double best = kTolerance;
    // Cells are as wide as the tolerance, so the neighbours cover every match.
    for (std::int64_t dx = -1; dx <= 1; ++dx)
        for (std::int64_t dy = -1; dy <= 1; ++dy) {
            const auto it = m_numbered.find({home.cx + dx, home.cy + dy});
            if (it == m_numbered.end())
                continue;
            for (const Numbered& n : it->second) {
                const double d = std::hypot(n.vertex.x - vertex.x, n.vertex.y - vertex.y);
                if (d <= best) {
                    best = d;
                    nearest = &n;
                }
            }
        }
    if (nearest)
        return m_new[std::size_t(nearest->point)];
    point.X = RoundToDigit(vertex.y, -2);
    point.Y = RoundToDigit(vertex.x, -2);
    if (!m_numberNew) {
        point.number = QStringLiteral("?");
        return point;
    }
    point.number = m_next;
    m_next = IncNumberInText(m_next);
    // Keeps the exact vertex: rounding to centimetres can shift a point by 0.007, beyond the
    // tolerance.
    m_numbered[home].push_back({vertex, int(m_new.size())});
    m_new.push_back(point);
    return point;
}
