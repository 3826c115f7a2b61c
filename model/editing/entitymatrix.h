#pragma once

#include "platform/autovalue.h"

#include <array>
#include <utility>

// The 4 × 4 matrix the AutoCAD family's TransformBy takes, for an entity that refuses to scale
// or turn itself: the application Library's matrix object where the CAD has one, else an array
// of four rows of four reals.
class EntityMatrix
{
public:
    // Scale by (factor, factor, 1), or turn by `angle` radians counter-clockwise about the
    // drawing's origin.
    static EntityMatrix scaling(double factor);
    static EntityMatrix rotation(double angle);

    // The translation part (row 0 and 1, column 3) that leaves the point (x, y) where it is, so
    // that the matrix scales or turns about it.
    void keepInPlace(double x, double y);
    platform::AutoValue value() const;

private:
    EntityMatrix() = default;
    void set(int row, int column, double value);

    platform::AutoValue m_object; // the Library's matrix, or empty
    std::array<std::array<double, 4>, 4> m_rows{};
};

// A point's x and y: its x and y properties (point objects), else its elements 0 and 1.
// Raises AutomationError when it has neither.
std::pair<double, double> PlanePoint(const platform::AutoValue& point);
