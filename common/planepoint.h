#pragma once

#include <cstddef>
#include <span>
#include <vector>

// Points of the plane geometry routines. Coordinates are plane coordinates of the drawing, x the
// first axis, y the second; angles are radians counter-clockwise from the x axis.

struct PointXY
{
    double x = 0.0;
    double y = 0.0;
    friend bool operator==(const PointXY&, const PointXY&) = default;
};

struct PointXYZ
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    friend bool operator==(const PointXYZ&, const PointXYZ&) = default;
    constexpr PointXY xy() const { return {x, y}; }
};

// The extended-precision twin; a PointXY converts to it without loss.
struct PointExt
{
    long double x = 0.0L;
    long double y = 0.0L;
    constexpr PointExt() = default;
    constexpr PointExt(long double px, long double py)
        : x(px)
        , y(py)
    {
    }
    constexpr PointExt(PointXY p)
        : x(p.x)
        , y(p.y)
    {
    }
    constexpr PointXY xy() const { return {double(x), double(y)}; }
    friend bool operator==(const PointExt&, const PointExt&) = default;
};

// A coordinate of this value marks a removed point in work arrays.
inline constexpr double RemovedCoordinate = 1e20;

// The vertices of a polyline, read in place from plane points or from points with heights.
class PolylineView
{
public:
    PolylineView(std::span<const PointXY> points)
        : m_xy(points.data())
        , m_count(points.size())
    {
    }
    PolylineView(std::span<const PointXYZ> points)
        : m_xyz(points.data())
        , m_count(points.size())
    {
    }
    PolylineView(const std::vector<PointXY>& points)
        : PolylineView(std::span<const PointXY>(points))
    {
    }
    PolylineView(const std::vector<PointXYZ>& points)
        : PolylineView(std::span<const PointXYZ>(points))
    {
    }

    std::size_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    PointXY operator[](std::size_t i) const { return m_xyz ? m_xyz[i].xy() : m_xy[i]; }

private:
    const PointXY* m_xy = nullptr;
    const PointXYZ* m_xyz = nullptr;
    std::size_t m_count = 0;
};
