/*
 * Moves a small model between two plane coordinate systems and compares its coordinates before and
 * after. visitedPoints copies out the points that ForEachModelPoint reaches, which are the ones
 * the transformation is expected to change. Known point pairs check the result against given
 * values, and the way back checks the remaining points. What is not visited has to keep its value
 * exactly, and so has the whole model when the transformation reports a failure.
 */
#include "model/modeltransform.h"
#include "modelbuilders.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace modeltest;

namespace {

// Points of zone 6 of the 2000 system and the same points in the 1992 system, survey order
// (northing, easting).
struct KnownPoint
{
    double north2000, east2000, north1992, east1992;
};
constexpr KnownPoint known[] = {
    {5763372.029, 6568671.888, 459309.209, 500000.000},
    {5763017.834, 6534336.259, 459427.197, 465685.134},
};

// EXPECT is used and not ASSERT, because ASSERT returns without a value and so compiles only in a
// function that returns void.
CoordinateTransform between(const QString& source, const QString& target)
{
    CoordinateTransform t;
    EXPECT_TRUE(t.SetSourceSystem(source, false));
    EXPECT_TRUE(t.SetTargetSystem(target, false));
    return t;
}

// A model in zone 6 of the 2000 system: the drawing's x is the easting, y the northing.
std::unique_ptr<CmEntities> mixedModel()
{
    const KnownPoint& a = known[0];
    const KnownPoint& b = known[1];
    auto model = std::make_unique<CmEntities>();
    // The tests fetch entities by index, from 0 for this polyline to 5 for the nested groups, so
    // the order of adding matters. Its first two vertices are the known points; the third has no
    // known counterpart and is checked by going there and back.
    model->AddEntity(polyline({{a.east2000, a.north2000, 101},
                               {b.east2000, b.north2000, 102},
                               {a.east2000 + 10, a.north2000 - 20, 103}}));
    auto tree = symbol("drzewo", b.east2000, b.north2000);
    tree->z = 99;
    tree->rotation = 0.5;
    // The attribute text, the label with its leader, the circle and the arc are here to show what
    // the visit passes over.
    tree->Attributes.AddEntity(text("lipa", b.east2000 + 1, b.north2000 + 1));
    model->AddEntity(std::move(tree));
    auto label = text("opis", a.east2000, a.north2000);
    label->Leader = polyline({{a.east2000, a.north2000}, {a.east2000 + 10, a.north2000 + 10}});
    model->AddEntity(std::move(label));
    model->AddEntity(circle(a.east2000 + 30, a.north2000, 5));
    model->AddEntity(arc(a.east2000 + 40, a.north2000, 5, 0, 1));
    // Two groups around one polyarc show whether the visit goes down more than one level.
    model->AddEntity(groupOf(groupOf(polyarc({{{a.east2000 - 50, a.north2000 + 5, 7}, 0.25},
                                              {{a.east2000 - 40, a.north2000 + 5, 7}, 0}}))));
    return model;
}

std::vector<PointXYZ> visitedPoints(CmEntities& model)
{
    std::vector<PointXYZ> points;
    // The callback gets references to the model's own coordinates, hence the non-const model, but
    // here they are only copied. The visiting order lets two lists be compared index by index.
    ForEachModelPoint(model, [&](double& x, double& y, double& z) { points.push_back({x, y, z}); });
    return points;
}

} // namespace

// Six points in all: three vertices of the polyline, the symbol's insertion point and the two
// vertices inside the nested groups.
TEST(ModelTransform, PointsVisited)
{
    const auto model = mixedModel();
    const KnownPoint& a = known[0];
    const KnownPoint& b = known[1];
    EXPECT_EQ(visitedPoints(*model),
              (std::vector<PointXYZ>{{a.east2000, a.north2000, 101},
                                     {b.east2000, b.north2000, 102},
                                     {a.east2000 + 10, a.north2000 - 20, 103},
                                     {b.east2000, b.north2000, 99},
                                     {a.east2000 - 50, a.north2000 + 5, 7},
                                     {a.east2000 - 40, a.north2000 + 5, 7}}));
}

TEST(ModelTransform, TransformAndInverse)
{
    const auto model = mixedModel();
    // Has to be taken first, because TransformModel changes the model in place.
    const std::vector<PointXYZ> before = visitedPoints(*model);
    ASSERT_EQ(TransformModel(*model, between("2000/6", "1992")), TransformStatus::Done);

    const std::vector<PointXYZ> moved = visitedPoints(*model);
    // The loops below index both lists together, so a difference in size must stop the test here.
    ASSERT_EQ(moved.size(), before.size());
    // The first two vertices are the known points: y went in as the northing.
    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(moved[std::size_t(i)].y, known[i].north1992, 0.001) << i;
        EXPECT_NEAR(moved[std::size_t(i)].x, known[i].east1992, 0.001) << i;
    }
    for (std::size_t i = 0; i < moved.size(); ++i)
        EXPECT_EQ(moved[i].z, before[i].z) << "heights stay";

    const auto* tree = ExactlyAs<CmSymbolEntity>(model->GetEntity(1));
    // Only the symbol's position moves; its rotation is not adjusted to the direction of the new
    // grid.
    EXPECT_EQ(tree->rotation, 0.5);
    const auto* lipa = ExactlyAs<CmTextEntity>(tree->Attributes.GetEntity(0));
    EXPECT_EQ(lipa->x, known[1].east2000 + 1) << "attribute texts keep their place";
    const auto* label = ExactlyAs<CmTextEntity>(model->GetEntity(2));
    EXPECT_EQ(label->x, known[0].east2000);
    EXPECT_EQ(label->Leader->Vertices.GetX(1), known[0].east2000 + 10) << "leaders keep theirs";
    EXPECT_EQ(ExactlyAs<CmCircleEntity>(model->GetEntity(3))->x, known[0].east2000 + 30);
    const auto* arcOf = ExactlyAs<CmArcEntity>(model->GetEntity(4));
    EXPECT_EQ(arcOf->y, known[0].north2000);
    EXPECT_EQ(arcOf->sweepAngle, 1);
    const auto* deep = ExactlyAs<CmPolyarcEntity>(
        ExactlyAs<CmEntities>(ExactlyAs<CmEntities>(model->GetEntity(5))->GetEntity(0))
            ->GetEntity(0));
    EXPECT_EQ(deep->Bulges, (std::vector<double>{0.25, 0}));
    // before[4] is the polyarc's first vertex, after three points of the polyline and one of the
    // tree.
    EXPECT_NE(deep->Vertices.GetX(0), before[4].x) << "two groups deep is moved too";

    // Starts from the points already moved, so the errors of both directions together must stay
    // within a millimetre.
    ASSERT_EQ(TransformModel(*model, between("1992", "2000/6")), TransformStatus::Done);
    const std::vector<PointXYZ> back = visitedPoints(*model);
    for (std::size_t i = 0; i < back.size(); ++i) {
        EXPECT_NEAR(back[i].x, before[i].x, 0.001) << i;
        EXPECT_NEAR(back[i].y, before[i].y, 0.001) << i;
        EXPECT_EQ(back[i].z, before[i].z);
    }
}

// The coordinates need not come back bit for bit, but the tolerance is ten times tighter than for
// the way there and back.
TEST(ModelTransform, SameSystemKeepsPoints)
{
    const auto model = mixedModel();
    const std::vector<PointXYZ> before = visitedPoints(*model);
    ASSERT_EQ(TransformModel(*model, between("2000/6", "2000/6")), TransformStatus::Done);
    const std::vector<PointXYZ> after = visitedPoints(*model);
    for (std::size_t i = 0; i < after.size(); ++i) {
        EXPECT_NEAR(after[i].x, before[i].x, 1e-4) << i;
        EXPECT_NEAR(after[i].y, before[i].y, 1e-4) << i;
    }
}

// One point beyond the formulas, or a side never set, leaves the whole model as it was.
TEST(ModelTransform, AModelThatCannotBeMovedWhollyStaysAsItWas)
{
    const struct
    {
        const char* what;
        QString source, target;
        bool farPoint;
        TransformStatus status;
    } cases[] = {
        {"a point beyond the formulas", "2000/6", "1992", true, TransformStatus::OutsideDomain},
        {"no source system", "", "1992", false, TransformStatus::UnknownSystem},
        {"an unknown target", "2000/6", "1993", false, TransformStatus::UnknownSystem},
    };
    for (const auto& c : cases) {
        const auto model = mixedModel();
        // The far point is added last, behind points that can be transformed. A transformation
        // that wrote each point as it went would have changed those before meeting it.
        if (c.farPoint)
            model->AddEntity(polyline({{1e20, 5763372}}));
        const std::vector<PointXYZ> before = visitedPoints(*model);
        CoordinateTransform t;
        // The setters' results are not checked here, unlike in between, since some cases give a
        // name that is expected not to work. The status from TransformModel has to report it.
        t.SetSourceSystem(c.source, false);
        t.SetTargetSystem(c.target, false);
        EXPECT_EQ(TransformModel(*model, t), c.status) << c.what;
        // Compared without a tolerance, so shifting the points and then calculating them back
        // would not be good enough.
        EXPECT_EQ(visitedPoints(*model), before) << c.what;
    }

    // A model with no points has nothing that can fail and counts as done.
    CmEntities empty;
    EXPECT_EQ(TransformModel(empty, between("2000/6", "1992")), TransformStatus::Done);
}
