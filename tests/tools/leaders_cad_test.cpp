// Text leaders drawn by a scripted person in each CAD and read back.

#include "cadbridge/state/placementstate.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/drawing/entitygeometry.h"
#include "cadhost/drawing/sysvars.h"
#include "tests/support/pythonoracle.h"
#include "tests/tools/draftingoracle.h"
#include "tests/tools/toolcadfixture.h"
#include "definitions/pointlabels.h"
#include "tools/leaders/drawleader.h"
#include "tools/leaders/movetextleader.h"
#include "tools/leaders/textbox.h"

#include <cmath>
#include <map>
#include <numbers>

using cadhost::Point3;

namespace {

constexpr double kDegree = std::numbers::pi / 180;

// A text of `characters` characters 2 high, each 1 wide, turned by `degrees`.
struct PlacedText
{
    cadhost::Handle handle = 0;
    Point3 centre;
    Point3 along, up; // unit vectors
};

class LeadersCadTest : public ToolCadTest
{
protected:
    PlacedText addText(const QString& text, double degrees, const QString& layer = {},
                       int color = 0)
    {
        cadhost::Entity entity = cadhost::Entity::text(text, {100, 200, 0}, 2.0);
        // MicroStation's active settings give the element its symbology; the text keeps its size.
        if (GetParam() != ToolCad::AutoCad)
            ustn->applyActiveSettings(entity);
        auto& data = entity.data<cadhost::TextData>();
        data.height = 2.0;
        data.widthFactor = 0.5;
        data.rotation = degrees * kDegree;
        PlacedText placed;
        if (!layer.isEmpty()) {
            entity.layer = layer;
            entity.color = color;
        }
        if (GetParam() == ToolCad::AutoCad) {
            placed.handle = drawing().add(entity);
        } else {
            placed.handle = ustn->addElement(entity);
        }
        // The box centre the CAD reports: the middle of the text's range.
        placed.centre = cadhost::entityBounds(*drawing().entity(placed.handle), &drawing()).centre();
        placed.along = {std::cos(data.rotation), std::sin(data.rotation), 0};
        placed.up = {-std::sin(data.rotation), std::cos(data.rotation), 0};
        return placed;
    }
    // The person picks the text at `along`, `up` text units from its centre.
    void pickText(const PlacedText& text, double along, double up)
    {
        const Point3 at = text.centre + text.along * along + text.up * up;
        if (GetParam() == ToolCad::AutoCad) {
            expectedMessages << "Wskaż tekst:";
            user.pick(text.handle, at);
        } else {
            user.point(at);
        }
    }
    void giveAnchor(Point3 at)
    {
        if (GetParam() == ToolCad::AutoCad)
            user.expecting("Wskaż punkt zaczepienia odnośnika:");
        user.point(at);
    }
    // The box corners of a text of n characters: lower start, lower end, upper start, upper end.
    static std::vector<Point3> box(const PlacedText& text, int characters)
    {
        const double halfLength = 0.75 * characters * 1.0 / 2;
        const double halfHeight = 1.4 * 2.0 / 2;
        const auto corner = [&](double a, double u) {
            return text.centre + text.along * (a * halfLength) + text.up * (u * halfHeight);
        };
        return {corner(-1, -1), corner(1, -1), corner(-1, 1), corner(1, 1)};
    }
    // The leaders of the drawing: the vertices of every line, line string or polyline.
    std::vector<std::vector<Point3>> leaders() const
    {
        std::vector<std::vector<Point3>> found;
        const cadhost::Block& model = drawing().modelSpace();
        for (int i = 0; i < model.count(); ++i) {
            const cadhost::Entity& e = model.at(i);
            if (e.kind() == cadhost::EntityKind::Text)
                continue;
            std::vector<Point3> points;
            for (const cadhost::Path& path : cadhost::entityOutline(e, &drawing()))
                for (const Point3& p : path)
                    points.push_back(p);
            found.push_back(points);
        }
        return found;
    }
    static void expectNear(Point3 a, Point3 b)
    {
        EXPECT_NEAR(a.x, b.x, 1e-4);
        EXPECT_NEAR(a.y, b.y, 1e-4);
    }
};

// A text of 10 characters 1 wide and 2 high gets a base line 7.5 long, 1.4 below its centre,
// running toward the end the person picked nearer, then on to the anchor point.
TEST_P(LeadersCadTest, TheLeaderRunsAlongThePickedSideOfTheTextBoxToTheAnchor)
{
    for (const double degrees : {0.0, 30.0}) {
        SCOPED_TRACE(degrees);
        const PlacedText text = addText("Droga 1234", degrees);
        pickText(text, 2.0, -0.4);
        const Point3 anchor = text.centre + text.along * 8.0 + text.up * -5.0;
        giveAnchor(anchor);
        const int before = drawing().modelSpace().count();
        EXPECT_EQ(DrawLeader(context, 0, false), 1);
        ASSERT_EQ(drawing().modelSpace().count(), before + 1);
        const std::vector<Point3> corners = box(text, 10);
        const std::vector<std::vector<Point3>> drawn = leaders();
        ASSERT_FALSE(drawn.empty());
        const std::vector<Point3>& leader = drawn.back();
        ASSERT_EQ(leader.size(), 3u);
        expectNear(leader[0], corners[0]);
        expectNear(leader[1], corners[1]);
        expectNear(leader[2], anchor);
        if (!pythonWithEzdxf().isEmpty())
            ExpectDraftingOracle(drawing(), sandbox.root(), "leader",
                                 {OraclePoints(corners), "lower", OraclePoints({anchor})});
        drawing().erase(text.handle);
        drawing().erase(drawing().modelSpace().at(drawing().modelSpace().count() - 1).handle);
    }
}

// Picked above its middle and nearer its start, the text gets its leader along the upper side,
// from the end to the start.
TEST_P(LeadersCadTest, APickAboveTheMiddleNearTheStartTakesTheUpperSideBackwards)
{
    const PlacedText text = addText("Droga 1234", 0.0);
    pickText(text, -2.0, 0.4);
    const Point3 anchor = text.centre + text.along * -8.0 + text.up * 5.0;
    giveAnchor(anchor);
    EXPECT_EQ(DrawLeader(context, 0, false), 1);
    const std::vector<Point3> corners = box(text, 10);
    const std::vector<Point3> leader = leaders().back();
    ASSERT_EQ(leader.size(), 3u);
    expectNear(leader[0], corners[3]);
    expectNear(leader[1], corners[2]);
    expectNear(leader[2], anchor);
}

TEST_P(LeadersCadTest, RepeatedLeadersGoOnUntilAPickIsCancelledAndTheAnswerStaysOne)
{
    const PlacedText first = addText("Droga 1234", 0.0);
    const PlacedText second = addText("Dom", 90.0);
    pickText(first, 2.0, -0.4);
    giveAnchor(first.centre + Point3{8, -5, 0});
    pickText(second, 0.5, -0.4);
    giveAnchor(second.centre + Point3{5, 5, 0});
    if (GetParam() == ToolCad::AutoCad)
        expectedMessages << "Wskaż tekst:";
    user.escape();
    EXPECT_EQ(DrawLeader(context, 1, true), 1);
    EXPECT_EQ(leaders().size(), 2u);
}

TEST_P(LeadersCadTest, ACancelledPickDrawsNothing)
{
    addText("Droga 1234", 0.0);
    if (GetParam() == ToolCad::AutoCad)
        expectedMessages << "Wskaż tekst:";
    user.escape();
    const int before = drawing().modelSpace().count();
    EXPECT_EQ(DrawLeader(context, 0, false), 0);
    EXPECT_EQ(drawing().modelSpace().count(), before);
}

// The leader takes the picked text's layer and colour instead of the active ones.
TEST_P(LeadersCadTest, WithTheTextsSymbologyTheLeaderTakesItsLayerAndColour)
{
    cadhost::Layer layer;
    layer.name = "OPISY";
    drawing().addLayer(layer);
    const PlacedText text = addText("Droga 1234", 0.0, "OPISY", 3);
    pickText(text, 2.0, -0.4);
    giveAnchor(text.centre + Point3{8, -5, 0});
    vkLeaderTextSymbology = true;
    EXPECT_EQ(DrawLeader(context, 0, false), 1);
    vkLeaderTextSymbology = false;
    const cadhost::Block& model = drawing().modelSpace();
    const cadhost::Entity& leader = model.at(model.count() - 1);
    EXPECT_EQ(leader.layer, "OPISY");
    EXPECT_EQ(leader.color, 3);
}

// The coordinate tables: one point of each number.
class NumberedTablePoints : public PointTables
{
public:
    bool FindNearestTablePoint(bool, QString& number, double x, double y, double radius,
                               double& px, double& py, double& ph) const override
    {
        const auto found = points.find(number);
        if (found == points.end() || std::hypot(found->second.x - x, found->second.y - y) > radius)
            return false;
        px = found->second.x, py = found->second.y, ph = 0.0;
        return true;
    }
    std::map<QString, PointXY> points; // survey coordinates
};

class TextMoveCadTest : public LeadersCadTest
{
protected:
    // The person moves the picked text: to where its origin (MicroStation) or the clicked point
    // (AutoCAD, whose MOVE starts there) is to go.
    void moveTo(Point3 at)
    {
        if (GetParam() == ToolCad::AutoCad)
            expectedMessages << "Polecenie: _MOVE";
        user.point(at);
    }
    void noMoreTexts()
    {
        if (GetParam() == ToolCad::AutoCad)
            expectedMessages << "Wskaż tekst:";
        user.escape();
    }
    NumberedTablePoints tables;
};

// The text "12" moves 10 east and 5 north; its leader runs along the moved box's lower side to
// the surveyed point 12 near the text's former place, and picking goes on until it stops.
TEST_P(TextMoveCadTest, TheMovedTextsLeaderEndsOnItsTablePoint)
{
    const PlacedText text = addText("12", 0.0);
    const Point3 origin{100, 200, 0};
    tables.points["12"] = {198, 103}; // X northing, Y easting: CAD (103, 198)
    pickText(text, 0.5, -0.4);
    const Point3 picked = text.centre + text.along * 0.5 + text.up * -0.4;
    const Point3 shift{10, 5, 0};
    moveTo((GetParam() == ToolCad::AutoCad ? picked : origin) + shift);
    noMoreTexts();
    MoveTextWithLeader(context, &tables);
    const cadhost::Entity* moved = drawing().entity(text.handle);
    ASSERT_NE(moved, nullptr);
    expectNear(moved->data<cadhost::TextData>().position, origin + shift);
    PlacedText after = text;
    after.centre = text.centre + shift;
    const std::vector<Point3> corners = box(after, 2);
    ASSERT_EQ(leaders().size(), 1u);
    const std::vector<Point3> leader = leaders().back();
    ASSERT_EQ(leader.size(), 3u);
    expectNear(leader[0], corners[0]);
    expectNear(leader[1], corners[1]);
    expectNear(leader[2], {103, 198, 0});
    if (!pythonWithEzdxf().isEmpty())
        ExpectDraftingOracle(drawing(), sandbox.root(), "leader",
                             {OraclePoints(corners), "lower", OraclePoints({{103, 198, 0}})});
}

// A number the tables lack (or whose point lies over 20 away) lets the person click the
// anchor; a text that is not moved ends the command with no leader.
TEST_P(TextMoveCadTest, WithoutATablePointThePersonGivesTheAnchor)
{
    const PlacedText text = addText("12", 0.0);
    tables.points["12"] = {230, 100};
    pickText(text, 0.5, -0.4);
    moveTo((GetParam() == ToolCad::AutoCad ? text.centre + text.along * 0.5 + text.up * -0.4
                                           : Point3{100, 200, 0}) +
           Point3{0, 3, 0});
    click("Nie znaleziono punktu w tabeli. Wskaż punkt zaczepienia odnosnika:", {90, 190, 0});
    noMoreTexts();
    MoveTextWithLeader(context, &tables);
    ASSERT_EQ(leaders().size(), 1u);
    expectNear(leaders().back().back(), {90, 190, 0});
}

INSTANTIATE_TEST_SUITE_P(Cads, TextMoveCadTest,
                         ::testing::Values(ToolCad::AutoCad, ToolCad::Connect, ToolCad::V8,
                                           ToolCad::V7),
                         ToolCadName);

INSTANTIATE_TEST_SUITE_P(Cads, LeadersCadTest,
                         ::testing::Values(ToolCad::AutoCad, ToolCad::Connect, ToolCad::V8,
                                           ToolCad::V7),
                         ToolCadName);

class AcadLeaderTest : public ToolCadTest
{
};

// The object snap is off while the person gives the anchor and comes back afterwards.
TEST_P(AcadLeaderTest, TheObjectSnapIsOffForTheAnchorAndComesBack)
{
    drawing().setVariable("OSMODE", 35);
    cadhost::Entity entity = cadhost::Entity::text("Dom", {0, 0, 0}, 2.0);
    const cadhost::Handle text = drawing().add(entity);
    expectedMessages << "Wskaż tekst:";
    user.pick(text, {1, 1, 0});
    user.expecting("Wskaż punkt zaczepienia odnośnika:").point({10, 10, 0});
    EXPECT_EQ(DrawLeader(context, 0, false), 1);
    EXPECT_EQ(variableText("OSMODE"), "35");
}

INSTANTIATE_TEST_SUITE_P(Cads, AcadLeaderTest, ::testing::Values(ToolCad::AutoCad), ToolCadName);

// The box of a text: 10 characters 1 wide and 2 high at rotation 0 give 7.5 by 2.8 round the
// centre; AutoCAD's underline code does not count; a text with no box gives no leader.
TEST(LeaderTextBox, IsThreeQuartersOfTheCharactersLongAndOnePointFourHeightsHigh)
{
    LeaderText text{"Droga 1234", {500, 300}, 0.0, 2.0, 1.0};
    const std::optional<TextBox> box = TextBoxCorners(text);
    ASSERT_TRUE(box);
    // (X, Y) survey pairs: the text runs east, its lower side lies south of the centre.
    EXPECT_NEAR(box->lowerStart.x, 498.6, 1e-12);
    EXPECT_NEAR(box->lowerStart.y, 296.25, 1e-12);
    EXPECT_NEAR(box->upperEnd.x, 501.4, 1e-12);
    EXPECT_NEAR(box->upperEnd.y, 303.75, 1e-12);
    text.text = "%%uDroga 1234%%u";
    EXPECT_NEAR(TextBoxCorners(text)->lowerEnd.y, 303.75, 1e-12);
    for (const LeaderText& none : {LeaderText{"", {0, 0}, 0, 2, 1}, LeaderText{"%%u", {0, 0}, 0, 2, 1},
                                   LeaderText{"A", {0, 0}, 0, 0, 1}, LeaderText{"A", {0, 0}, 0, 2, 0}}) {
        EXPECT_FALSE(TextBoxCorners(none));
        EXPECT_FALSE(PlaceUnderlinedText(none, 0, {0, 0}));
    }
}

TEST(LeaderTextBox, TheKindChoosesTheSideAndThePickTheDirection)
{
    const LeaderText text{"Droga 1234", {500, 300}, 0.0, 2.0, 1.0};
    struct Case
    {
        int kind;
        PointXY picked; // (X, Y)
        PointXY from, to;
    } cases[] = {
        {0, {499, 302}, {498.6, 296.25}, {498.6, 303.75}}, // below, toward the end
        {0, {501, 298}, {501.4, 303.75}, {501.4, 296.25}}, // above, toward the start
        {1, {501, 302}, {498.6, 296.25}, {498.6, 303.75}}, // lower side whatever the pick
        {2, {499, 302}, {501.4, 296.25}, {501.4, 303.75}},
        {7, {499, 298}, {498.6, 303.75}, {498.6, 296.25}}, // another kind is the lower side
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const std::optional<LeaderBase> base = PlaceUnderlinedText(text, c.kind, c.picked);
        ASSERT_TRUE(base);
        EXPECT_NEAR(base->from.x, c.from.x, 1e-12);
        EXPECT_NEAR(base->from.y, c.from.y, 1e-12);
        EXPECT_NEAR(base->to.x, c.to.x, 1e-12);
        EXPECT_NEAR(base->to.y, c.to.y, 1e-12);
    }
}

} // namespace
