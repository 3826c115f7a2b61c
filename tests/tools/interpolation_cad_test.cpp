// Manual height interpolation in each CAD: two height texts picked, the marks of the contours
// between them written where the contours cross the line joining them, coloured by kind, on
// the marks' level; the CAD's settings as they were afterwards; a text that is no height asked
// for again; the points of the coordinate tables.

#include "tools/interpolation/interpolatsetupfrm.h"

#include "cadbridge/symbology/activestate.h"
#include "cadbridge/symbology/colortexts.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/drawing/entitygeometry.h"
#include "cadhost/ustn/symbology.h"
#include "definitions/pointlabels.h"
#include "tests/tools/toolcadfixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

#include <cmath>

namespace {

class OneTablePoint : public PointTables
{
public:
    double X = 0, Y = 0, H = 0;
    bool FindNearestTablePoint(bool, QString& number, double x, double y, double radius, double& px, double& py,
                               double& ph) const override
    {
        if (std::hypot(x - X, y - Y) > radius)
            return false;
        number = "7";
        px = X;
        py = Y;
        ph = H;
        return true;
    }
};

struct Mark
{
    QString text;
    double x, y, z; // the CAD's
    int color;      // in the terms of vkColorIndexFromText
    QString layer;
};

class InterpolationCadTest : public ToolCadTest
{
protected:
    void SetUp() override
    {
        ToolCadTest::SetUp();
        // V7 makes no level by name: the design file has the marks' level named.
        if (GetParam() == ToolCad::V7) {
            cadhost::Layer marks;
            marks.name = "_interpolacja";
            drawing().addLayer(marks);
        }
    }
    cadhost::Handle addHeight(const QString& text, cadhost::Point3 at)
    {
        cadhost::Entity e = cadhost::Entity::text(text, at, 1.0);
        if (GetParam() == ToolCad::AutoCad)
            return drawing().add(std::move(e));
        ustn->applyActiveSettings(e);
        e.data<cadhost::TextData>().height = 1.0;
        return ustn->addElement(std::move(e));
    }
    void pickText(cadhost::Handle text, const QString& prompt)
    {
        const cadhost::Point3 at = cadhost::entityBounds(*drawing().entity(text), &drawing()).centre();
        if (GetParam() == ToolCad::AutoCad) {
            expectedMessages << prompt;
            user.pick(text, at);
        } else {
            user.point(at);
        }
    }
    // The texts drawn after the first `skip` elements.
    std::vector<Mark> marks(int skip) const
    {
        std::vector<Mark> found;
        const cadhost::Block& model = drawing().modelSpace();
        for (int i = skip; i < model.count(); ++i) {
            const cadhost::Entity& e = model.at(i);
            if (e.kind() != cadhost::EntityKind::Text)
                continue;
            const auto& t = e.data<cadhost::TextData>();
            const int color = GetParam() == ToolCad::AutoCad ? e.color : cadhost::ustn::ustnColorFromEntity(e.color);
            found.push_back({t.text, t.position.x, t.position.y, t.position.z, color, e.layer});
        }
        return found;
    }

    OneTablePoint table;
    bool tablesExist = false;
    TInterpolatSetupFrm setup{nullptr, table, [this] { return tablesExist; }};
};

// 101,30 to 102,10 and 98,9 to 100,2: every kind of contour, at the place along the line its
// height gives, in the colour of its kind; 101,25 and 102,25 lie beyond the ends.
TEST_P(InterpolationCadTest, MarksStandWhereTheirContoursCrossTheLine)
{
    setup.CheckBoxW4->setChecked(true);
    setup.CheckBoxInterpolatRepeat->setChecked(true);
    const cadhost::Point3 a{1000, 2000, 0}, b{1040, 2030, 0}, c{1100, 2100, 0}, d{1130, 2060, 0};
    const cadhost::Handle low = addHeight("101,30", a), high = addHeight("102.10", b);
    const cadhost::Handle first = addHeight("98,9", c), last = addHeight("100,2", d);
    const int before = drawing().modelSpace().count();
    ActiveSymbology was;
    ASSERT_EQ(vkGetActiveSymbology(was), 1);
    // The end text first: the pair is taken by height.
    pickText(high, "Wskaż tekst rzędnej początkowej:");
    pickText(low, "Wskaż tekst rzędnej końcowej:");
    pickText(first, "Wskaż tekst rzędnej początkowej:");
    pickText(last, "Wskaż tekst rzędnej końcowej:");
    cancelClick("Wskaż tekst rzędnej początkowej:");
    setup.Interpolate();

    struct Expected
    {
        const char* text;
        cadhost::Point3 from, to;
        double zFrom, zTo, h;
        const char* colour;
    } expected[] = {
        {"101,5", a, b, 101.3, 102.1, 101.5, "5"},   {"101,75", a, b, 101.3, 102.1, 101.75, "6"},
        {"102", a, b, 101.3, 102.1, 102.0, "4"},     {"99", c, d, 98.9, 100.2, 99.0, "4"},
        {"99,25", c, d, 98.9, 100.2, 99.25, "6"},    {"99,5", c, d, 98.9, 100.2, 99.5, "5"},
        {"99,75", c, d, 98.9, 100.2, 99.75, "6"},    {"100", c, d, 98.9, 100.2, 100.0, "3"},
    };
    const std::vector<Mark> found = marks(before);
    ASSERT_EQ(found.size(), std::size(expected));
    for (std::size_t i = 0; i < found.size(); ++i) {
        const Expected& e = expected[i];
        SCOPED_TRACE(e.text);
        const double t = (e.h - e.zFrom) / (e.zTo - e.zFrom);
        EXPECT_EQ(found[i].text, e.text);
        EXPECT_NEAR(found[i].x, e.from.x + (e.to.x - e.from.x) * t, 1e-6);
        EXPECT_NEAR(found[i].y, e.from.y + (e.to.y - e.from.y) * t, 1e-6);
        EXPECT_EQ(found[i].z, 0.0) << "not in 3D";
        EXPECT_EQ(found[i].color, vkColorIndexFromText(e.colour));
        EXPECT_EQ(found[i].layer.toLower(), "_interpolacja");
    }
    ActiveSymbology now;
    ASSERT_EQ(vkGetActiveSymbology(now), 1);
    EXPECT_EQ(now.Level, was.Level) << "the level as it was";
    EXPECT_EQ(now.Color, was.Color);
    EXPECT_DOUBLE_EQ(now.TextHeight, was.TextHeight);
}

// A text that is no number is no height of 0: the person is asked again.
TEST_P(InterpolationCadTest, ATextThatIsNoHeightIsAskedForAgain)
{
    setup.CheckBoxInterpolatRepeat->setChecked(false);
    setup.CheckBoxInterpolat3D->setChecked(true);
    const cadhost::Handle word = addHeight("skarpa", {0, 0, 0});
    const cadhost::Handle low = addHeight("-0,6", {10, 0, 0}), high = addHeight("0,1", {10, 7, 0});
    const int before = drawing().modelSpace().count();
    pickText(word, "Wskaż tekst rzędnej początkowej:");
    pickText(low, "Tekst nie jest rzędną. Wskaż ponownie tekst rzędnej początkowej:");
    pickText(high, "Wskaż tekst rzędnej końcowej:");
    setup.Interpolate();
    const std::vector<Mark> found = marks(before);
    // Below zero the kinds are those of the heights: -0,5 intermediate, 0 an index contour;
    // the quarters are not ticked.
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].text, "-0,5");
    EXPECT_EQ(found[0].color, vkColorIndexFromText("5"));
    EXPECT_NEAR(found[0].y, 1.0, 1e-9);
    EXPECT_NEAR(found[0].z, -0.5, 1e-9) << "in 3D at its height";
    EXPECT_EQ(found[1].text, "0");
    EXPECT_EQ(found[1].color, vkColorIndexFromText("3"));
}

// Two heights too large to tell quarter metres apart are refused with a word, and the tool
// goes on with the next pair.
TEST_P(InterpolationCadTest, HeightsTooLargeAreRefusedAndTheNextPairMarked)
{
    setup.CheckBoxInterpolatRepeat->setChecked(true);
    const cadhost::Handle low = addHeight("3000000000000000", {0, 0, 0});
    const cadhost::Handle high = addHeight("3000000000000010", {0, 30, 0});
    const cadhost::Handle first = addHeight("98,9", {100, 0, 0}), last = addHeight("100,2", {100, 13, 0});
    const int before = drawing().modelSpace().count();
    pickText(low, "Wskaż tekst rzędnej początkowej:");
    pickText(high, "Wskaż tekst rzędnej końcowej:");
    pickText(first, "Wskaż tekst rzędnej początkowej:");
    pickText(last, "Wskaż tekst rzędnej końcowej:");
    cancelClick("Wskaż tekst rzędnej początkowej:");
    dialogs.answerMessage(mrOk);
    setup.Interpolate();
    const auto* warning = dialogs.last<MessageRequest>();
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(warning->text, "Rzędne są zbyt duże, by wyznaczyć na nich warstwice co 0,25 m.");
    const std::vector<Mark> found = marks(before);
    ASSERT_EQ(found.size(), 3u) << "99, 99,5 and 100 of the second pair";
    EXPECT_EQ(found[0].text, "99");
    EXPECT_EQ(found[2].text, "100");
}

INSTANTIATE_TEST_SUITE_P(Cads, InterpolationCadTest,
                         ::testing::Values(ToolCad::AutoCad, ToolCad::Connect, ToolCad::V8, ToolCad::V7), ToolCadName);

// The points of the coordinate tables: a click beside every point with a height asks again.
class InterpolationTableTest : public InterpolationCadTest
{
};

TEST_P(InterpolationTableTest, AClickBesideTheTablesPointsAsksAgain)
{
    tablesExist = true;
    setup.show();
    setup.RadioButtonInterpolatM3->setChecked(true);
    setup.CheckBoxInterpolatRepeat->setChecked(false);
    table.X = 500;
    table.Y = 300;
    table.H = 10.2;
    // 2 cm beside the point is beside it; 7 mm is at it.
    const int before = drawing().modelSpace().count();
    click("Wskaż punkt początkowy:", {300.02, 500, 0});
    click("Nie znaleziono punktu w bazie. Wskaż ponownie punkt początkowy:", {300.005, 500.005, 0});
    click("Wskaż punkt końcowy:", {290, 500, 0});
    click("Nie znaleziono punktu w bazie. Wskaż ponownie punkt końcowy:", {300, 500, 0});
    setup.Interpolate();
    EXPECT_TRUE(marks(before).empty()) << "one point twice draws nothing";

    // Without tables the choice goes back to the height texts.
    tablesExist = false;
    setup.hide();
    setup.show();
    EXPECT_TRUE(setup.RadioButtonInterpolatM1->isChecked());
    EXPECT_FALSE(setup.RadioButtonInterpolatM3->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Cads, InterpolationTableTest, ::testing::Values(ToolCad::AutoCad, ToolCad::V8), ToolCadName);

} // namespace
