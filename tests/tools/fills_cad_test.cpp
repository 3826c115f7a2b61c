// Outline fills with symbols and symbols along a line, on the element just placed in each CAD;
// the fills are checked against shapely, the railway switch against its crossings.

#include "cadbridge/state/bridgestate.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/ustn/elementtypes.h"
#include "common/polygons.h"
#include "tests/support/pythonoracle.h"
#include "tests/tools/draftingoracle.h"
#include "tests/tools/toolcadfixture.h"
#include "tools/fills/outlinefill.h"
#include "tools/special/specialdefinitions.h"
#include "tools/symbols/railwayswitch.h"
#include "tools/symbols/symbolsalongline.h"

#include <cmath>
#include <numbers>

using cadhost::Point3;

namespace {

// An L with a sloping side, its concave corner inside the grid.
const std::vector<Point3> fillOutline{{0, 0, 0},   {30, 0, 0},  {30, 12, 0}, {14, 12, 0},
                                  {14, 25, 0}, {2, 28, 0},  {0, 0, 0}};

class FillsInTheCad : public ToolCadTest
{
protected:
    void SetUp() override
    {
        ToolCadTest::SetUp();
        context.status = [this](const QString& text) { statuses << text; };
        // What the fill shows on the command line while it works.
        if (GetParam() == ToolCad::AutoCad)
            expectedMessages << "Kreślenie wypełnienia: Trwa analiza obszaru..."
                             << "Kreślenie wypełnienia: Proszę czekać..." << "";
    }
    // The element the activation placed: a closed outline, or an open line.
    cadhost::Handle place(const std::vector<Point3>& points, bool closed)
    {
        cadhost::Handle handle = 0;
        if (GetParam() == ToolCad::AutoCad) {
            std::vector<Point3> open = points;
            if (closed)
                open.pop_back();
            handle = drawing().add(
                cadhost::Entity::polyline(cadhost::EntityKind::LwPolyline, open, closed));
        } else {
            cadhost::Entity element = closed ? cadhost::ustn::shapeEntity(points)
                                             : cadhost::ustn::lineStringEntity(points, false);
            ustn->applyActiveSettings(element);
            handle = ustn->addElement(std::move(element));
        }
        vkPlacedHandle = handleText(handle);
        return handle;
    }
    int inserts() const
    {
        int n = 0;
        const cadhost::Block& model = drawing().modelSpace();
        for (int i = 0; i < model.count(); ++i)
            n += model.at(i).kind() == cadhost::EntityKind::Insert ? 1 : 0;
        return n;
    }
    PointXY labelPoint() const
    {
        std::vector<PointXY> ring;
        for (const Point3& p : fillOutline)
            ring.push_back({p.x, p.y});
        return PolygonLabelPoint(ring);
    }
    QStringList statuses;
    SpecialDefinitions definitions{table, engine};
};

// Every symbol's box lies inside the outline, and there are as many as a brute-force walk of
// the grid with shapely finds; the outline stays the placed element.
TEST_P(FillsInTheCad, OutlineFillSymbolsLieInsideAndAreAllThere)
{
    addSymbol("ZNAK", 0.4);
    for (const char* mode : {"H", "H2", "H4"}) {
        SCOPED_TRACE(mode);
        const cadhost::Handle shape = place(fillOutline, true);
        const QString handle = vkPlacedHandle;
        EXPECT_EQ(FillOutlineWithSymbols(context, engine, definitions, "ZNAK", mode, 2.0, 1.5), 1);
        EXPECT_EQ(vkPlacedHandle, handle);
        EXPECT_GT(inserts(), 50);
        const PointXY label = labelPoint();
        ExpectDraftingOracle(drawing(), sandbox.root(), "fill",
                             {OraclePoints(fillOutline),
                              QStringLiteral("%1,%2").arg(label.x, 0, 'g', 17).arg(label.y, 0, 'g', 17),
                              QString::fromLatin1(mode), "2", "1.5", "0.4"});
        const cadhost::Block& model = drawing().modelSpace();
        while (model.count() > 0)
            drawing().erase(model.at(0).handle);
        static_cast<void>(shape);
    }
}

// "C" puts one symbol at the label point; "H" without spacings draws nothing; either way the
// outline stays the placed element.
TEST_P(FillsInTheCad, OneSymbolAtTheLabelPointOrNone)
{
    addSymbol("ZNAK", 0.4);
    place(fillOutline, true);
    const QString handle = vkPlacedHandle;
    EXPECT_EQ(FillOutlineWithSymbols(context, engine, definitions, "ZNAK", "C", 0, 0), 1);
    EXPECT_EQ(FillOutlineWithSymbols(context, engine, definitions, "ZNAK", "H", 0, 0), 1);
    EXPECT_EQ(vkPlacedHandle, handle);
    const PointXY label = labelPoint();
    ExpectDraftingOracle(drawing(), sandbox.root(), "inserts",
                         {QStringLiteral("%1,%2,0").arg(label.x).arg(label.y)});
}

// A symbol the CAD lacks places nothing, and the sample insert that failed takes nothing with
// it: the outline stays in the drawing.
TEST_P(FillsInTheCad, AMissingSymbolLeavesTheOutlineInPlace)
{
    const cadhost::Handle shape = place(fillOutline, true);
    // The CAD refuses each insert of the symbol it lacks, as it says (the AutoCAD family on its
    // command line, where the bridge tries the insert again).
    const QStringList refusals =
        GetParam() == ToolCad::AutoCad
            ? QStringList{"Nie można znaleźć pliku ani bloku „BRAK”.", "Nieznane polecenie \"_X\".",
                          "Nieznane polecenie \"1.000000\".", "Nieznane polecenie \"_Y\".",
                          "Wymagany punkt lub słowo kluczowe opcji."}
            : QStringList{"Nie znaleziono komórki BRAK"};
    for (const QString& refusal : refusals)
        expectCadError(refusal);
    expectedMessages << refusals << "Polecenie: _-INSERT" << "Polecenie: _ROTATE" << "*Anuluj*";
    EXPECT_EQ(FillOutlineWithSymbols(context, engine, definitions, "BRAK", "H", 10.0, 10.0), 1);
    EXPECT_EQ(inserts(), 0);
    EXPECT_NE(drawing().entity(shape), nullptr);
    EXPECT_EQ(drawing().modelSpace().count(), 1);
}

// A spacing so small that the grid would have millions of places is refused with a message.
TEST_P(FillsInTheCad, ATinySpacingIsRefusedWithAMessage)
{
    addSymbol("ZNAK", 0.001);
    place(fillOutline, true);
    EXPECT_EQ(FillOutlineWithSymbols(context, engine, definitions, "ZNAK", "H", 0.005, 0.005), 1);
    EXPECT_EQ(inserts(), 0);
    ASSERT_EQ(statuses.size(), 1);
    EXPECT_TRUE(statuses[0].startsWith("Zbyt mały rozstaw symboli")) << statuses[0].toStdString();
}

// "Inteligentne wypełnienia": a text inside the outline keeps the symbols off its place.
TEST_P(FillsInTheCad, IntelligentFillsKeepOffTexts)
{
    addSymbol("ZNAK", 0.4);
    place({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}}, true);
    cadhost::Entity text = cadhost::Entity::text("Dom", {4.9, 4.9, 0}, 0.2);
    if (GetParam() == ToolCad::AutoCad)
        drawing().add(text);
    else
        ustn->addElement(std::move(text));
    context.intelligentFills = [] { return true; };
    EXPECT_EQ(FillOutlineWithSymbols(context, engine, definitions, "ZNAK", "H", 2.0, 2.0), 1);
    EXPECT_EQ(inserts(), 24) << "the grid's 25 places less the text's";
    // A second fill finds every place taken by the first one's symbols.
    EXPECT_EQ(FillOutlineWithSymbols(context, engine, definitions, "ZNAK", "H", 2.0, 2.0), 1);
    EXPECT_EQ(inserts(), 24);
}

// At the start pointing along, at the end pointing back; a closed square's vertices once each;
// both ends of every segment of a three-vertex line, facing into their segments; the middle.
TEST_P(FillsInTheCad, SymbolsAlongTheLineFollowIt)
{
    addSymbol("ZNAK", 0.2);
    const struct
    {
        std::vector<Point3> line;
        LineSymbolIds ids;
        const char* expected;
    } cases[] = {
        {{{0, 0, 0}, {10, 0, 0}}, {"ZNAK", "_", "ZNAK@90", "", ""}, "0,0,0;10,0,90"},
        {{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {0, 0, 0}},
         {"", "", "", "ZNAK@30", ""},
         "0,0,330;4,0,330;4,4,330;0,4,330"},
        {{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}}, {"_", "_", "_", "_", "ZNAK"},
         "0,0,0;4,0,180;4,0,90;4,4,270"},
        {{{0, 0, 0}, {6, 0, 0}, {6, 4, 0}}, {"", "ZNAK", "", "", ""}, "5,0,0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        const cadhost::Block& model = drawing().modelSpace();
        while (model.count() > 0)
            drawing().erase(model.at(0).handle);
        place(c.line, false);
        const QString handle = vkPlacedHandle;
        EXPECT_EQ(DrawSymbolsAlongLine(engine, definitions, c.ids), 1);
        EXPECT_EQ(vkPlacedHandle, handle);
        ExpectDraftingOracle(drawing(), sandbox.root(), "inserts", {c.expected});
    }
}

// Without automation neither command has an element to work on.
TEST_P(FillsInTheCad, WithoutAutomationNothingIsDrawn)
{
    place(fillOutline, true);
    vkUseOle = false;
    EXPECT_EQ(FillOutlineWithSymbols(context, engine, definitions, "ZNAK", "C", 0, 0), 0);
    EXPECT_EQ(DrawSymbolsAlongLine(engine, definitions, {"ZNAK", "", "", "", ""}), 0);
    vkUseOle = true;
    EXPECT_EQ(inserts(), 0);
}

// The switch's rail: from the other track's end to the crossings of the parallel 0.75 to its
// side with P1-P2 and with P0-P2, as shapely intersects them; past 60 degrees nothing.
TEST_P(FillsInTheCad, TheRailwaySwitchRailMeetsItsCrossings)
{
    const double a = 20.0 * std::numbers::pi / 180.0;
    const std::vector<Point3> points{{5, 5, 0}, {45, 5, 0}, {5 + 30 * std::cos(a), 5 + 30 * std::sin(a), 0}};
    click("Wskaż punkt matematyczny", points[0]);
    click("Wskaż koniec rozjazdu", points[1]);
    click("Wskaż koniec rozjazdu na drugim torze", points[2]);
    EXPECT_EQ(DrawRailwaySwitchRkn(), 1);
    // V8 draws the polyline through key-ins, four decimals a coordinate.
    ExpectDraftingOracle(drawing(), sandbox.root(), "switch",
                         {OraclePoints(points), GetParam() == ToolCad::V8 ? "1e-4" : "1e-6"});

    const double wide = 61.0 * std::numbers::pi / 180.0;
    click("Wskaż punkt matematyczny", points[0]);
    click("Wskaż koniec rozjazdu", points[1]);
    click("Wskaż koniec rozjazdu na drugim torze",
          {5 + 30 * std::cos(wide), 5 + 30 * std::sin(wide), 0});
    if (GetParam() == ToolCad::AutoCad)
        expectedMessages << "Nieprawidłowe rozmieszczenie punktów. Nie można narysować rozjazdu.";
    const int before = drawing().modelSpace().count();
    EXPECT_EQ(DrawRailwaySwitchRkn(), 0);
    EXPECT_EQ(drawing().modelSpace().count(), before);
}

INSTANTIATE_TEST_SUITE_P(Cads, FillsInTheCad,
                         ::testing::Values(ToolCad::AutoCad, ToolCad::Connect, ToolCad::V8),
                         ToolCadName);

} // namespace
