#pragma once

#include "common/planepoint.h"

#include <QString>

#include <cstdint>
#include <unordered_map>
#include <vector>

class PointTables;

// A boundary point as the parcel report lists it: survey X (northing) and Y (easting).
struct CornerPoint
{
    QString number;
    double X = 0.0;
    double Y = 0.0;
};

// The numbers of the boundary points of one run. A corner takes the point of the coordinate
// tables that lies there (within 5 mm: the tables keep centimetres, the drawing need not), else
// the number this run already gave that corner, else the next new number when new points are
// numbered, else "?". New points keep coordinates rounded to centimetres.
class CornerNumbers
{
public:
    static constexpr double kTolerance = 0.005;

    // No tables: every corner is new.
    CornerNumbers(const PointTables* tables, bool numberNew, const QString& nextNumber);

    // The corner at a vertex of the drawing (CAD x = Y, y = X).
    CornerPoint At(PointXY vertex);

    // The number the next new point gets.
    const QString& NextNumber() const { return m_next; }
    // The points numbered in this run, in the order they got their numbers.
    const std::vector<CornerPoint>& NewPoints() const { return m_new; }

private:
    struct Cell
    {
        std::int64_t cx = 0, cy = 0;
        friend bool operator==(const Cell&, const Cell&) = default;
    };
    struct CellHash
    {
        std::size_t operator()(const Cell& c) const;
    };
    struct Numbered
    {
        PointXY vertex;
        int point = 0;
    };
    static Cell cellOf(PointXY p);

    const PointTables* m_tables;
    const bool m_numberNew;
    QString m_next;
    std::vector<CornerPoint> m_new;
    std::unordered_map<Cell, std::vector<Numbered>, CellHash> m_numbered;
};
