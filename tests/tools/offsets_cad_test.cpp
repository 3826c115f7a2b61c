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

// A distance of 0 would lay a copy over its source where nobody sees it: refused, nothing
// drawn, and the element stays the placed one.
TEST_P(OffsetsInTheCad, ADistanceOfZeroIsRefused)
{
    context.status = [this](const QString& text) { statuses << text; };
    placeLine();
    const QString source = vkPlacedHandle;
    EXPECT_EQ(OffsetElement(context, engine, definitions, "", true, 0.0, false), 0);
    EXPECT_EQ(statuses, QStringList{"Odległość odsunięcia musi być różna od zera."});
    EXPECT_EQ(drawing().modelSpace().count(), 1);
    EXPECT_EQ(vkPlacedHandle, source);
}

INSTANTIATE_TEST_SUITE_P(Cads, OffsetsInTheCad,
                         ::testing::Values(ToolCad::AutoCad, ToolCad::Connect, ToolCad::V8),
                         ToolCadName);

} // namespace
