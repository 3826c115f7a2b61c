// Symbols along clicked and picked lines, symbol rows and track chords, drawn by a scripted
// person in each CAD and read back.

#include "cadbridge/state/bridgestate.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/dxf/dxffile.h"
#include "tests/support/pythonoracle.h"
#include "tests/tools/draftingoracle.h"
#include "tests/tools/toolcadfixture.h"
#include "tools/symbols/segmentsymbols.h"
#include "tools/symbols/symbolrow.h"
#include "tools/symbols/trackcrossing.h"

#include <cmath>
#include <numbers>

using cadhost::Point3;

namespace {

// One block insert reduced to the values the tests compare, with the insert's X scale as the
// scale. Expected symbols are written in the same form, so the two lists can be checked field by
// field.
struct Placed
{
    double x, y, rotation, scale; // rotation in degrees counter-clockwise
};

class SymbolsCadTest : public ToolCadTest
{
protected:
    // The base SetUp has to run first: it attaches the CAD whose drawing or cell library addSymbol
    // then writes to.
    void SetUp() override
    {
        ToolCadTest::SetUp();
        addSymbol("ZNAK", 0.5);
    }

    // Lists the inserts in the order the model space holds them. Other entities are passed over,
    // so a line added only to be picked does not disturb the comparison.
    std::vector<Placed> symbols() const
    {
        std::vector<Placed> found;
        const cadhost::Block& model = drawing().modelSpace();
        for (int i = 0; i < model.count(); ++i) {
            if (model.at(i).kind() != cadhost::EntityKind::Insert)
                continue;
            const auto& insert = model.at(i).data<cadhost::InsertData>();
            // The drawing keeps radians. Adding 720 before fmod makes small negative angles
            // positive, because fmod keeps the sign of its first argument: -90 becomes 630 and
            // then 270.
            const double degrees = std::fmod(insert.rotation * 180 / std::numbers::pi + 720, 360);
            found.push_back({insert.position.x, insert.position.y, degrees, insert.scaleX});
        }
        return found;
    }

    // The symbols read back by the oracle are these, in any order.
    void expectSymbols(const std::vector<Placed>& expected)
    {
        // This comparison goes index by index, so the expected list must follow the order in which
        // the tool draws.
        const std::vector<Placed> found = symbols();
        // A different count ends the helper here, which keeps the loop below from indexing past
        // the end of the expected list.
        ASSERT_EQ(found.size(), expected.size());
        for (std::size_t i = 0; i < found.size(); ++i) {
            EXPECT_NEAR(found[i].x, expected[i].x, 1e-4) << i;
            EXPECT_NEAR(found[i].y, expected[i].y, 1e-4) << i;
            // remainder folds the difference into -180 to 180, so 359.9999999 and 0 count as the
            // same direction.
            EXPECT_NEAR(std::remainder(found[i].rotation - expected[i].rotation, 360.0), 0.0, 1e-6)
                << i;
            EXPECT_DOUBLE_EQ(found[i].scale, expected[i].scale) << i;
        }
        // Without Python and ezdxf the test still stands on the comparison above and is not marked
        // as skipped.
        if (pythonWithEzdxf().isEmpty())
            return;
        QStringList list;
        // Each symbol becomes "x,y,rotation", for example "0,0,270;10,0,90"; the scale is not
        // passed on to the oracle.
        for (const Placed& p : expected)
            list << QStringLiteral("%1,%2,%3").arg(p.x).arg(p.y).arg(p.rotation);
        ExpectDraftingOracle(drawing(), sandbox.root(), "inserts", {list.join(u';')});
    }
};

// The symbols with the angle offset 90 and the scale 3 placed along (0,0) (10,0)
// (10,10): each segment's start turned along it plus 90 degrees, its end half a turn more; the
// middle point gets one of each segment.
const std::vector<Placed> alongTheCorner{
    {0, 0, 270, 3}, {10, 0, 90, 3}, {10, 0, 0, 3}, {10, 10, 180, 3}};

TEST_P(SymbolsCadTest, ClickedBreaksGetASymbolAtBothEndsOfEverySegment)
{
    click("Wskaż punkt:", {0, 0, 0});
    click("Wskaż kolejny punkt:", {10, 0, 0});
    click("Wskaż kolejny punkt:", {10, 10, 0});
    cancelClick("Wskaż kolejny punkt:");
    EXPECT_EQ(DrawSymbolsAtPickedBreaks("ZNAK", 90.0, 3.0), 1);
    expectSymbols(alongTheCorner);
    EXPECT_EQ(vkActiveAngle, 0.0) << "the active angle goes back";
}

TEST_P(SymbolsCadTest, APickedLineGetsASymbolAtBothEndsOfEverySegment)
{
    if (GetParam() == ToolCad::V7)
        GTEST_SKIP() << "a V7 gives no line's vertices";
    const cadhost::Handle line = addLine({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
    // The point lies on the first segment. The MicroStation variants get only this point and no
    // handle, so it has to be on the line.
    pickLine(line, {5, 0, 0});
    EXPECT_EQ(DrawSymbolsAtLineVertices("Wskaż linię:", "ZNAK", 90.0, 3.0), 1);
    expectSymbols(alongTheCorner);
}

TEST_P(SymbolsCadTest, ACancelledFirstClickPlacesNothing)
{
    cancelClick("Wskaż punkt:");
    // The count is taken before the call and compared afterwards, so the test does not depend on
    // what the setup left in the model space.
    const int before = drawing().modelSpace().count();
    EXPECT_EQ(DrawSymbolsAtPickedBreaks("ZNAK", 0.0, 1.0), 0);
    EXPECT_EQ(drawing().modelSpace().count(), before);
}

// 5 symbols over 20 m; the next 30 m keep the spacing of 5 m: 7 proposed, the first of them the
// previous segment's last.
TEST_P(SymbolsCadTest, ARowKeepsItsSpacingFromSegmentToSegment)
{
    click("Wskaż punkt:", {0, 0, 0});
    click("Wskaż kolejny punkt:", {20, 0, 0});
    // The count is asked after each segment, so answers and clicks are consumed alternately. Five
    // symbols over 20 m leave four gaps of 5 m, and 30 / 5 + 1 gives the 7 proposed next.
    dialogs.answerInput("5");
    click("Wskaż kolejny punkt:", {20, 30, 0});
    dialogs.answerInput("7");
    cancelClick("Wskaż kolejny punkt:");
    EXPECT_EQ(DrawSymbolRow("ZNAK", false, 2.0), 1);
    const auto* query = dialogs.last<InputQueryRequest>();
    ASSERT_NE(query, nullptr);
    EXPECT_EQ(query->caption, "Szpaler");
    EXPECT_EQ(query->prompt, "Liczba symboli:");
    EXPECT_EQ(query->value, "7") << "the proposal for the second segment";
    std::vector<Placed> expected;
    for (double x : {0, 5, 10, 15, 20})
        expected.push_back({x, 0, 0, 2});
    // The second segment starts at 5 because its first symbol, at (20,0), is already there: 5 + 6
    // = 11 symbols. With false passed to DrawSymbolRow the rotation stays 0 even where the row
    // runs upwards.
    for (double y : {5, 10, 15, 20, 25, 30})
        expected.push_back({20, y, 0, 2});
    expectSymbols(expected);
}

TEST_P(SymbolsCadTest, ARowOfOneSymbolIsAskedAgainAndACancelledQueryEndsIt)
{
    click("Wskaż punkt:", {0, 0, 0});
    click("Wskaż kolejny punkt:", {20, 0, 0});
    // "1" is below the smallest count, so the warning takes the OK and the query comes back, this
    // time to be cancelled. All three answers are used up by one call.
    dialogs.answerInput("1");
    dialogs.answerMessage(mrOk);
    dialogs.cancelInput();
    EXPECT_EQ(DrawSymbolRow("ZNAK", false, 1.0), 0);
    EXPECT_TRUE(symbols().empty());
    const auto* warning = dialogs.last<MessageRequest>();
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(warning->text, "Liczba symboli musi być liczbą całkowitą od 2 do 1000.");
}

// Two tracks from a common vertex at 30 degrees: the chord of 1.5 joins them where they are
// 1.5 apart.
TEST_P(SymbolsCadTest, TracksMeetingAtAnAcuteAngleGetAChordOfTheSize)
{
    if (GetParam() == ToolCad::V7)
        GTEST_SKIP() << "a V7 gives no line's vertices";
    const double a = 30 * std::numbers::pi / 180;
    const std::vector<Point3> main{{0, 0, 0}, {20, 0, 0}};
    const std::vector<Point3> branch{{0, 0, 0}, {20 * std::cos(a), 20 * std::sin(a), 0}};
    pickLine(addLine(main), {10, 0, 0});
    // Both tracks are picked 10 from the common vertex, halfway along their length of 20.
    pickLine(addLine(branch), {10 * std::cos(a), 10 * std::sin(a), 0});
    EXPECT_EQ(DrawTrackCrossing(1.5), 1);
    // The count covers Line entities only, so the result of 1 also requires that the two tracks
    // are not stored as such.
    EXPECT_EQ(lines(), 1);
    if (!pythonWithEzdxf().isEmpty()) {
        const QString output = ExpectDraftingOracle(drawing(), sandbox.root(), "chords",
                                                    {"1.5", OraclePoints(main), OraclePoints(branch)});
        EXPECT_TRUE(output.contains("chords: 1")) << output.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Cads, SymbolsCadTest,
                         ::testing::Values(ToolCad::AutoCad, ToolCad::Connect, ToolCad::V8,
                                           ToolCad::V7),
                         ToolCadName);

// The geometry of the chords on its own.
TEST(TrackChords, OnlyAnglesOfSixtyDegreesOrLessGetAChordAndItLiesOnBothSegments)
{
    // Builds two segments of length 20 from the origin, the second turned by the given angle from
    // the first.
    const auto chords = [](double degrees, double size) {
        const double a = degrees * std::numbers::pi / 180;
        const std::vector<PointXYZ> main{{0, 0, 0}, {20, 0, 0}};
        const std::vector<PointXYZ> branch{{0, 0, 0}, {20 * std::cos(a), 20 * std::sin(a), 0}};
        return TrackChords(main, branch, size);
    };
    ASSERT_EQ(chords(30, 1.5).size(), 1u);
    const auto [from, to] = chords(30, 1.5)[0];
    EXPECT_NEAR(std::hypot(to.x - from.x, to.y - from.y), 1.5, 1e-9);
    // The chord closes an isosceles triangle, so its ends lie at size / (2 sin(angle / 2)) from
    // the vertex: 0.75 / sin 15° is about 2.898. The end called from is on the main line, hence y
    // = 0.
    const double b = 1.5 / (2 * std::sin(15 * std::numbers::pi / 180));
    EXPECT_NEAR(from.x, b, 1e-9);
    EXPECT_NEAR(from.y, 0, 1e-9);
    // Sixty degrees is still inside the limit.
    EXPECT_EQ(chords(60, 1.5).size(), 1u);
    EXPECT_TRUE(chords(75, 1.5).empty());
    EXPECT_TRUE(chords(30, 0).empty()) << "no chord of no size";
    // The ends would be 7.5 / sin 15°, about 29, from the vertex, while the segments are 20 long.
    EXPECT_TRUE(chords(30, 15).empty()) << "the chord would lie beyond the segments";
    // The branch on the other side, drawn the other way round: the same chord.
    const std::vector<PointXYZ> main{{20, 0, 0}, {0, 0, 0}};
    // Here the common vertex is the last point of both lines and the angle is negative, so neither
    // the drawing direction nor the side may matter.
    const double a = -30 * std::numbers::pi / 180;
    const std::vector<PointXYZ> branch{{20 * std::cos(a), 20 * std::sin(a), 0}, {0, 0, 0}};
    EXPECT_EQ(TrackChords(main, branch, 1.5).size(), 1u);
}

TEST(SymbolRowProposal, KeepsThePreviousSpacing)
{
    // With no previous segment there is no spacing to keep, and the proposal is the minimum of 2.
    EXPECT_EQ(ProposedRowCount(20, 0, 0), 2);
    EXPECT_EQ(ProposedRowCount(30, 20, 5), 7);
    EXPECT_EQ(ProposedRowCount(1, 20, 5), 2) << "at least two";
    // The previous spacing is 1 / 4 = 0.25, which would ask for about 4e9 symbols, more than a
    // 32-bit int holds; the proposal stops at the limit.
    EXPECT_EQ(ProposedRowCount(1e9, 1, 5), SymbolRowLimit);
}

} // namespace
