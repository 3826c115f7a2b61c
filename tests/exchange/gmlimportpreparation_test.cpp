/*
 * Checks the steps that ready an imported model and the splitting of a slope ring into foot and
 * top. Preparation collects the layers, blocks and multi-line styles a model needs and clears the
 * entities' colours. Multi-lines are then moved out to a second model and back, which changes
 * their order. The remaining tests cover the shortening of overlong attribute strings and the ring
 * chains, on small shapes whose points can be compared exactly.
 */
#include "exchange/gml/gmlimportpreparation.h"
#include "exchange/gml/gmlslopechains.h"
#include "model/cadmodel.h"

#include <gtest/gtest.h>

namespace {

CmPolylineEntity& importedLine(CmEntities& model, const QString& layer, int colour, const QString& style = {})
{
    auto& line = model.Add<CmPolylineEntity>();
    line.Layer = layer;
    line.Color = colour;
    line.LineStyle = style;
    line.AddVertex(0, 0, 0);
    line.AddVertex(1, 0, 0);
    return line;
}

TEST(GmlImportPreparation, LayersBlocksAndMultiLineStylesAreListedInTheOrderMet)
{
    CmEntities model;
    importedLine(model, "WODA", 0, "#1SUP");
    auto& hydrant = model.Add<CmSymbolEntity>();
    hydrant.Layer = "WODA";
    hydrant.Color = 5;
    hydrant.SymbolName = "HYDR";
    auto& number = hydrant.Attributes.Add<CmTextEntity>();
    number.Layer = "OPISY";
    number.Color = 2;
    // This symbol has no layer, which puts the empty name in the layer list; its block name is
    // already known and is not listed twice.
    model.Add<CmSymbolEntity>().SymbolName = "HYDR";
    importedLine(model, "GAZ", 4, "#0");   // a marker alone is no style
    importedLine(model, "GAZ", 4, "#1SUP"); // repeats are kept
    auto& arcs = model.Add<CmPolyarcEntity>();
    arcs.LineStyle = "#0KAN";

    CmEntities plain;
    importedLine(plain, "WODA", 3);
    // With false nothing is collected and the entities keep their own colours.
    const GmlImportNeeds asDrawn = PrepareImportedModel(plain, false);
    EXPECT_TRUE(asDrawn.layers.isEmpty());
    EXPECT_EQ(plain.GetEntity(0)->Color, 3);

    const GmlImportNeeds needs = PrepareImportedModel(model, true);
    EXPECT_EQ(needs.blockNames, QStringList{"HYDR"});
    EXPECT_EQ(needs.mlineStyles, (QStringList{"#1SUP", "#1SUP", "#0KAN"}));
    EXPECT_EQ(needs.layers, (QStringList{"WODA", "OPISY", "", "GAZ"}));
    ASSERT_EQ(needs.layerColors.size(), 4u);
    // The first entity met on a layer sets its colour: WODA gets 0 from the line, not 5 from the
    // hydrant that follows.
    EXPECT_EQ(needs.layerColors[0], 0);
    EXPECT_EQ(needs.layerColors[1], 2);
    EXPECT_EQ(ImportedLayerColor(needs.layerColors[0]), 7); // no colour: white
    EXPECT_EQ(ImportedLayerColor(4), 4);
    for (const auto& e : model.EntList())
        EXPECT_EQ(e->Color, -1);
    // Attributes inside a symbol are reset as well, not just the model's top-level entities.
    EXPECT_EQ(number.Color, -1);
}

TEST(GmlImportPreparation, AnOverlongAttributeStringKeepsWhatMakesTheElement)
{
    const QString rest = QString(11400, u'x');
    struct Case
    {
        const char* name;
        QString attrs;
        QString expected;
        bool cutToIdentity = false;
    } cases[] = {
        {"short enough", "KOD=BUD;opis=a", "KOD=BUD;opis=a"},
        {"the report goes", "KOD=BUD;operatTech=" + QString(1000, u'o') + ";opis=" + rest,
         "KOD=BUD;opis=" + rest},
        {"still too long", "KOD=BUD;bt:lokalnyId=17;opis=" + QString(12500, u'x') + ";idIIP=(wersjaId=2)",
         "KOD=BUD;bt:lokalnyId=17;idIIP=(wersjaId=2)", true},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The string is shortened in place, and true is returned only when it was cut down to its
        // identity. In the second case dropping operatTech takes it from 12425 to 11413
        // characters, which is enough, so opis survives and the result is false.
        EXPECT_EQ(ShortenGmlAttributes(c.attrs), c.cutToIdentity);
        EXPECT_EQ(c.attrs, c.expected);
    }
}

TEST(GmlImportPreparation, MultiLinesStandFirstInTheReverseOfTheirOrder)
{
    CmEntities model;
    importedLine(model, "A", 1);
    importedLine(model, "M1", 1, "#1SUP");
    importedLine(model, "B", 1);
    model.Add<CmPolyarcEntity>().Layer = "ARC"; // not of the class taken apart
    model.GetEntity(3)->Layer = "ARC";
    // The cast relies on index 3 being the polyarc, the fourth entity added.
    static_cast<CmPolyarcEntity*>(model.GetEntity(3))->LineStyle = "#1SUP";
    importedLine(model, "M2", 1, "#1SUP");
    const auto layers = [](const CmEntities& m) {
        QStringList names;
        for (const auto& e : m.EntList())
            names << e->Layer;
        return names;
    };
    CmEntities lines;
    // M1 and M2 arrive as M2, M1, while the entities left behind keep their order.
    TakeMultiLines(model, {"#1SUP"}, lines);
    EXPECT_EQ(layers(lines), (QStringList{"M2", "M1"}));
    EXPECT_EQ(layers(model), (QStringList{"A", "B", "ARC"}));
    // The lines go to the front in the order they have in the second model, which is left empty;
    // their former places between A and B are not restored.
    PutBackMultiLines(model, lines);
    EXPECT_EQ(lines.Count(), 0);
    EXPECT_EQ(layers(model), (QStringList{"M2", "M1", "A", "B", "ARC"}));
}

// A slope ring: the foot along y = 0 from (0,0) to (20,0) and the top back along y = width,
// joined at right angles.
std::unique_ptr<CmPolylineEntity> slopeRing(double width)
{
    auto ring = std::make_unique<CmPolylineEntity>();
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {10.0, 0.0}, {20.0, 0.0}, {20.0, width}, {10.0, width},
                               {0.0, width}})
        ring->AddVertex(x, y, 0);
    // The closing side from (0, width) to (0, 0) comes from this flag; the first vertex is not
    // repeated.
    ring->Closed = true;
    return ring;
}

// Drops the heights so that chains can be compared as plain x, y lists.
std::vector<PointXY> plane(const std::vector<PointXYZ>& points)
{
    std::vector<PointXY> xy;
    for (const PointXYZ& p : points)
        xy.push_back(p.xy());
    return xy;
}

TEST(GmlSlopeChains, TheRingSplitsAtTheFootsEnds)
{
    // Joints longer than half the foot's end segments: the top keeps the foot's ends.
    const auto ring = slopeRing(8);
    // The joints are 8 long and half a foot end segment is 5, so both joints stay in the top.
    const std::optional<SlopeChains> chains = SplitSlopeRing(*ring, {0, 0}, {20, 0});
    ASSERT_TRUE(chains);
    EXPECT_EQ(plane(chains->foot), (std::vector<PointXY>{{0, 0}, {10, 0}, {20, 0}}));
    EXPECT_EQ(plane(chains->top),
              (std::vector<PointXY>{{20, 0}, {20, 8}, {10, 8}, {0, 8}, {0, 0}}));

    // Short joints at right angles: the top is the top alone.
    const auto shortJoints = slopeRing(1);
    // Here the joints are 1 long, below 5, so (20,0) and (0,0) are dropped from the top's ends.
    const auto trimmed = SplitSlopeRing(*shortJoints, {0, 0}, {20, 0});
    ASSERT_TRUE(trimmed);
    EXPECT_EQ(plane(trimmed->top), (std::vector<PointXY>{{20, 1}, {10, 1}, {0, 1}}));

    // The same ring run the other way round, ends found past the ring's end.
    CmPolylineEntity reversed;
    for (int i = shortJoints->Vertices.Count() - 1; i >= 0; --i)
        reversed.AddVertex(shortJoints->Vertices.GetX(i), shortJoints->Vertices.Gety(i), 0);
    // The reversed ring starts at (0,1) and its foot fills the last three places, so the top has
    // to wrap from the last vertex to the first. Both chains follow the ring's direction.
    const auto back = SplitSlopeRing(reversed, {20, 0}, {0, 0});
    ASSERT_TRUE(back);
    EXPECT_EQ(plane(back->foot), (std::vector<PointXY>{{20, 0}, {10, 0}, {0, 0}}));
    EXPECT_EQ(plane(back->top), (std::vector<PointXY>{{0, 1}, {10, 1}, {20, 1}}));

    // A triangle's long sides stay.
    CmPolylineEntity triangle;
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {10.0, 0.0}, {5.0, 5.0}})
        triangle.AddVertex(x, y, 0);
    // Now the foot itself wraps, from the last vertex to the first. Its length is about 7.07, and
    // the top's sides of 10 and 7.07 both exceed half of that.
    const auto small = SplitSlopeRing(triangle, {5, 5}, {0, 0});
    ASSERT_TRUE(small);
    EXPECT_EQ(plane(small->top), (std::vector<PointXY>{{0, 0}, {10, 0}, {5, 5}}));

    // Both ends must match a vertex: being off by 0.001 already gives no chains, as does a point
    // away from the ring's vertices.
    EXPECT_FALSE(SplitSlopeRing(*ring, {0, 0}, {20, 0.001}));
    EXPECT_FALSE(SplitSlopeRing(*ring, {1, 1}, {20, 0}));
}

} // namespace
