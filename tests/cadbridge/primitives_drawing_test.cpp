/*
 * Builds whole drawings from the primitives and checks them as a unit: what an entity group
 * gathers, and whether the saved file holds up in an outside audit. The group tests draw between
 * vkBeginEntityGroup and vkEndEntityGroup and then count members or measure the resulting cell.
 * The audit tests draw, save the drawing as DXF and pass it to a Python script with ezdxf, which
 * must exit with 0 and report the same number of entities as the simulated CAD.
 */
#include "cadbridge/entities/grouping.h"
#include "cadbridge/primitives/blocks.h"
#include "cadbridge/primitives/ellipses.h"
#include "cadbridge/primitives/lines.h"
#include "cadbridge/primitives/polylines.h"
#include "cadbridge/primitives/rectangles.h"
#include "cadbridge/primitives/texts.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/symbology/symbologycache.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/dxf/dxffile.h"
#include "tests/cadbridge/primitivesfixture.h"
#include "tests/support/pythonoracle.h"
#include "tests/support/qtprinters.h"

using cadhost::EntityKind;
using cadhost::Point3;

// Drawings made by the primitives: entity groups, and what the CAD saves of them.
class PrimitiveDrawings : public PrimitivesTest
{
protected:
    void defineBlock(const QString& name)
    {
        drawing().addBlock(name);
        drawing().add(cadhost::Entity::circle({0, 0, 0}, 1.0), name);
    }
    // One of every primitive.
    void drawEverything()
    {
        // Shared by the plain and the bulge polyline. The bulges have both signs and zeros, so the
        // file gets arcs in both directions and straight segments.
        const std::vector<double> x{0, 10, 10, 20}, y{0, 0, 10, 10}, b{0.5, 0, -0.3, 0};
        EXPECT_EQ(vkDrawLine(0, 0, 0, 10, 10, 0), vkDone);
        EXPECT_EQ(vkDrawPoint(5, 5, 0), vkDone);
        EXPECT_EQ(vkDrawPolyline(x, y, 4), vkDone);
        EXPECT_EQ(vkDrawBulgePolyline(x, y, {}, b, 4, false), vkDone);
        EXPECT_EQ(vkDrawRectangle(30, 30, 40, 45), vkDone);
        EXPECT_EQ(vkDrawCircle(50, 50, 0, 3), vkDone);
        EXPECT_EQ(vkDrawEllipse(60, 60, 0, 5, 2, 0, 0, 0), vkDone);
        // An open arc whose second axis is the longer one, so the axes have to change places as
        // well as the angles.
        EXPECT_EQ(vkDrawEllipse(70, 60, 0, 2, 5, 0, 30, 120), vkDone);
        EXPECT_EQ(vkDrawText("Zażółć gęślą jaźń", 80, 80, 0), vkDone);
        EXPECT_EQ(vkDrawText("Dwie\rlinie", 90, 80, 0), vkDone);
        // The mask is global state: it is switched on for one text and off again, or later texts
        // would be masked too.
        vkTextMask = true;
        EXPECT_EQ(vkDrawText("Maska", 95, 80, 0), vkDone);
        vkTextMask = false;
    }
    void expectAudited(const QString& name)
    {
        // The skip leaves only this helper and marks the test as skipped, so the call belongs at
        // the end of a test.
        if (pythonWithEzdxf().isEmpty())
            GTEST_SKIP() << "python3 with ezdxf is missing (scripts/deps.sh installs python3-ezdxf)";
        const QString path = sandbox.root() + "/" + name;
        ASSERT_TRUE(cadhost::saveDxf(drawing(), path).ok);
        QString output;
        EXPECT_EQ(runOracle("cadhost/ezdxf_audit.py", {path}, &output), 0) << output.toStdString();
        // Exit code 0 alone would also fit a file that lost entities on saving; the count rules
        // that out.
        EXPECT_TRUE(output.contains(QStringLiteral("entities: %1").arg(entityCount())))
            << output.toStdString();
    }
};

TEST_F(PrimitiveDrawings, LinesAndBlocksDrawnWhileAGroupIsOpenBecomeOneAutoCadGroup)
{
    attach(PrimitiveRoute::AcadAutomation);
    defineBlock("ZNAK");
    const CadOperation link;
    vkBeginEntityGroup();
    vkDrawLine(0, 0, 0, 10, 0, 0);
    vkDrawLine(0, 0, 0, 0, 20, 0);
    vkInsertBlock("ZNAK", 5, 5, 0, 1.0);
    vkDrawCircle(5, 5, 0, 1.0); // circles stay out of groups
    EXPECT_EQ(vkEndEntityGroup("SKARPA", "Skarpa"), vkDone);

    ASSERT_EQ(drawing().groups().count(), 1);
    // Two lines and the block make three; the circle, though drawn while the group was open, is
    // not among them.
    EXPECT_EQ(drawing().groups().at(0).members.size(), 3u);
}

TEST_F(PrimitiveDrawings, OnMicroStationTheGroupIsACellAroundTheCentreOfItsExtents)
{
    cadhost::Drawing library;
    library.addBlock("DRZEWO");
    library.add(cadhost::Entity::circle({0, 0, 0}, 1.0), "DRZEWO");
    vkCellLibrary = sandbox.root() + "/komorki.cel";
    ASSERT_TRUE(cadhost::saveDxf(library, vkCellLibrary).ok);
    attach(PrimitiveRoute::ConnectBatch);
    // The cell has to be available before the insertion; batch mode does not attach the library
    // named in vkCellLibrary.
    ustn->attachCellLibrary(vkCellLibrary, nullptr);
    vkBeginEntityGroup();
    vkDrawLine(0, 0, 0, 10, 0, 0);
    vkDrawLine(0, 0, 0, 0, 20, 0);
    // The cell is a circle of radius 1, so at X 10, Y 20 it reaches one unit beyond both lines.
    // That moves the centre of the extents away from the 10, 5 which the lines alone would give.
    vkInsertBlock("DRZEWO", 10, 20, 0, 1.0); // extents 19..21, 9..11
    EXPECT_EQ(entityCount(), 0) << "collected, not yet in the model";
    EXPECT_EQ(vkEndEntityGroup("", ""), vkDone);

    ASSERT_EQ(entityCount(), 1);
    const auto& cell = newest().data<cadhost::InsertData>();
    // In the CAD the lines cover x 0 to 20 and y 0 to 10, and the circle widens this to 21 and 11.
    // Half of each gives 10.5 and 5.5.
    EXPECT_EQ(cell.position, Point3(10.5, 5.5, 0)) << "x the middle of Y 0..21, y of X 0..11";
    // The model holds one insert, and the three collected elements are in its definition.
    EXPECT_EQ(drawing().block(cell.block)->count(), 3);
}

TEST_F(PrimitiveDrawings, AnAutoCadDrawingOfEveryPrimitivePassesTheAudit)
{
    attach(PrimitiveRoute::AcadAutomation);
    defineBlock("ZNAK");
    drawEverything();
    EXPECT_EQ(vkInsertBlock("ZNAK", 100, 100, 0, 2.0), vkDone);
    expectAudited("acad.dxf");
}

TEST_F(PrimitiveDrawings, AnAutoCadDrawingMadeByTheCommandLinePassesTheAudit)
{
    attach(PrimitiveRoute::AcadCommandLine);
    defineBlock("ZNAK");
    // The primitives are listed one by one, because drawEverything() contains ellipses, which the
    // command line route refuses.
    const std::vector<double> x{0, 10, 10}, y{0, 0, 10};
    vkDrawLine(0, 0, 0, 10, 10, 0);
    vkDrawPoint(5, 5, 0);
    vkDrawPolyline(x, y, 3);
    vkDrawRectangle(30, 30, 40, 45);
    vkDrawCircle(50, 50, 0, 3);
    vkDrawText("Opis", 80, 80, 0);
    vkDrawText("Dwie\rlinie", 90, 80, 0);
    vkInsertBlock("ZNAK", 100, 100, 0, 2.0);
    // Eight calls make nine entities: the text with a line break becomes one entity for each of
    // its two lines.
    EXPECT_EQ(entityCount(), 9);
    expectAudited("acad-command.dxf");
}

TEST_F(PrimitiveDrawings, AMicroStationDrawingOfEveryPrimitivePassesTheAudit)
{
    attach(PrimitiveRoute::ConnectBatch);
    // No block is inserted here, since this test sets up no cell library.
    drawEverything();
    expectAudited("ustn.dxf");
}
