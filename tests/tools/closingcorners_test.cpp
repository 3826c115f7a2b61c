// The corners an open outline can be closed through: which are offered, where, at what height.

#include "tools/closeline/closingcorners.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using Corner = std::optional<PointXYZ>;

struct CornerCase
{
    const char* name;
    std::vector<PointXYZ> vertices;
    Corner intersection, firstPerpendicular, lastPerpendicular, perpendiculars;
};

void expectCorner(const Corner& found, const Corner& expected, const char* which)
{
    ASSERT_EQ(found.has_value(), expected.has_value()) << which;
    if (!expected)
        return;
    EXPECT_NEAR(found->x, expected->x, 1e-9) << which;
    EXPECT_NEAR(found->y, expected->y, 1e-9) << which;
    EXPECT_NEAR(found->z, expected->z, 1e-9) << which;
}

TEST(ClosingCorners, OfferedCornersLieWhereTheirLinesCross)
{
    const std::vector<CornerCase> cases = {
        // Three vertices: no crossing of first and last segment; both single perpendiculars
        // run parallel to the segment they should meet.
        {"u of three", {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, {}, {}, {}, PointXYZ{0, 10, 0}},
        // A square with a corner missing: the ends meet at the corner.
        {"corner missing",
         {{5, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 5, 0}},
         PointXYZ{0, 0, 0}, {}, {}, PointXYZ{5, 5, 0}},
        // A square with a side missing: first and last segment parallel.
        {"side missing",
         {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}},
         {}, PointXYZ{0, 10, 0}, PointXYZ{0, 0, 0}, {}},
        // A slanted last side, each corner apart; heights from 0 at the first vertex to 12 at
        // the last, read at the corner's foot on the line between them.
        {"slanted",
         {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {2, 12, 12}},
         PointXYZ{50, 0, 12 * 100 / 148.0}, PointXYZ{0, 12.5, 12 * 150 / 148.0},
         PointXYZ{-1, 0, 12 * -2 / 148.0}, PointXYZ{0, 4, 12 * 48 / 148.0}},
    };
    for (const CornerCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ClosingCorners corners = FindClosingCorners(c.vertices);
        expectCorner(corners.IntersectionPoint, c.intersection, "intersection");
        expectCorner(corners.FirstPerpendicularPoint, c.firstPerpendicular, "first perpendicular");
        expectCorner(corners.LastPerpendicularPoint, c.lastPerpendicular, "last perpendicular");
        expectCorner(corners.PerpendicularsPoint, c.perpendiculars, "perpendiculars");
    }
}

// A corner counts only less than 10000 from the first vertex.
TEST(ClosingCorners, ACornerTenThousandAwayIsNotOffered)
{
    const auto crossingAt = [](double x) {
        return FindClosingCorners({{0, 0, 0}, {1, 0, 0}, {x, 7, 0}, {x, 3, 0}, {x, 1, 0}}).IntersectionPoint;
    };
    EXPECT_TRUE(crossingAt(9999.99).has_value());
    EXPECT_FALSE(crossingAt(10000.0).has_value());
}

// Segments without a direction never give a corner (no point of no number reaches the CAD).
TEST(ClosingCorners, EndSegmentsOfNoLengthOfferNothingThatNeedsThem)
{
    const ClosingCorners firstFlat = FindClosingCorners({{0, 0, 0}, {0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}});
    EXPECT_FALSE(firstFlat.IntersectionPoint);
    EXPECT_FALSE(firstFlat.FirstPerpendicularPoint);
    EXPECT_FALSE(firstFlat.LastPerpendicularPoint);
    EXPECT_FALSE(firstFlat.PerpendicularsPoint);
    const ClosingCorners lastFlat = FindClosingCorners({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 10, 0}});
    EXPECT_FALSE(lastFlat.IntersectionPoint);
    EXPECT_FALSE(lastFlat.FirstPerpendicularPoint);
    EXPECT_FALSE(lastFlat.LastPerpendicularPoint);
    EXPECT_FALSE(lastFlat.PerpendicularsPoint);
}

} // namespace
