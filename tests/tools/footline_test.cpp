// The foot line's pruned searches answer as the plane geometry routines do on the whole line.

#include "tools/slopes/footline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

TEST(FootLine, AnswersAsTheWholeLineDoes)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<double> step(-1, 4), across(-30, 30);
    std::vector<PointXYZ> points;
    double x = 0;
    for (int i = 0; i < 300; ++i) {
        x += step(random);
        points.push_back({x, 10 * std::sin(i / 7.0) + across(random) / 10, 0});
    }
    const FootLine foot(points);
    std::uniform_real_distribution<double> px(-20, x + 20), py(-40, 40);
    std::uniform_int_distribution<int> hint(-1, 300);
    for (int i = 0; i < 3000; ++i) {
        const PointXY p{px(random), py(random)};
        for (const int side : {-1, 0, 1}) {
            const PolylinePoint whole = NearestPointOnPolylineSide(points, p, side);
            const PolylinePoint pruned = foot.nearestOnSide(p, side, hint(random));
            ASSERT_EQ(pruned.number, whole.number) << p.x << " " << p.y << " " << side;
            ASSERT_EQ(pruned.point, whole.point);
        }
        ASSERT_EQ(foot.nearestVertex(p), NearestVertex(points, p));
    }
}

} // namespace
