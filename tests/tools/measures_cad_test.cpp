// Front and orthogonal measures clicked by a scripted person in each CAD; their texts are
// checked against shapely's lengths, projections and distances.

#include "cadbridge/state/bridgestate.h"
#include "cadhost/drawing/drawing.h"
#include "tests/tools/draftingoracle.h"
#include "tests/tools/toolcadfixture.h"
#include "tools/measures/frontmeasures.h"
#include "tools/measures/orthogonalmeasures.h"
#include "tools/special/specialdefinitions.h"

using cadhost::Point3;

namespace {

class MeasuresInTheCad : public ToolCadTest
{
protected:
    void SetUp() override
    {
        ToolCadTest::SetUp();
        context.beginCadInteraction = [this] { host.BeginCadInteraction(false); };
        context.endCadInteraction = [this] { host.EndCadInteraction(false); };
    }

    int count(cadhost::EntityKind kind) const
    {
        int n = 0;
        const cadhost::Block& model = drawing().modelSpace();
        for (int i = 0; i < model.count(); ++i)
            n += model.at(i).kind() == kind ? 1 : 0;
        return n;
    }

    SpecialDefinitions definitions{table, engine};
};

// The side (3,4) gets its length; a click on the point before is passed over; the next side,
// 12.34 long, goes on from (3,4). It reads "-12,34-", or "-12.34-" with the decimal dot.
TEST_P(MeasuresInTheCad, FrontMeasuresWriteEachSideAlongItAtItsMiddle)
{
    const std::vector<Point3> chain{{0, 0, 0}, {3, 4, 0}, {3, 4, 0}, {15.34, 4, 0}};
    for (const bool dot : {false, true}) {
        SCOPED_TRACE(dot ? "dot" : "comma");
        context.decimalSeparatorDot = [dot] { return dot; };
        host.interactions.clear();
        while (drawing().modelSpace().count() > 0)
            drawing().erase(drawing().modelSpace().at(0).handle);
        click("Wskaż punkt początkowy", chain[0]);
        for (std::size_t i = 1; i < chain.size(); ++i)
            click("Wskaż kolejny punkt", chain[i]);
        cancelClick("Wskaż kolejny punkt");
        EXPECT_EQ(DrawFrontMeasures(context, definitions, "_", "", -2), 1);
        EXPECT_EQ(host.interactions, (QStringList{"begin", "end"}));
        EXPECT_EQ(count(cadhost::EntityKind::Text), 2);
        ExpectDraftingOracle(drawing(), sandbox.root(), "front",
                             {OraclePoints(chain), "-2", dot ? "." : ","});
    }
}

// A symbol stands at both ends of each side: twice at the inner point.
TEST_P(MeasuresInTheCad, FrontMeasuresPutTheSymbolAtBothEndsOfEachSide)
{
    addSymbol("ZNAK", 0.2);
    click("Wskaż punkt początkowy", {0, 0, 0});
    click("Wskaż kolejny punkt", {10, 0, 0});
    click("Wskaż kolejny punkt", {10, 10, 0});
    cancelClick("Wskaż kolejny punkt");
    EXPECT_EQ(DrawFrontMeasures(context, definitions, "", "ZNAK@90", 2), 1);
    EXPECT_EQ(count(cadhost::EntityKind::Insert), 4);
    ExpectDraftingOracle(drawing(), sandbox.root(), "inserts",
                         {"0,0,270;10,0,270;10,0,0;10,10,0"});
}

TEST_P(MeasuresInTheCad, ACancelledFirstPointDrawsNoMeasure)
{
    cancelClick("Wskaż punkt początkowy");
    EXPECT_EQ(DrawFrontMeasures(context, definitions, "", "", 2), 0);
    EXPECT_EQ(host.interactions, (QStringList{"begin", "end"}));
    EXPECT_EQ(drawing().modelSpace().count(), 0);
}

// The line from (0,0) to (10,0), the running measures on the right; the end clicked on the
// start first is asked again. Points to the left and right, beyond both ends (the measuring
// line grows to their feet) and one whose offset rounds to 0 (no offset, no offset line).
TEST_P(MeasuresInTheCad, OrthogonalMeasuresAreTheProjectionsAndDistancesOfThePoints)
{
    const std::vector<Point3> points{{4, 2, 0}, {7, -1.5, 0}, {12, 1, 0}, {-2, 1, 0}, {5, 0.001, 0}};
    click("Wskaż początek linii pomiarowej:", {0, 0, 0});
    click("Wskaż koniec linii pomiarowej:", {0, 0, 0});
    click("Wskaż koniec linii pomiarowej:", {10, 0, 0});
    click("Kliknij z lewej lub prawej aby ustalić po której stronie kreślić miary bieżące, kliknij "
          "poza linią pomiarową, aby nie kreslić linii:",
          {5, -3, 0});
    for (const Point3& p : points)
        click("Wskaż punkt do zrzutowania:", p);
    cancelClick("Wskaż punkt do zrzutowania:");
    const OrthogonalMeasureOptions options{2, true, true, false, false};
    EXPECT_EQ(DrawOrthogonalMeasures(context, definitions, "", "_", options), 1);
    ExpectDraftingOracle(drawing(), sandbox.root(), "ortho",
                         {"0,0;10,0", OraclePoints(points), "2"});
    // The measuring line, its end's two underlines, four offset lines.
    ASSERT_EQ(count(cadhost::EntityKind::Line), 7);
    const cadhost::Block& model = drawing().modelSpace();
    for (int i = 0; i < model.count(); ++i) {
        if (model.at(i).kind() != cadhost::EntityKind::Line)
            continue;
        const auto& line = model.at(i).data<cadhost::LineData>();
        if (line.start.y == 0.0 && line.end.y == 0.0) {
            EXPECT_EQ(line.start.x, -2.0) << "grown to the foot before the start";
            EXPECT_EQ(line.end.x, 12.0) << "grown to the foot beyond the end";
            return;
        }
    }
    ADD_FAILURE() << "no measuring line";
}

// A side click whose foot lies beyond the end draws no measuring line; the measures stay.
TEST_P(MeasuresInTheCad, ASideClickOffTheLineDrawsNoMeasuringLine)
{
    click("Wskaż początek linii pomiarowej:", {0, 0, 0});
    click("Wskaż koniec linii pomiarowej:", {0, 10, 0});
    click("Kliknij z lewej lub prawej aby ustalić po której stronie kreślić miary bieżące, kliknij "
          "poza linią pomiarową, aby nie kreslić linii:",
          {1, 12, 0});
    click("Wskaż punkt do zrzutowania:", {3, 4, 0});
    cancelClick("Wskaż punkt do zrzutowania:");
    const OrthogonalMeasureOptions options{-1, true, false, false, false};
    EXPECT_EQ(DrawOrthogonalMeasures(context, definitions, "", "", options), 1);
    EXPECT_EQ(count(cadhost::EntityKind::Line), 2) << "only the end's underlines";
    QStringList texts;
    const cadhost::Block& model = drawing().modelSpace();
    for (int i = 0; i < model.count(); ++i) {
        if (model.at(i).kind() == cadhost::EntityKind::Text)
            texts << model.at(i).data<cadhost::TextData>().text;
    }
    texts.sort();
    EXPECT_EQ(texts, (QStringList{"-3,0-", "0,0", "10,0", "4,0"}));
}

INSTANTIATE_TEST_SUITE_P(Cads, MeasuresInTheCad,
                         ::testing::Values(ToolCad::AutoCad, ToolCad::Connect, ToolCad::V8),
                         ToolCadName);

} // namespace
