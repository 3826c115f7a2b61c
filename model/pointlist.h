#pragma once

#include "common/planepoint.h"

#include <cstddef>
#include <span>
#include <vector>

// The points of the drawing model: x and y in the CAD drawing's own units (x the easting), z the
// height. Every vertex list of the model is a TPointList; it owns its points.

using TPointRec = PointXYZ;

class TPointList
{
public:
    TPointList() = default;
    TPointList(std::initializer_list<TPointRec> points)
        : m_points(points)
    {
    }

    int Count() const { return int(m_points.size()); }
    bool empty() const { return m_points.empty(); }

    // Indices outside 0..Count-1 raise std::out_of_range, the list's index error.
    const TPointRec& at(int i) const { return m_points.at(std::size_t(i)); }
    TPointRec& at(int i) { return m_points.at(std::size_t(i)); }
    double GetX(int i) const { return at(i).x; }
    double Gety(int i) const { return at(i).y; }
    double GetZ(int i) const { return at(i).z; }
    double x0() const { return at(0).x; }
    double y0() const { return at(0).y; }
    double z0() const { return at(0).z; }

    void AddPoint(double x, double y, double z) { m_points.push_back({x, y, z}); }
    void Add(const TPointRec& p) { m_points.push_back(p); }
    void Insert(int i, const TPointRec& p);
    void Delete(int i);
    void Clear() { m_points.clear(); }
    void reserve(int n) { m_points.reserve(std::size_t(n)); }

    const TPointRec& first() const { return at(0); }
    const TPointRec& last() const { return at(Count() - 1); }
    auto begin() const { return m_points.begin(); }
    auto end() const { return m_points.end(); }
    auto begin() { return m_points.begin(); }
    auto end() { return m_points.end(); }
    // The points in place, for the plane geometry routines (PolylineView).
    std::span<const TPointRec> points() const { return m_points; }
    std::vector<TPointRec>& items() { return m_points; }
    const std::vector<TPointRec>& items() const { return m_points; }

    friend bool operator==(const TPointList&, const TPointList&) = default;

private:
    std::vector<TPointRec> m_points;
};

// x, y and z exactly equal, no tolerance.
bool SamePoint(const TPointRec& a, const TPointRec& b);

// x of point i into x[i] and y into y[i], in list order, as far as the spans reach (the caller
// sizes them to Count()).
void PointListToXY(const TPointList& list, std::span<double> x, std::span<double> y);
// The same in the bridge's survey order: x[i] the point's y (the northing), y[i] its x, z[i]
// its z. The number of points written.
int PointListToSurvey(const TPointList& list, std::span<double> x, std::span<double> y,
                      std::span<double> z);

// Every point exactly equal to its predecessor is removed, so a run of equal points shrinks to
// its first. True when a point was removed.
bool RemoveDuplicatePoints(TPointList& list);
