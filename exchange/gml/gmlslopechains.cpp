/*
 * Cuts a closed ring into two vertex chains by walking it once round from the first foot end. A
 * state, 0 before that end, 1 on the foot and 2 on the top, decides which chain takes an index.
 * Short connecting edges are then trimmed off the top, and the indices left become points.
 */
#include "exchange/gml/gmlslopechains.h"

#include "common/angles.h"
#include "model/cadmodel.h"

#include <cmath>
#include <numbers>

namespace {


double chainDistance(const TPointList& ring, int a, int b)
{
    return std::hypot(ring.GetX(a) - ring.GetX(b), ring.Gety(a) - ring.Gety(b));
}

// The angle at a vertex between its ring neighbours, on the inside of the ring.
double interiorAngle(const TPointList& ring, int i, bool clockwise)
{
    const int n = ring.Count();
    const TPointRec& v = ring.at(i);
    const TPointRec& next = ring.at((i + 1) % n);
    const TPointRec& prev = ring.at((i + n - 1) % n);
    // With x and y swapped a clockwise ring runs counter-clockwise, its inside on the left.
    const double angle = double(SweepAngle({next.y, next.x}, {prev.y, prev.x}, {v.y, v.x}));
    return clockwise ? angle : 2 * std::numbers::pi - angle;
}

// The inner angle may reach about 96 degrees and the end angle may fall to about 67, so a somewhat
// leaning edge still counts.
bool rightAngledEnd(const TPointList& ring, int inner, int end, bool clockwise)
{
    return interiorAngle(ring, inner, clockwise) < std::numbers::pi / 2 + 0.1 &&
           interiorAngle(ring, end, clockwise) > std::numbers::pi / 2 - 0.4;
}

} // namespace

std::optional<SlopeChains> SplitSlopeRing(const CmPolylineEntity& ring, const PointXY& first,
                                          const PointXY& second)
{
    const TPointList& v = ring.Vertices;
    const int n = v.Count();
    if (n == 0)
        return std::nullopt;
    const auto at = [&](int i, const PointXY& p) { return v.GetX(i) == p.x && v.Gety(i) == p.y; };
    std::vector<int> foot, top;
    int state = 0, start = -1;
    const auto step = [&](int i) {
        if (state == 1)
            foot.push_back(i);
        // Stands between the two pushes so that the second end closes the foot and also opens the
        // top.
        if (state == 1 && at(i, second))
            state = 2;
        if (state == 2)
            top.push_back(i);
    };
    for (int i = 0; i < n; ++i) {
        if (state == 0 && at(i, first)) {
            start = i;
            state = 1;
        }
        step(i);
    }
    if (state == 0)
        return std::nullopt;
    // Goes on past the ring's end up to and including the start: with 4 vertices, start 2 and
    // second end at 0, the foot is 2, 3, 0 and the top 0, 1, 2.
    for (int i = 0; i <= start; ++i)
        step(i);
    if (state != 2)
        return std::nullopt;

    const bool clockwise = ring.GetArea() >= 0;
    // Equal ends give a foot of one vertex; the size test keeps foot.size() - 2 in range.
    if (top.size() >= 3 && foot.size() >= 2 &&
        chainDistance(v, top[0], top[1]) < chainDistance(v, foot[foot.size() - 2], top[0]) / 2 &&
        rightAngledEnd(v, top[1], top[0], clockwise))
        top.erase(top.begin());
    // Tested again because the first trim may have shortened the top, which keeps at least two
    // points.
    if (top.size() >= 3 && foot.size() >= 2) {
        const auto last = top.size() - 1;
        if (chainDistance(v, top[last - 1], top[last]) < chainDistance(v, top[last], foot[1]) / 2 &&
            rightAngledEnd(v, top[last - 1], top[last], clockwise))
            top.pop_back();
    }
    SlopeChains chains;
    for (int i : foot)
        chains.foot.push_back(v.at(i));
    for (int i : top)
        chains.top.push_back(v.at(i));
    return chains;
}
