#pragma once

#include "common/geopnt.h"
#include "common/pointgrid.h"

#include <QHash>
#include <QString>

#include <span>
#include <vector>

// The search for the nearest point of the coordinate tables. Over the points of the tables in
// their order, the point with the given number (any point when the number is empty), with a
// height when one is required, nearest to (x, y) in the plane and less than 5 000 000 away; the
// first of equally near points wins. It counts only when it lies within the radius.
//
// NearestTablePointByScan does that point by point; the index answers the same through a grid
// of the points, so that a search looks at the points near the place only.

// The nearest point's table and place, or null.
const TGeoPnt* NearestTablePointByScan(std::span<const TGeoPntList* const> tables,
                                       bool requireHeight, const QString& number, double x,
                                       double y, double radius);

class TablePointIndex
{
public:
    // The tables must outlive the index and stay as they are.
    explicit TablePointIndex(std::span<const TGeoPntList* const> tables);

    const TGeoPnt* nearest(bool requireHeight, const QString& number, double x, double y,
                           double radius) const;

private:
    std::vector<const TGeoPntList*> m_tables;
    std::vector<const TGeoPnt*> m_points; // the grid's ids
    PointGrid m_grid;
    mutable QHash<QString, std::vector<int>> m_byNumber; // made on the first search by number
    mutable bool m_numbersIndexed = false;
};
