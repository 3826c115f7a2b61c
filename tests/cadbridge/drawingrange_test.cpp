/*
 * Reads the extents, the centre and the selected points of a drawing through the bridge and
 * compares them with entities drawn at known places. The bridge answers in survey order, with X
 * taken from the CAD's y and Y from its x, so the expected values look swapped against the drawn
 * ones. Automation and MicroStation macros must give the same range for the same lines. The macro
 * tests also check that the macros ran and left no answer files.
 */
#include "cadbridge/input/drawingrange.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/ustn/elementtypes.h"
#include "common/files.h"
#include "tests/cadbridge/symbologyfixture.h"

#include <QRegularExpression>

using cadhost::Entity;

class DrawingRange : public SymbologyTest
{
protected:
    // Keeps the returned flag beside the four values, which start at 0, so a test can check both
    // from one call.
    struct Range
    {
        bool read = false;
        double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    };
    static Range range()
    {
        Range r;
        r.read = vkGetDrawingRange(r.xMin, r.yMin, r.xMax, r.yMax);
        return r;
    }
    // Lines from (x, y) over (10, 5) in CAD coordinates.
    void drawLines(const std::vector<std::pair<double, double>>& starts)
    {
        for (const auto& [x, y] : starts)
            drawing().add(Entity::line({x, y, 0}, {x + 10, y + 5, 0}));
    }
};

TEST_F(DrawingRange, TheExtentsComeInSurveyOrderOnEveryAutomation)
{
    for (const bool ustn : {false, true}) {
        SCOPED_TRACE(ustn ? "MicroStation CONNECT" : "AutoCAD");
        ustn ? attachConnect() : attachAcad();
        // The lines cover x from -50 to 110 and y from 20 to 205 in the CAD. Swapped, that is X
        // from 20 to 205 and Y from -50 to 110.
        drawLines({{100, 200}, {-50, 20}});
        const Range r = range();
        EXPECT_TRUE(r.read);
        EXPECT_DOUBLE_EQ(r.xMin, 20) << "X is the CAD's y";
        EXPECT_DOUBLE_EQ(r.yMin, -50);
        EXPECT_DOUBLE_EQ(r.xMax, 205);
        EXPECT_DOUBLE_EQ(r.yMax, 110);
        forgetCad();
    }
}

TEST_F(DrawingRange, TheMiddleEntityGivesAutoCadsCentre)
{
    attachAcad();
    // The third of five entities starts at x 30, y 40, which gives X 40 and Y 30. The middle of
    // the extents would be X 302.5 and Y 305, so the two methods cannot be confused.
    drawLines({{0, 0}, {100, 100}, {30, 40}, {500, 500}, {600, 600}});
    double X = 0, Y = 0;
    EXPECT_TRUE(vkGetDrawingCenter(X, Y));
    EXPECT_EQ(X, 40) << "the lower corner of the third entity";
    EXPECT_EQ(Y, 30);
    forgetCad();

    attachConnect();
    // Here the extents decide: x runs from 0 to 110 and y from 0 to 105, so the centre is X 52.5
    // and Y 55.
    drawLines({{0, 0}, {100, 100}});
    EXPECT_TRUE(vkGetDrawingCenter(X, Y));
    EXPECT_EQ(X, 52.5);
    EXPECT_EQ(Y, 55);
}

TEST_F(DrawingRange, AnEmptyDrawingHasNoCentreOnAutoCad)
{
    attachAcad();
    double X = 0, Y = 0;
    EXPECT_FALSE(vkGetDrawingCenter(X, Y));
    // The output is overwritten even on failure, so a caller must look at the returned flag before
    // using X.
    EXPECT_EQ(X, 1e20);
}

TEST_F(DrawingRange, MicroStationMacrosReadTheRangeAndTheSelectedPoints)
{
    for (const int kind : {CadKind::Ustn7, CadKind::Ustn}) {
        SCOPED_TRACE(kind);
        attachUstnKeyins(kind);
        drawLines({{100, 200}, {-50, 20}});
        Range r = range();
        EXPECT_TRUE(r.read);
        EXPECT_DOUBLE_EQ(r.xMin, 20) << "X is the CAD's y";
        EXPECT_DOUBLE_EQ(r.yMin, -50);
        EXPECT_DOUBLE_EQ(r.xMax, 205);
        EXPECT_DOUBLE_EQ(r.yMax, 110);

        // The points of the selected element, else the first and third of the last shape.
        drawing().add(cadhost::ustn::shapeEntity({{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 3, 0}}));
        EXPECT_TRUE(vkGetSelectedElementPoints(r.xMin, r.yMin, r.xMax, r.yMax));
        // With nothing selected, the shape's first corner (0, 0) and third corner (4, 3) are
        // answered, the second one swapped to 3, 4.
        EXPECT_EQ(std::vector<double>({r.xMin, r.yMin, r.xMax, r.yMax}),
                  std::vector<double>({0, 0, 3, 4}));
        const cadhost::Handle selected =
            drawing().add(cadhost::ustn::lineStringEntity({{1, 7, 0}, {30, 5, 0}, {20, 10, 0}}));
        // The shape is still in the drawing, so this also shows that a selection goes before it.
        // The points span x 1 to 30 and y 5 to 10, answered as 5, 1, 10, 30.
        ustn->select({ustn->activeModel(), selected});
        EXPECT_TRUE(vkGetSelectedElementPoints(r.xMin, r.yMin, r.xMax, r.yMax));
        EXPECT_EQ(std::vector<double>({r.xMin, r.yMin, r.xMax, r.yMax}),
                  std::vector<double>({5, 1, 10, 30}));
        for (const auto& macro : ustn->macros())
            EXPECT_TRUE(macro.ran) << macro.errorLine << ": " << macro.error.toStdString();
        EXPECT_TRUE(temporaryFiles().filter(".tmp").isEmpty()) << "answer files are removed";
        forgetCad();
    }
}

TEST_F(DrawingRange, NothingSelectedAndNoShapeIsNoRange)
{
    attachUstnKeyins();
    drawLines({{0, 0}});
    Range r;
    EXPECT_FALSE(vkGetSelectedElementPoints(r.xMin, r.yMin, r.xMax, r.yMax));
    ASSERT_FALSE(ustn->macros().empty());
    // The macro must have run to its end: the false above then means that nothing was found, not
    // that the macro broke off.
    EXPECT_TRUE(ustn->macros().back().ran) << ustn->macros().back().error.toStdString();
    EXPECT_TRUE(temporaryFiles().filter(".tmp").isEmpty());
    forgetCad();

    attachConnect(); // CONNECT runs no macro
    EXPECT_FALSE(vkGetSelectedElementPoints(r.xMin, r.yMin, r.xMax, r.yMax));
}
