#pragma once

#include "common/polygonassembly.h"

#include <vector>

// Which parcels hold a point, without testing every parcel: a grid of the parcels' boxes
// gives the few whose box holds it.
class ParcelLocator
{
public:
    explicit ParcelLocator(const std::vector<AssembledPolygon>& polygons);

    // The parcels holding p inside their outline and outside their holes, in list order.
    std::vector<int> Containing(PointXY p) const;
    // The first of them; -1 when none holds it.
    int FirstContaining(PointXY p) const;

private:
    struct Box
    {
        double minX = 0, minY = 0, maxX = 0, maxY = 0;
    };
    long long cellOf(double x, double y) const;

    const std::vector<AssembledPolygon>& m_polygons;
    std::vector<Box> m_boxes;
    double m_minX = 0, m_minY = 0, m_cell = 1;
    long long m_columns = 1, m_rows = 1;
    // Parcels of each cell, in list order: start of each cell in m_members.
    std::vector<int> m_start;
    std::vector<int> m_members;
};
