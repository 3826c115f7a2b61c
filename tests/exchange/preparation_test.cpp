// Preparing the drawing model for the GML writer: leaders of texts, surfaces of line pairs,
// height points and manholes attached to their objects.

#include "exchange/gml/modelpreparation.h"
#include "model/textbox.h"
#include "model/textleaders.h"
#include "tests/exchange/gmltestsupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace {

// Adds an open polyline at height 0 to the test's model. A test that needs an outline sets Closed
// itself.
CmPolylineEntity& line(GmlTestModel& t, const QString& handle, const QString& layer,
                       std::initializer_list<PointXY> points, const QString& attrs = QString())
{
    auto& l = t.add<CmPolylineEntity>(handle, layer, attrs);
    for (const PointXY p : points)
        l.AddVertex(p.x, p.y, 0);
    return l;
}

class TextLeaderTest : public ::testing::Test
{
protected:
    // Labels all start at the same point with the same text, so a test with several of them moves
    // y to keep each underline near its own label.
    CmTextEntity& text(const QString& handle, const QString& attrs = QString())
    {
        auto& label = t.add<CmTextEntity>(handle, "OPISY", attrs);
        label.Text = "Opis";
        label.x = 100;
        label.y = 200;
        label.FontHeight = 1.0;
        label.FontWidith = 1.0;
        label.alignment = 25;
        return label;
    }
    // An underline of the text, `length` times as long, centred, below its middle.
    CmPolylineEntity& underline(const CmTextEntity& label, const QString& handle, double length,
                                const QString& layer = "OPISY")
    {
        std::array<PointXY, 4> box{};
        EXPECT_TRUE(GetTextBox(label, box));
        // a and b are the middles of the text box's two opposite ends, so the stretch from a to b
        // runs along the middle of the text and is as long as the text.
        const PointXY a{(box[0].x + box[1].x) / 2, (box[0].y + box[1].y) / 2};
        const PointXY b{(box[2].x + box[3].x) / 2, (box[2].y + box[3].y) / 2};
        // The extra length is shared by both ends: for 1.2 each end grows by 0.1 of the text's
        // length, and a length of 1 leaves the ends where they are.
        const double grow = (length - 1) / 2;
        const PointXY start{a.x - grow * (b.x - a.x), a.y - grow * (b.y - a.y) - 0.8};
        const PointXY end{b.x + grow * (b.x - a.x), b.y + grow * (b.y - a.y) - 0.8};
        return line(t, handle, layer, {end, start});
    }
    GmlTestModel t;
};

// The accepted length lies between the two tried: 1.2 times the text is taken, 1.4 is not. The
// third underline has exactly the text's length and is still refused, because it lies on another
// layer.
TEST_F(TextLeaderTest, AnUnderlineAboutAsLongAsTheText)
{
    CmTextEntity& fits = text("1");
    underline(fits, "2", 1.2);
    CmTextEntity& tooLong = text("3");
    tooLong.y = 300;
    underline(tooLong, "4", 1.4);
    CmTextEntity& otherLayer = text("5");
    otherLayer.y = 400;
    underline(otherLayer, "6", 1.0, "DROGI");
    AttachTextLeaders(t.model);

    ASSERT_TRUE(fits.Leader);
    EXPECT_EQ(fits.Leader->Handle, "2");
    EXPECT_FALSE(tooLong.Leader);
    EXPECT_FALSE(otherLayer.Leader);
    // A line taken as a leader leaves the model's list and is reached through its text from then
    // on. Here "2" is gone, and the refused lines stay in their old order.
    QStringList left;
    for (const auto& e : t.model.EntList())
        left << e->Handle;
    EXPECT_EQ(left, (QStringList{"1", "3", "4", "5", "6"}));
}

// The tie can be written on either side: LOD on the text gives the line's handle, LINK on the line
// gives the text's. Neither distance nor layer matters then, as both lines lie hundreds of units
// away on another layer.
TEST_F(TextLeaderTest, LodAndLinkNameTheLeader)
{
    CmTextEntity& named = text("1", "LOD=9");
    CmTextEntity& linked = text("2");
    auto& far = line(t, "9", "INNE", {{500, 500}, {510, 505}, {520, 505}});
    line(t, "10", "INNE", {{700, 700}, {710, 700}}, "LINK=2");
    // A line with a code of its own is a feature, never a leader, whatever LOD says.
    CmTextEntity& stale = text("3", "LOD=11");
    line(t, "11", "OPISY", {{0, 0}, {5, 0}}, "KOD=OT01");
    (void)far;
    AttachTextLeaders(t.model);

    ASSERT_TRUE(named.Leader);
    // The text stands at (100, 200), nearer to the end at x = 500 than to the one at x = 520.
    // After the exchange the leader runs towards its text.
    EXPECT_EQ(named.Leader->Vertices.at(0).x, 520); // its ends exchanged
    EXPECT_EQ(named.Leader->Vertices.at(2).x, 500);
    ASSERT_TRUE(linked.Leader);
    EXPECT_EQ(linked.Leader->Handle, "10");
    EXPECT_FALSE(stale.Leader);
    EXPECT_EQ(t.model.Count(), 4); // three texts and the feature
}

TEST(PairSurfaces, SlopesAndWalls)
{
    GmlTestModel t;
    // "->=B" names the partner line by its handle. It is written on the first line of the pair,
    // here the top of the slope.
    auto& top = line(t, "A", "BUBZ_SKARPA", {{0, 10}, {10, 10}, {20, 10}}, "KOD=BUBZ01;->=B;x=1");
    line(t, "B", "BUBZ_SKARPA", {{-5, 0}, {5, 0}, {15, 0}, {25, 0}}, "KOD=BUBZ02");
    auto& wall = line(t, "C", "MURY", {{0, 50}, {10, 50}}, "KOD=BUZT;->=D;rodzajBudInn=murekOporowy");
    auto& face = line(t, "D", "MURY", {{0, 51}, {10, 51}}, "KOD=BUZT");
    line(t, "E", "MURY", {{0, 60}, {10, 60}}, "->=Z"); // a partner that is not there
    BuildPairSurfaces(*t.context);

    // Five lines and two surfaces. The surfaces are added behind the lines in the order of their
    // pairs, hence the indexes 5 and 6 below, and the line with the absent partner "Z" yields
    // none.
    ASSERT_EQ(t.model.Count(), 7);
    const auto* slope = ExactlyAs<CmPolylineEntity>(t.model.GetEntity(5));
    ASSERT_NE(slope, nullptr);
    EXPECT_TRUE(slope->Closed);
    EXPECT_EQ(slope->Handle, "A");
    // The outline follows the top and comes back along the bottom. The bottom line runs from x =
    // -5 to 25 but is cut opposite the top's ends, at x = 20 and x = 0. Its inner vertices 15 and
    // 5 stay, and its own ends are dropped.
    EXPECT_EQ(slope->Vertices, (TPointList{{0, 10, 0}, {10, 10, 0}, {20, 10, 0}, {20, 0, 0}, {15, 0, 0},
                                           {5, 0, 0}, {0, 0, 0}}));
    // The surface takes over the top line's attributes without the "->" reference, and the ends of
    // the top are put in front of them.
    EXPECT_EQ(slope->XDataString, "poczatekGorySkarpy=0.0000 10.0000;koniecGorySkarpy=20.0000 10.0000;KOD=BUBZ01;x=1");
    EXPECT_FALSE(top.Selected); // both lines of a slope are written on their own too

    const auto* outline = ExactlyAs<CmPolylineEntity>(t.model.GetEntity(6));
    ASSERT_NE(outline, nullptr);
    // A wall is not cut: the first line forwards, then the second one backwards. Unlike the
    // slope's top line, both lines are marked Selected. The direction line is the first line's
    // course, y = 50, not the partner's.
    EXPECT_EQ(outline->Vertices, (TPointList{{0, 50, 0}, {10, 50, 0}, {10, 51, 0}, {0, 51, 0}}));
    EXPECT_TRUE(wall.Selected);
    EXPECT_TRUE(face.Selected);
    EXPECT_TRUE(outline->XDataString.startsWith("KOD=BUZT;rodzajBudInn=murekOporowy;poliliniaKierunkowa=(gml:Curve("));
    EXPECT_TRUE(outline->XDataString.endsWith("(gml:posList=0.0000 50.0000 10.0000 50.0000))))"));

    // In version 1 the bottom ends are points of their own.
    GmlTestModel v1;
    v1.options.BtVersion = 1;
    line(v1, "A", "BUBZ", {{0, 10}, {20, 10}}, "->=B");
    line(v1, "B", "BUBZ", {{0, 0}, {20, 0}});
    BuildPairSurfaces(*v1.context);
    ASSERT_EQ(v1.model.Count(), 3);
    // The bottom begins at x = 20 although line B is drawn from x = 0, because the outline passes
    // along it backwards. The identifier holds the run's own prefix, so the expected text is put
    // together with it.
    EXPECT_TRUE(v1.model.GetEntity(2)->XDataString.startsWith(
        "poczatekDoluSkarpy=(gml:Point(gml:id=\"ID-" + v1.run.IdPrefix() + "1\")=(gml:pos=20.0000 0.0000));"))
        << v1.model.GetEntity(2)->XDataString.toStdString();
}

// The symbol and the line share one code, yet the symbol's attributes stay as they were. The line
// gets its direction appended with all three vertices, the bend included.
TEST(PairSurfaces, DirectionLineNeedsALine)
{
    GmlTestModel t;
    t.add<CmSymbolEntity>("S", "OGRODZENIA", "KOD=KTOK06");
    line(t, "L", "OGRODZENIA", {{0, 0}, {3, 4}, {6, 0}}, "KOD=KTOK06");
    BuildPairSurfaces(*t.context);
    EXPECT_EQ(t.model.GetEntity(0)->XDataString, "KOD=KTOK06");
    EXPECT_TRUE(t.model.GetEntity(1)->XDataString.endsWith("(gml:posList=0.0000 0.0000 3.0000 4.0000))))"));
}

TEST(HeightPoints, AttachedToTheObjectsTheyLieOn)
{
    GmlTestModel t;
    auto point = [&](const QString& handle, double x, double y) -> CmSymbolEntity& {
        auto& s = t.add<CmSymbolEntity>(handle, "WYS", "KOD=RTPW02");
        s.x = x;
        s.y = y;
        return s;
    };
    // P1 and P4 lie on a corner of the road, P2 inside its closed outline, and P3 at the tree's
    // insertion point.
    point("P1", 10, 0);
    point("P2", 5, 5);
    point("P3", 50, 50);
    point("P4", 10, 0);
    auto& road = line(t, "R", "DROGI", {{0, 0}, {10, 0}, {10, 10}, {0, 10}},
                      "KOD=BUJZ;x=bdz:y;rodzajPunkt=P4;$geom;rodzajPrzepr=z");
    road.Closed = true;
    auto& tree = t.add<CmSymbolEntity>("T", "ROS", "KOD=RDRZ;o=.BDOT500");
    tree.x = 50;
    tree.y = 50;
    LinkHeightPoints(*t.context);
    // P4 was already referred to and is not repeated. P1 and P2 join the existing value behind
    // "|", and the attributes around it keep their places.
    EXPECT_EQ(road.XDataString, "KOD=BUJZ;x=bdz:y;rodzajPunkt=P4|P1|P2;$geom;rodzajPrzepr=z");
    EXPECT_EQ(tree.XDataString, "KOD=RDRZ;o=.BDOT500;rodzajPunkt=P3");

    // Where the attribute is new, its place matters: it goes in front of rodzajPrzepr or
    // rodzajTor, not to the end. "$geom" does not decide it, as it stands before the new reference
    // in one case and after it in the other.
    CmPolylineEntity entity;
    entity.XDataString = "KOD=A;$geom;rodzajPrzepr=x";
    AddPointReference(entity, "Q");
    EXPECT_EQ(entity.XDataString, "KOD=A;$geom;rodzajPunkt=Q;rodzajPrzepr=x");
    entity.XDataString = "KOD=A;rodzajTor=t;$geom";
    AddPointReference(entity, "Q");
    EXPECT_EQ(entity.XDataString, "KOD=A;rodzajPunkt=Q;rodzajTor=t;$geom");
}

// The link is written on the manhole and names the chamber by its handle, "K". The manhole at (2,
// 2) lies inside the 4 by 4 outline. The one at x = 20 lies outside and keeps its attributes
// unchanged.
TEST(ManholeChambers, TheChamberAroundTheManhole)
{
    GmlTestModel t;
    auto& chamber = line(t, "K", "SIEC", {{0, 0}, {4, 0}, {4, 4}, {0, 4}}, "KOD=SUBP02_x");
    chamber.Closed = true;
    auto& manhole = t.add<CmSymbolEntity>("W", "SIEC", "KOD=SUUS22_01");
    manhole.x = 2;
    manhole.y = 2;
    auto& outside = t.add<CmSymbolEntity>("V", "SIEC", "KOD=SUUS22_1a");
    outside.x = 20;
    LinkManholeChambers(*t.context);
    EXPECT_EQ(manhole.XDataString, "KOD=SUUS22_01;wlazKomora=K");
    EXPECT_EQ(outside.XDataString, "KOD=SUUS22_1a");
}

} // namespace
