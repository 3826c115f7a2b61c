/*
 * Checks the in-memory drawing model without any CAD: the defaults of new entities, exact class
 * tests, ownership inside a group, and the values computed from vertices, bulges, attributes,
 * leaders and arcs. Each test builds its own entities, partly through the helpers of modeltest, so
 * no state passes between tests and their order does not matter. Groups own their members through
 * unique_ptr, and the geometry tests compare results with figures that can be worked out by hand.
 */
#include "model/cadmodel.h"
#include "modelbuilders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace modeltest;

TEST(CadModel, NewEntitiesHaveTheirDefaults)
{
    const CmSymbolEntity symbol;
    EXPECT_EQ(symbol.scale, 1.0);
    EXPECT_EQ(symbol.Attributes.Count(), 0);
    EXPECT_EQ(symbol.rotation, 0.0);
    EXPECT_TRUE(symbol.Layer.isEmpty());
    EXPECT_EQ(symbol.Color, 0);
    EXPECT_FALSE(symbol.Selected);

    const CmTextEntity text;
    EXPECT_EQ(text.FontHeight, 1.0);
    EXPECT_EQ(text.FontWidith, 1.0);
    EXPECT_EQ(text.alignment, 0);
    EXPECT_FALSE(text.mask);
    // A null leader is a regular state: GetDestinationPoint then falls back on the text's own
    // position.
    EXPECT_EQ(text.Leader, nullptr);

    const CmPolyarcEntity arcs;
    EXPECT_FALSE(arcs.Closed);
    EXPECT_EQ(arcs.Weight, 0.0f);
    EXPECT_TRUE(arcs.LineStyle.isEmpty());
}

// IsExactly compares the object's own class and accepts no relative of it, so code that wants
// polylines and polyarcs alike has to ask PolylineOrPolyarc, which yields null for other classes.
TEST(CadModel, ClassesAreTestedExactly)
{
    const CmArcEntity arc;
    const CmPolyarcEntity arcs;
    EXPECT_FALSE(IsExactly<CmCircleEntity>(&arc));
    EXPECT_TRUE(IsExactly<CmArcEntity>(&arc));
    EXPECT_FALSE(IsExactly<CmPolylineEntity>(&arcs));
    EXPECT_EQ(PolylineOrPolyarc(&arcs), &arcs);
    EXPECT_EQ(PolylineOrPolyarc(&arc), nullptr);
    EXPECT_FALSE(IsExactly<CmTextEntity>(nullptr));
}

TEST(CadModel, GroupMembers)
{
    CmEntities model;
    model.AddEntity(withHandle(text("a", 0, 0), "A"));
    // A null entity is dropped without taking an index, which is why the count below is 3 and the
    // polyline sits at index 1.
    model.AddEntity(nullptr);
    CmPolylineEntity& line = model.Add<CmPolylineEntity>();
    line.Handle = "B";
    model.AddEntity(withHandle(circle(0, 0, 1), "C"));
    ASSERT_EQ(model.Count(), 3);
    EXPECT_EQ(model.GetEntity(1), &line);
    EXPECT_EQ(model.GetEntity(-1), nullptr);
    EXPECT_EQ(model.GetEntity(3), nullptr);

    // Taking a member closes the gap: "C" moves from index 2 to 1, so index 2 is then out of range
    // and yields null.
    const std::unique_ptr<CmEntity> taken = model.TakeEntity(1);
    EXPECT_EQ(taken.get(), &line); // handed over, not freed
    EXPECT_EQ(model.Count(), 2);
    EXPECT_EQ(model.GetEntity(1)->Handle, "C");
    EXPECT_EQ(model.TakeEntity(2), nullptr);

    const std::unique_ptr<CmEntity> old = model.ReplaceEntity(0, withHandle(text("b", 1, 1), "D"));
    EXPECT_EQ(old->Handle, "A");
    EXPECT_EQ(model.GetEntity(0)->Handle, "D");
    // A null replacement is refused: nothing is handed back and "D" keeps its place.
    EXPECT_EQ(model.ReplaceEntity(0, nullptr), nullptr);
    EXPECT_EQ(model.GetEntity(0)->Handle, "D");
}

TEST(CadModel, DeselectAllLeavesNestedGroups)
{
    CmEntities model;
    model.Add<CmTextEntity>().Selected = true;
    CmEntities& inner = model.Add<CmEntities>();
    inner.Selected = true;
    inner.Add<CmCircleEntity>().Selected = true;
    // Only the flags of direct members are cleared. The inner group is itself such a member and
    // loses its flag, while the circle within it stays selected.
    model.DeselectAll();
    EXPECT_FALSE(model.GetEntity(0)->Selected);
    EXPECT_FALSE(inner.Selected);
    EXPECT_TRUE(inner.GetEntity(0)->Selected);
}

TEST(CadModel, PolylineArea)
{
    // The area is signed, positive for clockwise order with y pointing up. The triangle gives 4 *
    // 3 / 2 = 6, and repeating its first vertex adds only an edge of zero length.
    const struct
    {
        const char* what;
        std::unique_ptr<CmPolylineEntity> line;
        double area;
    } cases[] = {
        {"clockwise square", polyline({{0, 0}, {0, 1}, {1, 1}, {1, 0}}), 1.0},
        {"counter-clockwise square", polyline({{0, 0}, {1, 0}, {1, 1}, {0, 1}}), -1.0},
        {"triangle", polyline({{0, 0}, {0, 4}, {3, 0}}), 6.0},
        {"triangle closed by its first vertex", polyline({{0, 0}, {0, 4}, {3, 0}, {0, 0}}), 6.0},
        {"one vertex", polyline({{5, 5}}), 0.0},
        {"a polyarc: bulges not used",
         polyarc({{{0, 0}, 1.0}, {{0, 1}, 1.0}, {{1, 1}, 1.0}, {{1, 0}, 1.0}}), 1.0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(c.line->GetArea(), c.area) << c.what;
    // One vertex gives 0, but a polyline with none throws, so callers must check for vertices
    // first.
    EXPECT_THROW(CmPolylineEntity().GetArea(), std::out_of_range);
}

TEST(CadModel, PolyarcKeepsOneBulgePerVertex)
{
    CmPolyarcEntity arcs;
    arcs.AddVertexB(1, 2, 0, 0.5);
    EXPECT_EQ(arcs.Vertices.Count(), 1);
    EXPECT_EQ(arcs.Bulges, std::vector<double>{0.5});
    // Adding through the base reference must still reach the polyarc's own handling; otherwise
    // Bulges would fall behind Vertices. The new vertex gets bulge 0, and an index past the end
    // also reads as 0.
    CmPolylineEntity& asLine = arcs;
    asLine.AddVertex(3, 4, 0); // through the base, still with its bulge
    EXPECT_EQ(arcs.Bulges, (std::vector<double>{0.5, 0.0}));
    EXPECT_EQ(arcs.BulgeAt(2), 0.0);
}

TEST(CadModel, SymbolAttributeString)
{
    CmSymbolEntity symbol;
    // The tag of an attribute is kept in XDataString and its value in Text.
    const auto attribute = [&](const QString& tag, const QString& value) {
        CmTextEntity& t = symbol.Attributes.Add<CmTextEntity>();
        t.XDataString = tag;
        t.Text = value;
    };
    EXPECT_EQ(symbol.GetAttrString(false), "");
    attribute("NR", "12");
    attribute("OPIS", "");
    // With true, attributes with an empty value are left out together with their separator; with
    // false they appear as "OPIS=".
    EXPECT_EQ(symbol.GetAttrString(true), "NR=12");
    EXPECT_EQ(symbol.GetAttrString(false), "NR=12;OPIS=");
    attribute("", "x;y");
    EXPECT_EQ(symbol.GetAttrString(false), "NR=12;OPIS=;=x;y"); // neither tags nor values escaped

    CmSymbolEntity emptyFirst;
    CmTextEntity& first = emptyFirst.Attributes.Add<CmTextEntity>();
    first.XDataString = "A";
    CmTextEntity& second = emptyFirst.Attributes.Add<CmTextEntity>();
    second.XDataString = "B";
    second.Text = "2";
    EXPECT_EQ(emptyFirst.GetAttrString(true), "B=2");
    EXPECT_EQ(emptyFirst.GetAttrString(false), "A=;B=2");
}

TEST(CadModel, TextDestinationPoint)
{
    // Not const, unlike the area cases, because the loop moves each leader into its text.
    struct
    {
        const char* what;
        std::unique_ptr<CmPolylineEntity> leader;
        PointXY destination;
    } cases[] = {
        {"no leader", nullptr, {5, 5}},
        {"level first segment: the last vertex", polyline({{0, 0}, {10, 0.005}, {10, 8}}), {10, 8}},
        {"level within 0.01", polyline({{0, 0}, {10, 0.01}, {10, 8}}), {10, 8}},
        {"sloping first segment: the first vertex", polyline({{0, 0}, {10, 3}, {10, 8}}), {0, 0}},
        {"one vertex", polyline({{1, 1}}), {5, 5}},
        {"two vertices, level", polyline({{2, 2}, {7, 2}}), {7, 2}},
    };
    for (auto& c : cases) {
        auto t = text("opis", 5, 5);
        t->Leader = std::move(c.leader);
        // The first segment decides: a height difference of up to 0.01 counts as level and gives
        // the last vertex, while a rise of 3 gives the first. Fewer than two vertices leave the
        // text's own point, (5, 5).
        EXPECT_EQ(t->GetDestinationPoint(), c.destination) << c.what;
    }
}

TEST(CadModel, ArcEnds)
{
    // Angles are in radians: the start is 10 + 2 * cos 0 = 12, the end 20 + 2 * sin(pi/2) = 22.
    // The end needs a tolerance because cos(pi/2) is not exactly zero in floating point.
    const auto a = arc(10, 20, 2, 0, std::numbers::pi / 2, 3);
    EXPECT_EQ(a->StartPoint(), (PointXYZ{12, 20, 3}));
    EXPECT_NEAR(a->EndPoint().x, 10, 1e-12);
    EXPECT_NEAR(a->EndPoint().y, 22, 1e-12);
    EXPECT_EQ(a->EndPoint().z, 3);
}
