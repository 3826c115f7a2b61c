#pragma once

#include <array>
#include <cmath>
#include <optional>
#include <vector>

namespace cadhost {

// A point or vector in drawing (world) coordinates.
struct Point3
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    friend Point3 operator+(Point3 a, Point3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Point3 operator-(Point3 a, Point3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Point3 operator*(Point3 a, double f) { return {a.x * f, a.y * f, a.z * f}; }
    friend bool operator==(Point3 a, Point3 b) = default;
    double length() const { return std::sqrt(x * x + y * y + z * z); }
};

double distance(Point3 a, Point3 b);
double dot(Point3 a, Point3 b);
Point3 cross(Point3 a, Point3 b);
Point3 normalized(Point3 v); // the zero vector stays zero

// An affine transformation: a 3x3 linear part followed by a translation.
class Transform
{
public:
    Transform() = default; // identity
    static Transform translation(Point3 offset);
    static Transform rotationZ(double angle, Point3 centre = {});
    static Transform scaling(double factor, Point3 centre = {});
    static Transform scaling(double sx, double sy, double sz, Point3 centre = {});
    // Row-major 4x4 matrix as automation's TransformBy takes it; the last row is ignored.
    static Transform fromMatrix(const std::array<double, 16>& rowMajor);

    Point3 apply(Point3 p) const;
    Point3 applyToVector(Point3 v) const; // no translation
    // this after other: (a * b).apply(p) == a.apply(b.apply(p))
    Transform operator*(const Transform& other) const;

    double determinant2d() const { return m[0][0] * m[1][1] - m[0][1] * m[1][0]; }
    // The scale factor of a length in the x-y plane when the transform is a similarity.
    double uniformScale() const;
    bool isUniformInPlane() const;
    double rotationAngle() const; // angle of the transformed x axis
    // The matrix element: rows 0-2, columns 0-2 the linear part, column 3 the translation.
    double element(int row, int column) const { return m[row][column]; }

private:
    double m[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
};

// An axis-aligned box; empty until the first point is added.
class BoundingBox
{
public:
    void add(Point3 p);
    void add(const BoundingBox& other);
    bool isEmpty() const { return !m_valid; }
    Point3 min() const { return m_min; }
    Point3 max() const { return m_max; }
    Point3 centre() const { return (m_min + m_max) * 0.5; }
    bool intersects2d(const BoundingBox& other) const;
    bool contains2d(const BoundingBox& other) const;

private:
    bool m_valid = false;
    Point3 m_min;
    Point3 m_max;
};

// A polyline segment from a to b with a bulge (tan of a quarter of the included angle):
// the arc's centre, radius and start/end angles, or nothing for a straight segment.
struct BulgeArc
{
    Point3 centre;
    double radius = 0.0;
    double startAngle = 0.0;
    double sweep = 0.0; // signed, counter-clockwise positive
};
std::optional<BulgeArc> bulgeArc(Point3 a, Point3 b, double bulge);

// Points along an arc (counter-clockwise sweep when positive), ends included.
void appendArcPoints(std::vector<Point3>& out, Point3 centre, double radius, double startAngle,
                     double sweep, double z);

double normalizedAngle(double angle); // into [0, 2 pi)

// Distance from p to the segment a-b in the x-y plane.
double distanceToSegment2d(Point3 p, Point3 a, Point3 b);
bool segmentIntersectsBox2d(Point3 a, Point3 b, const BoundingBox& box);

} // namespace cadhost
