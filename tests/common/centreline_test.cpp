#include "common/centreline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using Line = std::vector<PointXYZ>;

bool hasPoint(const Line& line, PointXYZ p)
{
    return std::any_of(line.begin(), line.end(), [&](const PointXYZ& q) {
        return std::abs(q.x - p.x) < 1e-9 && std::abs(q.y - p.y) < 1e-9 &&
               std::abs(q.z - p.z) < 1e-9;
    });
}

} // namespace

TEST(CentreLine, MidpointsOfPairedVerticesWithMeanHeights)
{
    const Line a{{0, 0, 10}, {10, 0, 10}, {20, 0, 10}};
    const Line b{{0, 2, 20}, {10, 2, 20}, {20, 2, 20}};
    const Line expected{{0, 1, 15}, {10, 1, 15}, {20, 1, 15}};
    EXPECT_EQ(CentreLineBetweenPolylines(a, b), expected);
    const Line backwards(b.rbegin(), b.rend());
    EXPECT_EQ(CentreLineBetweenPolylines(a, backwards), expected);
    EXPECT_TRUE(CentreLineBetweenPolylines(a, Line{}).empty());
}

TEST(CentreLine, EveryVertexOfLongEdgesPairs)
{
    // Vertices of b sit between those of a: each one gives its own point, far more than a
    // fixed work list of a few hundred pairs would hold.
    Line a, b;
    const int n = 300;
    for (int i = 0; i <= n; ++i)
        a.push_back({double(i), 0, 0});
    for (int i = 0; i < n; ++i)
        b.push_back({i + 0.5, 0.2, 10});
    const Line centre = CentreLineBetweenPolylines(a, b);
    ASSERT_EQ(centre.size(), std::size_t(2 * n + 1));
    for (std::size_t k = 0; k < centre.size(); ++k) {
        // The end vertices of a lie beyond b and pair with b's end vertices.
        const double x = k == 0 ? 0.25 : k == centre.size() - 1 ? n - 0.25 : k * 0.5;
        EXPECT_NEAR(centre[k].x, x, 1e-9) << k;
        EXPECT_NEAR(centre[k].y, 0.1, 1e-9) << k;
        EXPECT_NEAR(centre[k].z, 5, 1e-9) << k;
    }
}

TEST(CentreLine, CrossingEdgesMeetOnTheLine)
{
    const Line a{{0, 0, 0}, {10, 0, 0}, {20, 0, 0}};
    const Line b{{0, 1, 10}, {20, -3, 30}};
    const Line centre = CentreLineBetweenPolylines(a, b);
    EXPECT_TRUE(hasPoint(centre, {5, 0, 7.5}));
    EXPECT_TRUE(std::is_sorted(centre.begin(), centre.end(),
                               [](const PointXYZ& p, const PointXYZ& q) { return p.x < q.x; }));
}

TEST(CentreLine, RungsThroughTheirOwnEdgeAreDropped)
{
    const Line a{{0, 0, 0}, {10, 0, 0}, {10, -10, 0}};
    // b folds back: its last vertex can only reach a by crossing b itself.
    const Line b{{0, 1, 0}, {12, 1, 0}, {4, 1.5, 0}};
    const Line centre = CentreLineBetweenPolylines(a, b);
    EXPECT_FALSE(hasPoint(centre, {4, 0.75, 0}));
    // The far corner of a reaches b only along a's own upright.
    EXPECT_FALSE(hasPoint(centre, {11, -4.5, 0}));
    EXPECT_TRUE(hasPoint(centre, {0, 0.5, 0}));
}
