// The parallel copy and move of the element just placed, in each CAD, checked against
// shapely's parallel offset.

#include "cadbridge/elements/elementhandles.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/operationframe.h"
#include "cadbridge/xdata/xdata.h"
#include "cadhost/drawing/drawing.h"
#include "tests/tools/draftingoracle.h"
#include "tests/tools/toolcadfixture.h"
#include "tools/offsets/offsetelement.h"
#include "tools/special/specialdefinitions.h"

using cadhost::Point3;

namespace {

const std::vector<Point3> offsetSource{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};

class OffsetsInTheCad : public ToolCadTest
{
protected:
    // The line the activation placed.
    cadhost::Handle placeLine()
    {
        const cadhost::Handle line = addLine(offsetSource);
        vkPlacedHandle = handleText(line);
        return line;
    }
    // The element offset, as the oracle finds it beside (or in place of) the source.
    void expectOffset(bool copy, double distance, const QString& side)
    {
        placeLine();
        const QString source = vkPlacedHandle;
        EXPECT_EQ(OffsetElement(context, engine, definitions, "_", copy, distance, false), 1);
        ExpectDraftingOracle(drawing(), sandbox.root(), "offset",
                             {OraclePoints(offsetSource), side, copy ? "kept" : "gone"});
        if (copy || GetParam() != ToolCad::AutoCad)
            EXPECT_EQ(vkPlacedHandle, source);
        else
            EXPECT_EQ(vkPlacedHandle, cadhost::handleText(drawing().modelSpace().at(0).handle));
    }
    bool acad() const { return GetParam() == ToolCad::AutoCad; }

    QStringList statuses;
    SpecialDefinitions definitions{table, engine};
};

// MicroStation puts the copy on the side of its data point, |distance| to the right of the
// first segment; the AutoCAD family's offset goes left for a positive distance.
TEST_P(OffsetsInTheCad, TheCopyIsTheParallelOffset)
{
    expectOffset(true, 1.0, acad() ? "left:1" : "right:1");
}

TEST_P(OffsetsInTheCad, ANegativeDistanceKeepsMicroStationsSideAndTurnsAutoCads)
{
    expectOffset(true, -0.5, "right:0.5");
}

// A move leaves one element: on MicroStation the placed one itself, on the AutoCAD family its
// new entity, which becomes the placed element.
TEST_P(OffsetsInTheCad, TheMovedElementIsTheParallelOffset)
{
    expectOffset(false, 1.0, acad() ? "left:1" : "right:1");
}

// With the link flag the copy names its source in its extended data.
TEST_P(OffsetsInTheCad, ALinkedCopyNamesItsSource)
{
    placeLine();
    const QString source = vkPlacedHandle;
    ASSERT_EQ(OffsetElement(context, engine, definitions, "", true, 2.0, true), 1);
    const CadOperation link;
    const QString copy = vkGetNewestElementHandle();
    ASSERT_NE(copy, source);
    QString text;
    EXPECT_EQ(vkGetXData(vkElementFromHandle(copy), "OVRA", text), 1);
    EXPECT_EQ(text, "LINK=" + source);
}

// OFFSETCOPY(0,5): a copy at distance 0, in place, under the definition 5; the source stays as
// it was and remains the placed element.
TEST_P(OffsetsInTheCad, ADistanceOfZeroCopiesInPlaceIntoTheTarget)
{
    setKindsTable();
    table.SetCell("id", rowOf("Polilinia"), "5");
    const cadhost::Handle source = placeLine();
    const QString placed = vkPlacedHandle;
    const QString layer = drawing().entity(source)->layer;
    EXPECT_EQ(OffsetElement(context, engine, definitions, "5", true, 0.0, false), 1);
    EXPECT_EQ(vkPlacedHandle, placed);
    const cadhost::Block& model = drawing().modelSpace();
    ASSERT_EQ(model.count(), 2);
    const cadhost::Entity* copy = drawing().newest();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->handle, source);
    EXPECT_EQ(copy->layer, "OBRYS") << "the target's layer";
    EXPECT_EQ(drawing().entity(source)->layer, layer);
    const auto pointsOf = [](const cadhost::Entity& e) {
        std::vector<cadhost::Point3> points;
        for (const cadhost::PolylineVertex& v : e.data<cadhost::PolylineData>().vertices)
            points.push_back(v.point);
        return points;
    };
    EXPECT_EQ(pointsOf(*copy), pointsOf(*drawing().entity(source))) << "in place";
}

INSTANTIATE_TEST_SUITE_P(Cads, OffsetsInTheCad,
                         ::testing::Values(ToolCad::AutoCad, ToolCad::Connect, ToolCad::V8),
                         ToolCadName);

} // namespace
