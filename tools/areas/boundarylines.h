#pragma once

#include "common/polygonassembly.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

class CmEntity;

// One ring of a parcel as the ground has it: the arcs of the boundary are arcs, not the chords
// the assembly worked with.
struct ParcelRing
{
    // The boundary points in the ring's order: the drawn vertices and the places where lines
    // meet, not the points that only follow an arc.
    std::vector<PointXY> corners;
    // The length along the boundary from each corner to the next (the last to the first).
    std::vector<double> sides;
    // Whether the side from that corner runs along an arc.
    std::vector<bool> arcSides;
    double area = 0.0;
    double perimeter = 0.0;
};

// The boundary lines of the parcels as the polygon assembly takes them: straight pieces as they
// are drawn; arcs of polyarcs, arc elements and circles as chains of chords that stay so near
// the arc that a line ending on the arc meets them. The arcs are remembered, so that a ring's
// area and lengths follow the arcs.
class BoundaryLines
{
public:
    // A polyline, polyarc, arc or circle; any other entity is left out.
    void Add(const CmEntity& entity);

    const std::vector<BoundarySegment>& Segments() const { return m_segments; }

    // A ring of the assembly's result measured along the boundary drawn.
    ParcelRing Measure(const std::vector<PointXY>& ring) const;

private:
    struct Arc
    {
        PointXY centre;
        double radius = 0.0;
    };
    struct Piece
    {
        PointXY a, b;
        int arc = 0;
    };
    struct Cell
    {
        std::int64_t cx = 0, cy = 0;
        friend bool operator==(const Cell&, const Cell&) = default;
    };
    struct CellHash
    {
        std::size_t operator()(const Cell& c) const;
    };

    void addStraight(PointXY a, PointXY b);
    void addArc(PointXY centre, double radius, double start, double sweep);
    void addCorner(PointXY p);
    bool isCorner(PointXY p) const;
    // The arc a straight edge of a ring follows, -1 when it follows none.
    int arcOf(PointXY a, PointXY b) const;

    std::vector<BoundarySegment> m_segments;
    std::vector<Arc> m_arcs;
    std::vector<Piece> m_pieces;
    std::unordered_map<Cell, std::vector<int>, CellHash> m_pieceCells;
    std::unordered_map<Cell, std::vector<PointXY>, CellHash> m_cornerCells;
};

// The area of a parcel: its outline less its holes.
double ParcelArea(const ParcelRing& outline, const std::vector<ParcelRing>& holes);
