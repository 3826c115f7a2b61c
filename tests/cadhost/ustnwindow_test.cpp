/*
 * Scripts a person at the MicroStation window and checks the elements drawn, the prompts, messages
 * and status text, and the painted pixels. Steps queued on the user do nothing until run(), so
 * expectations stand after it, and a state that exists only midway is captured in a then() step.
 * Key-ins given straight to the host act at once and need no run(). Clicks fall on whole pixels,
 * so expected coordinates are taken from landing() and not from the numbers in the script.
 */
#include "tests/support/picture.h"
#include "windowuser.h"

#include "cadhost/drawing/drawing.h"
#include "cadhost/ustn/ustnhost.h"
#include "cadhost/window/ustnwindow.h"

#include "platform/seamtestscope.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "cadhost/dxf/dxffile.h"

#include <QTemporaryDir>
#include <QTest>

using namespace cadhost;

// A person at the MicroStation window: key-ins typed into the key-in field, data points by
// the left button, resets by the right one, Esc.
class UstnWindowTest : public testing::Test
{
protected:
    // Builds the host first, because the user keeps a reference to its window.
    UstnWindowTest()
        : host(std::make_unique<UstnHost>())
        , user(host->window())
    {
        UstnWindow& window = host->window();
        window.resize(720, 480);
        window.show();
        // An EXPECT, since the ASSERT macros return from the function and so cannot be used in a
        // constructor.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        View view;
        view.centre = {80, 60, 0};
        // One drawing unit takes four pixels, so rounding a click to its pixel moves it by no more
        // than an eighth of a unit each way. The view is then 180 units wide at 720 pixels, enough
        // for the coordinates used by most tests.
        view.height = window.view()->height() / 4.0;
        host->drawing().setView(view);
    }

    Drawing& drawing() const { return host->drawing(); }
    // The pointers lead into the drawing itself, so the list is taken after the changes and not
    // kept across them. The order is that of model space, which the tests index.
    std::vector<const Entity*> elements() const
    {
        std::vector<const Entity*> list;
        for (int i = 0; i < drawing().modelSpace().count(); ++i) {
            list.push_back(&drawing().modelSpace().at(i));
        }
        return list;
    }
    void run() { EXPECT_TRUE(user.run()) << user.problems().join('\n').toStdString(); }

    // Members are built in this order and destroyed in reverse: the user goes before the window it
    // refers to, and the scope outlives both.
    platform::SeamTestScope seam;
    std::unique_ptr<UstnHost> host;
    WindowUser user;
};

TEST_F(UstnWindowTest, LinesAndCirclesByDataPointsAndResets)
{
    QString prompt;
    // The prompt is copied while the line tool waits; by the end of the script another tool's
    // prompt is showing.
    user.typeLine("place line").then([&] { prompt = host->window().promptText(); });
    user.click({10, 10, 0}).click({60, 10, 0}).rightClick().rightClick();
    user.typeLine("place circle icon").click({100, 50, 0}).click({110, 50, 0});
    user.click({30, 80, 0}).press(Qt::Key_Escape); // a circle begun, then cancelled
    run();

    EXPECT_EQ(prompt, "Umieść linię > Wskaż początek linii");
    const auto list = elements();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->kind(), EntityKind::Line);
    // Exact equality holds because landing() takes the same way through the pixel as the click
    // did.
    EXPECT_EQ(list[0]->data<LineData>().start, user.landing({10, 10, 0}));
    EXPECT_EQ(list[0]->data<LineData>().end, user.landing({60, 10, 0}));
    ASSERT_EQ(list[1]->kind(), EntityKind::Circle);
    EXPECT_EQ(list[1]->data<CircleData>().centre, user.landing({100, 50, 0}));
    EXPECT_DOUBLE_EQ(list[1]->data<CircleData>().radius,
                     distance(user.landing({100, 50, 0}), user.landing({110, 50, 0})));
    EXPECT_TRUE(host->activeTool().isDefault()) << "Esc went back to the element selection";
    EXPECT_EQ(host->window().promptText(), "Zaznacz element > Wskaż element");
}

TEST_F(UstnWindowTest, LineStringDeleteMoveAndCopy)
{
    const Handle kept = drawing().add(Entity::line({120, 100, 0}, {150, 100, 0}));
    const Handle doomed = drawing().add(Entity::circle({140, 20, 0}, 5));
    // Three points and a reset make one polyline of three vertices, not two lines.
    user.typeLine("place lstring point").click({10, 10, 0}).click({30, 10, 0}).click({30, 30, 0})
        .rightClick();
    // Delete: identify the circle, accept with a point on nothing.
    user.typeLine("delete element").click({145, 20, 0}).click({80, 110, 0}).rightClick();
    // Move the line by two points after identifying it; copy it once.
    user.typeLine("move").click({130, 100, 0}).click({130, 90, 0}).rightClick();
    // The first point both identifies the line and is the origin of the displacement. The move
    // shifts it by about -10 in y, from 100 to 90, so the copy must be picked at 90 and ends near
    // 80.
    user.typeLine("copy").click({130, 90, 0}).click({130, 80, 0}).rightClick().rightClick();
    run();

    EXPECT_EQ(drawing().entity(doomed), nullptr);
    const auto list = elements();
    // The moved line, the line string and the copy; the deleted circle no longer counts.
    ASSERT_EQ(list.size(), 3u);
    ASSERT_EQ(list[1]->kind(), EntityKind::LwPolyline);
    EXPECT_EQ(list[1]->data<PolylineData>().vertices.size(), 3u);
    const Point3 moved = user.landing({130, 90, 0}) - user.landing({130, 100, 0});
    EXPECT_EQ(drawing().entity(kept)->data<LineData>().start, Point3({120, 100, 0}) + moved);
    const Point3 copied = user.landing({130, 80, 0}) - user.landing({130, 90, 0});
    EXPECT_EQ(list[2]->data<LineData>().start, Point3({120, 100, 0}) + moved + copied);
}

// Settings the program changes while the person does nothing show at once.
TEST_F(UstnWindowTest, TheStatusBarFollowsSettingsKeyedInFromOutside)
{
    host->keyin("co=5;wt=3");
    // No scripted user runs here, so the event loop is turned once by hand to let the status bar
    // catch up.
    QCoreApplication::processEvents();
    EXPECT_EQ(host->window().activeSettingsText(),
              "Poziom: Default   Kolor: 5   Grubość: 3   Styl: 0");
}

TEST_F(UstnWindowTest, StatusBarShowsTheActiveSettingsAndKeyinMessages)
{
    // The first line is valid and silent, so just the two bad ones leave messages, in the order
    // typed.
    user.typeLine("co=3;wt=2;lc=1").typeLine("place circle bogus").typeLine("nic takiego");
    run();

    EXPECT_EQ(host->window().activeSettingsText(),
              "Poziom: Default   Kolor: 3   Grubość: 2   Styl: 1");
    const QStringList messages = host->window().messages();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0], "Nieznany parametr polecenia place circle: bogus");
    EXPECT_EQ(messages[1], "Nieznane polecenie: nic takiego");
    EXPECT_TRUE(host->activeTool().isDefault()) << "the circle tool did not start";
    EXPECT_EQ(host->window().messageText(), messages[1]);
}

TEST_F(UstnWindowTest, FitViewAndASelectedElementHighlighted)
{
    const Handle far = drawing().add(Entity::line({1000, 1000, 0}, {1100, 1000, 0}));
    // The line lies far outside the fixture's view. The click still hits it because its pixel is
    // worked out when the step runs, after the fit, and not when it is queued.
    user.typeLine("fit view extended 1").click({1050, 1000, 0});
    run();

    // Halfway between the line's ends at 1000 and 1100.
    EXPECT_NEAR(drawing().view().centre.x, 1050, 1e-6);
    EXPECT_EQ(host->window().view()->highlighted(), std::vector<Handle>{far});
}

// MicroStation keeps every change in its design file: closing the window asks nothing and the
// file holds what was drawn.
TEST_F(UstnWindowTest, ClosingTheWindowKeepsTheDesignFilesChanges)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("plan.dgn");
    host->newDesignFile(file);
    host->keyin("place line;xy=0,0;xy=50,50;nocommand");
    // "filedesign" saves at once, as does closing the window.
    host->keyin("filedesign");
    DxfResult read;
    // The design file is read back as DXF in spite of its .dgn name.
    auto saved = openDxf(file, &read);
    ASSERT_TRUE(saved) << read.message.toStdString();
    EXPECT_EQ(saved->modelSpace().count(), 1);
    host->keyin("place line;xy=0,0;xy=-50,50;nocommand");
    // No "filedesign" precedes this, so the second line can reach the file only through the
    // closing.
    EXPECT_TRUE(host->window().close());
    saved = openDxf(file, &read);
    ASSERT_TRUE(saved) << read.message.toStdString();
    EXPECT_EQ(saved->modelSpace().count(), 2);
}

// A SmartLine is placed at its reset; until then its segments show.
TEST_F(UstnWindowTest, AnUnfinishedSmartLineShowsItsSegments)
{
    std::vector<Point3> shown;
    user.typeLine("place smartline").click({40, 60, 0}).click({100, 60, 0}).click({100, 80, 0});
    user.then([&] {
        // Taken before the reset, while the three points are still just shown and no element
        // exists.
        shown = host->window().view()->placed();
        savePicture(host->window(), "ustn-window-unfinished-smartline");
    });
    user.rightClick().press(Qt::Key_Escape);
    run();

    EXPECT_EQ(shown, (std::vector<Point3>{user.landing({40, 60, 0}), user.landing({100, 60, 0}),
                                          user.landing({100, 80, 0})}));
    EXPECT_TRUE(host->window().view()->placed().empty());
    // Two segments, yet a single element.
    EXPECT_EQ(elements().size(), 1u);
}

// Colour 3 of MicroStation's table is red (it is green in AutoCAD's), 1 blue, 0 white.
TEST_F(UstnWindowTest, ElementsArePaintedWithMicroStationsColourTable)
{
    const struct
    {
        int color;
        QColor shown;
    } cases[] = {{3, QColor(255, 0, 0)}, {1, QColor(0, 0, 255)}, {2, QColor(0, 255, 0)}, {0, QColor(255, 255, 255)}};
    // The lines are 15 units apart, at y = 40, 55, 70 and 85, all inside the view. The second loop
    // must step in the same way to sample the right line.
    double y = 40;
    for (const auto& c : cases) {
        // The weight makes the line wide enough to cover the one pixel sampled, whatever way its
        // position is rounded.
        host->keyin(QStringLiteral("co=%1;wt=6").arg(c.color));
        host->keyin(QStringLiteral("place line;xy=0,%1;xy=160,%1;nocommand").arg(y));
        y += 15;
    }
    DrawingView* view = host->window().view();
    const QImage image = view->grab().toImage();
    y = 40;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.color);
        // x = 80 is the middle of a line running from 0 to 160.
        EXPECT_EQ(image.pixelColor(view->toScreen({80, y, 0}).toPoint()).rgb(), c.shown.rgb());
        y += 15;
    }
}

TEST_F(UstnWindowTest, PictureOfTheWindowWithASmallDrawing)
{
    host->keyin("co=1;wt=3");
    host->keyin("place block;xy=10,10;xy=70,60");
    host->keyin("co=3;wt=0;lc=2");
    host->keyin("place line;xy=0,80;xy=150,80;nocommand");
    host->keyin("co=7;lc=0;th=6;tw=6");
    host->keyin("place text");
    host->keyin("t,Dz. 12/3");
    host->keyin("xy=25,32;nocommand");
    host->keyin("place circle;xy=110,40;xy=122,40;nocommand");
    // The circle's radius is 122 - 110 = 12, so this point is on its rim and selects it for the
    // picture.
    user.click({122, 40, 0}); // selected
    // The line has a first point and a moving cursor but no second point; Esc then drops it, so
    // the count stays at the block, line, text and circle.
    user.typeLine("place line").click({20, 100, 0}).moveTo({90, 110, 0});
    user.then([&] { savePicture(host->window(), "ustn-window"); });
    user.press(Qt::Key_Escape);
    run();
    EXPECT_EQ(elements().size(), 4u);
}
