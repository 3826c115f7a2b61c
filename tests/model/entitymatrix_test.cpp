// The matrix an AutoCAD-family entity takes when it refuses to scale or turn itself: with no
// CAD at hand it is the array of rows, and kept in place about a point it leaves that point
// where it is and scales or turns everything else about it.

#include "model/editing/entitymatrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using platform::AutoValue;

namespace {

std::pair<double, double> applied(const AutoValue& matrix, double x, double y)
{
    const auto& rows = matrix.toArray();
    const auto row = [&](int r) {
        const auto& v = rows[size_t(r)].toArray();
        return v[0].toDouble() * x + v[1].toDouble() * y + v[3].toDouble();
    };
    return {row(0), row(1)};
}

TEST(EntityMatrix, KeptInPlaceItScalesOrTurnsAboutThePoint)
{
    const double turn = std::numbers::pi / 2;
    const struct
    {
        const char* name;
        EntityMatrix matrix;
        double x, y;
        // Where the point one unit to the right of (x, y) goes.
        double rightX, rightY;
    } cases[] = {
        {"scale 2.5", EntityMatrix::scaling(2.5), 3, 4, 3 + 2.5, 4},
        {"turn 90°", EntityMatrix::rotation(turn), 10, 5, 10, 6},
        {"turn -30° below zero", EntityMatrix::rotation(-std::numbers::pi / 6), -7, -2,
         -7 + std::cos(std::numbers::pi / 6), -2 - 0.5},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.name);
        c.matrix.keepInPlace(c.x, c.y);
        const AutoValue m = c.matrix.value();
        ASSERT_TRUE(m.isArray());
        const auto [px, py] = applied(m, c.x, c.y);
        EXPECT_NEAR(px, c.x, 1e-12);
        EXPECT_NEAR(py, c.y, 1e-12);
        const auto [rx, ry] = applied(m, c.x + 1, c.y);
        EXPECT_NEAR(rx, c.rightX, 1e-12);
        EXPECT_NEAR(ry, c.rightY, 1e-12);
    }
}

} // namespace
