/*
 * Drives the real prompt windows of three CAD programs with mouse clicks while automation calls
 * wait for an answer. Each test starts a host with the same small drawing, queues steps on the
 * window user, and then plays them with run(). A queued automation call stays open while later
 * steps read the prompt and click, so the order of the steps is the scenario. Results land in
 * local variables captured by reference and are checked after run() returns.
 */
#include "tests/support/picture.h"
#include "windowuser.h"

#include "cadhost/corel/corelhost.h"
#include "cadhost/designcad/designcadhost.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/turbocad/turbocadhost.h"

#include "platform/seamtestscope.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include <memory>

using namespace cadhost;
using platform::AutoArgs;
using platform::AutoValue;

// A person at the window of a program driven by automation alone: the program's question
// comes in a call, answered with a click; between questions a click selects.
class ProgramWindowTest : public testing::Test
{
protected:
    // Builds the host, hands it to cad and returns it under its own type, so a test can use
    // members that CadProgram lacks. The reference is good as long as cad holds the host.
    template <class Host, class... Args>
    Host& start(Args&&... args)
    {
        auto host = std::make_unique<Host>(std::forward<Args>(args)...);
        Host& started = *host;
        cad = std::move(host);
        PromptWindow& window = cad->window();
        window.resize(640, 480);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        // The view's height is a quarter of the widget's pixel height, which makes four pixels to
        // a drawing unit: 400 pixels show 100 units. This comes after the window is exposed,
        // because the widget's height is read here.
        cad->drawing().setView({{80, 60, 0}, window.view()->height() / 4.0});
        user = std::make_unique<WindowUser>(window);
        // A street, a house and a text, as a person would see them.
        street = cad->drawing().add(Entity::line({10, 20, 0}, {150, 20, 0}));
        cad->drawing().add(Entity::polyline(
            EntityKind::LwPolyline, {{40, 50, 0}, {90, 50, 0}, {90, 90, 0}, {40, 90, 0}}, true));
        cad->drawing().add(Entity::text("Ul. Polna", {60, 25, 0}, 4.0));
        return started;
    }
    void run() { EXPECT_TRUE(user->run()) << user->problems().join('\n').toStdString(); }
    QString prompt() const { return cad->window().promptText(); }

    // Members are destroyed in reverse order: the window user goes before the program whose window
    // it works on, and the seam scope goes last.
    platform::SeamTestScope seam;
    std::unique_ptr<CadProgram> cad;
    std::unique_ptr<WindowUser> user;
    Handle street = 0;
};

TEST_F(ProgramWindowTest, TurboCadAsksForAGraphicInItsStatusBar)
{
    TurboCadHost& turbo = start<TurboCadHost>();
    const AutoValue drawing = AutoValue(turbo.application()).get("ActiveDrawing");
    AutoValue picked;
    QString asked;
    // This call returns only when the click queued below answers it. The step in between therefore
    // runs while the question is still open and sees its prompt.
    user->then([&] {
        picked = drawing.call("PickInteractive", {0, false, false, false, false, false, false});
    });
    user->then([&] {
        asked = prompt();
        savePicture(turbo.window(), "turbocad-window-pick");
    });
    user->click({100, 20, 0});
    run();

    EXPECT_EQ(asked, "Wskaż obiekt");
    EXPECT_EQ(prompt(), "Gotowy");
    ASSERT_TRUE(picked.isObject());
    // The first three values are the picked vertex in view coordinates; ViewToWorld writes the
    // world point into the last three.
    AutoArgs world{picked.get("Vertices").item(0).get("X"),
                   picked.get("Vertices").item(0).get("Y"),
                   0.0,
                   0.0,
                   0.0,
                   0.0};
    drawing.get("ActiveView").callByRef("ViewToWorld", world);
    EXPECT_NEAR(world[3].toDouble(), 10, 1e-9) << "the street's first vertex";
    EXPECT_NEAR(world[4].toDouble(), 20, 1e-9);
}

TEST_F(ProgramWindowTest, DesignCadAsksForAPointOnItsPromptLineAndAClickSelects)
{
    DesignCadHost& design = start<DesignCadHost>(DesignCadIdentity::express());
    const AutoValue points = AutoValue(design.application()).get("ActiveDocument").get("CmdPoints");
    bool given = false;
    AutoArgs point{0.0, 0.0, 0.0};
    QString asked;
    // No question is open yet, so this click selects. The later click at 90,90 hits a corner of
    // the house, yet it answers the question and leaves the selection alone.
    user->click({100, 20, 0}); // selects the street
    user->then([&] {
        points.call("Prompt", {"Wskaż narożnik budynku"});
        given = points.callByRef("GetUserPoint", point).toBool();
    });
    user->then([&] {
        asked = prompt();
        savePicture(design.window(), "designcad-window-point");
    });
    user->click({90, 90, 0});
    run();

    EXPECT_EQ(asked, "Wskaż narożnik budynku");
    EXPECT_TRUE(given);
    // The expected point comes from landing() and not from the bare 90,90, so the check follows
    // where the click really falls on the screen.
    EXPECT_EQ((Point3{point[0].toDouble(), point[1].toDouble(), 0}), user->landing({90, 90, 0}));
    EXPECT_EQ(design.selection(), std::vector<Handle>{street});
    EXPECT_EQ(design.window().view()->highlighted(), std::vector<Handle>{street})
        << "shown selected after the question too";
}

TEST_F(ProgramWindowTest, CorelAsksForAnAreaAndAClickOnNothingClearsTheSelection)
{
    CorelHost& corelDraw = start<CorelHost>(CorelIdentity::draw("X5"));
    // Something has to be selected beforehand, or the click on nothing at the end would prove
    // nothing.
    corelDraw.select(street);
    const AutoValue document = AutoValue(corelDraw.application()).get("ActiveDocument");
    // The first four values receive the two corners as x, y, x, y in the order of the clicks.
    AutoArgs area{0.0, 0.0, 0.0, 0.0, 0, 10, -1, 2};
    AutoValue answer;
    QStringList asked;
    user->then([&] { answer = document.callByRef("GetUserArea", area); });
    user->then([&] { asked << prompt(); });
    user->click({30, 40, 0});
    // Moving the mouse does not answer: the prompt read next still asks for the opposite corner,
    // which the click after it gives.
    user->moveTo({100, 100, 0});
    user->then([&] {
        asked << prompt();
        savePicture(corelDraw.window(), "corel-window-area");
    });
    user->click({100, 100, 0});
    user->click({120, 110, 0}); // nothing there
    run();

    // A completed area answers 0; the corners come back through the arguments.
    EXPECT_EQ(answer, AutoValue(0));
    EXPECT_EQ(asked,
              QStringList({"Kliknij narożnik obszaru", "Kliknij przeciwległy narożnik obszaru"}));
    EXPECT_EQ((Point3{area[0].toDouble(), area[1].toDouble(), 0}), user->landing({30, 40, 0}));
    EXPECT_EQ((Point3{area[2].toDouble(), area[3].toDouble(), 0}), user->landing({100, 100, 0}));
    EXPECT_TRUE(corelDraw.selection().empty());
    EXPECT_EQ(prompt(), "Kliknij obiekt, aby go zaznaczyć");
}
