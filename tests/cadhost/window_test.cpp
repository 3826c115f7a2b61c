/*
 * Checks the AutoCAD window against real widgets: what it paints, how it asks for input and how it
 * lists itself among the program's windows. Rendering is judged by sampling a grabbed image near
 * points converted with toScreen(). The asking calls block in a nested event loop, so each answer
 * is posted with a zero timer before the call and is delivered inside that loop.
 */
#include "cadhost/drawing/drawing.h"
#include "cadhost/window/acadwindow.h"
#include "platform/windowlist.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

using namespace cadhost;

namespace {

// Whether a pixel within two pixels of the point is not the background (or is the colour).
bool drawnNear(const QImage& image, QPointF at, QRgb background, bool sameColour = false)
{
    // Looks at a square of 5 by 5 pixels, which absorbs rounding and thin strokes. With sameColour
    // the third argument is the colour sought instead of the one to differ from. Pixels outside
    // the image are skipped, so a point off the picture gives false in both modes.
    for (int dx = -2; dx <= 2; ++dx) {
        for (int dy = -2; dy <= 2; ++dy) {
            const QPoint p(qRound(at.x()) + dx, qRound(at.y()) + dy);
            if (image.rect().contains(p) && (image.pixel(p) == background) == sameColour) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

TEST(DrawingWindow, RendersTheDrawingWhereItsEntitiesAre)
{
    Drawing d;
    Layer red;
    red.name = QStringLiteral("CZERWONA");
    red.color = 1;
    d.addLayer(red);
    Entity line = Entity::line({0, 0, 0}, {100, 0, 0});
    line.layer = QStringLiteral("CZERWONA");
    d.add(line);
    d.add(Entity::circle({50, 50, 0}, 10));
    Entity arcs = Entity::polyline(EntityKind::LwPolyline, {{0, 80, 0}, {20, 80, 0}});
    // Bulge 1 over a chord of 20 gives radius 10 round (10, 80), so the arc's lowest point is (10,
    // 70) and (10, 90) stays empty.
    arcs.data<PolylineData>().vertices[0].bulge = 1.0; // a half circle below the chord
    d.add(arcs);
    d.add(Entity::text(QStringLiteral("MMMM"), {70, 80, 0}, 8.0));
    d.addBlock(QStringLiteral("KRZYZ"));
    d.add(Entity::line({-5, 0, 0}, {5, 0, 0}), QStringLiteral("KRZYZ"));
    // The block's line runs from -5 to 5 in x. Turned by a quarter it stands from (90, 35) to (90,
    // 45), so (90, 44) is drawn, while (94, 40) would be drawn only if the rotation were ignored.
    d.add(Entity::insert(QStringLiteral("KRZYZ"), {90, 40, 0}, 1.0, M_PI / 2)); // upright
    d.add(Entity::point({20, 30, 0}));

    AcadWindow window;
    window.setDrawing(&d);
    window.resize(500, 460);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.view()->zoomExtents();
    // A fixed 32-bit format makes the pixels comparable with qRgb() values.
    const QImage image = window.view()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    DrawingView& v = *window.view();
    // The background is sampled from an empty spot of the same picture, so the test does not
    // depend on the window's colour.
    const QRgb background = image.pixel(v.toScreen({40, 30, 0}).toPoint());

    EXPECT_TRUE(drawnNear(image, v.toScreen({50, 0, 0}), background)) << "line";
    EXPECT_TRUE(drawnNear(image, v.toScreen({50, 0, 0}), qRgb(255, 0, 0), true))
        << "in its layer's colour";
    EXPECT_TRUE(drawnNear(image, v.toScreen({60, 50, 0}), background)) << "circle";
    EXPECT_FALSE(drawnNear(image, v.toScreen({50, 50, 0}), background)) << "inside the circle";
    EXPECT_TRUE(drawnNear(image, v.toScreen({10, 70, 0}), background)) << "arc of the polyline";
    EXPECT_FALSE(drawnNear(image, v.toScreen({10, 90, 0}), background)) << "not above its chord";
    EXPECT_TRUE(drawnNear(image, v.toScreen({90, 44, 0}), background)) << "block, expanded";
    EXPECT_FALSE(drawnNear(image, v.toScreen({94, 40, 0}), background)) << "and turned";
    EXPECT_TRUE(drawnNear(image, v.toScreen({20, 30, 0}), background)) << "point";
    bool textDrawn = false;
    // Where the strokes fall depends on the font, so the whole width is scanned at y = 83, inside
    // letters that stand 8 high on y = 80.
    for (double x = 70; x < 98; x += 1.0) {
        textDrawn = textDrawn || drawnNear(image, v.toScreen({x, 83, 0}), background);
    }
    EXPECT_TRUE(textDrawn) << "text";

    // Zooming changes the drawing's view, which the window shows.
    const double before = d.view().height;
    v.zoomBy(2.0, QPointF(250, 200));
    // Twice the zoom shows half the height.
    EXPECT_DOUBLE_EQ(d.view().height, before / 2);
}

TEST(DrawingWindow, AsksInANestedLoopUntilThePersonAnswers)
{
    Drawing d;
    const Handle line = d.add(Entity::line({0, 0, 0}, {100, 0, 0}));
    d.add(Entity::line({0, 100, 0}, {100, 100, 0}));
    AcadWindow window;
    window.setDrawing(&d);
    window.resize(400, 400);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.view()->zoomExtents();
    DrawingView* view = window.view();

    // A click answers a point request with the drawing coordinates under the cursor.
    const QPoint clickAt = view->toScreen({25, 60, 0}).toPoint();
    // Must be posted before getPoint(), which does not return until it is answered. The checks
    // inside run while the question is open.
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(window.promptText(), "Określ punkt:");
        EXPECT_TRUE(window.isAsking());
        QTest::mouseClick(view, Qt::LeftButton, {}, clickAt);
    });
    const InputAnswer point = window.getPoint("Określ punkt:");
    ASSERT_EQ(point.status, InputStatus::Point);
    // The click hits a whole pixel, so the answer may differ from the wanted point by up to a
    // pixel's size.
    EXPECT_NEAR(point.point.x, 25, view->pixelSize());
    EXPECT_NEAR(point.point.y, 60, view->pixelSize());
    EXPECT_FALSE(window.isAsking());

    // A click near an entity picks it.
    const QPoint nearLine = view->toScreen({50, 0, 0}).toPoint() + QPoint(0, 2);
    QTimer::singleShot(0, [&] { QTest::mouseClick(view, Qt::LeftButton, {}, nearLine); });
    const InputAnswer pick = window.getEntity("Wskaż obiekt:", d);
    EXPECT_EQ(pick.status, InputStatus::Entity);
    EXPECT_EQ(pick.entity, line);

    // Typed coordinates on the prompt line, then Esc and a right click.
    QTimer::singleShot(0, [&] {
        QTest::keyClicks(window.inputLine(), "12.5,40");
        QTest::keyClick(window.inputLine(), Qt::Key_Return);
    });
    const InputAnswer typed = window.getPoint("Określ punkt:");
    ASSERT_EQ(typed.status, InputStatus::Point);
    // Typed coordinates pass through no pixel, so they are compared exactly.
    EXPECT_EQ(typed.point, (Point3{12.5, 40, 0}));
    QTimer::singleShot(0, [&] { QTest::keyClick(window.inputLine(), Qt::Key_Escape); });
    EXPECT_EQ(window.getText("Tekst:").status, InputStatus::Cancel);
    // A right click answers like an empty Enter, which is a different status from the Cancel of
    // Esc.
    QTimer::singleShot(0, [&] { QTest::mouseClick(view, Qt::RightButton, {}, clickAt); });
    EXPECT_EQ(window.getPoint("Następny punkt:").status, InputStatus::Enter);
    // Closing the window while it waits answers Esc; so does deleting it.
    QTimer::singleShot(0, [&] { window.close(); });
    EXPECT_EQ(window.getPoint("Określ punkt:").status, InputStatus::Cancel);
    // On the heap, because the timer deletes it while its own getPoint() is still waiting; the
    // returned status is all that may be used afterwards.
    auto* doomed = new AcadWindow;
    QTimer::singleShot(0, [doomed] { delete doomed; });
    EXPECT_EQ(doomed->getPoint("Określ punkt:").status, InputStatus::Cancel);
}

TEST(DrawingWindow, PublishesItselfInTheWindowList)
{
    AcadWindow window;
    window.publish(QStringLiteral("AfxMDIFrame140u"), QStringLiteral("CAD - [Drawing1.dwg]"));
    platform::WindowList& list = platform::WindowList::instance();
    const platform::WindowHandle handle = list.findByClass(QStringLiteral("AfxMDIFrame140u"));
    // An ASSERT, because the lines below dereference what the list finds for this handle.
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(list.find(handle)->title, "CAD - [Drawing1.dwg]");
    window.publish(QStringLiteral("AfxMDIFrame140u"), QStringLiteral("CAD - [plan.dxf]"));
    // The handle from before the second publish still finds the entry, so the title was changed in
    // place.
    EXPECT_EQ(list.find(handle)->title, "CAD - [plan.dxf]") << "one entry, title followed";
}
