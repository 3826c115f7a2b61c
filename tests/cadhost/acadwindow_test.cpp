/*
 * Works the CAD window as a person would and checks the drawing, view, prompts and history that
 * come of it. A test chains its steps on user, puts a then() where something must be seen in
 * mid-command, and calls run() before it checks the outcome. Expected points go through
 * user.landing, because a click is made on the screen and not at an exact drawing point. The tests
 * that close the window set up the answer to its question beforehand, since close() returns only
 * once the question is answered.
 */
#include "tests/support/picture.h"
#include "windowuser.h"

#include "cadhost/acad/acadhost.h"
#include "cadhost/acad/commandline.h"
#include "cadhost/documents.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/window/acadwindow.h"

#include "platform/seamtestscope.h"

#include <gtest/gtest.h>

#include "cadhost/dxf/dxffile.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QDialog>
#include <QFileDialog>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace cadhost;

// A person at the AutoCAD-family window: commands typed at the idle prompt, points clicked,
// the selection dialogue answered with the mouse, Enter, Esc and the right button.
class AcadWindowTest : public testing::Test
{
protected:
    AcadWindowTest()
        : cad(std::make_unique<AcadHost>(AcadIdentity::autoCad(19)))
        , user(cad->window())
    {
        AcadWindow& window = cad->window();
        window.resize(640, 480);
        window.show();
        // The scale below is worked out from the view's height in pixels, so the window has to be
        // laid out and on the screen first.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        // 0..160 across, 0..120 up: a quarter of a unit per pixel
        View view;
        view.centre = {80, 60, 0};
        view.height = window.view()->height() / 4.0;
        drawing().setView(view);
    }

    // Looked up on each call, so it follows whichever drawing is active at that moment; one has to
    // be open.
    Drawing& drawing() const { return *cad->activeDrawing(); }
    // The list keeps the order of model space, which the tests rely on when they index it. Its
    // pointers lead into the drawing, so it is taken after the last edit.
    std::vector<const Entity*> entities() const
    {
        std::vector<const Entity*> list;
        for (int i = 0; i < drawing().modelSpace().count(); ++i) {
            list.push_back(&drawing().modelSpace().at(i));
        }
        return list;
    }
    void run()
    {
        EXPECT_TRUE(user.run()) << user.problems().join('\n').toStdString();
    }

    // The order of these members matters: they are built from the top and destroyed from the
    // bottom. The scope is thus in place before the host exists and outlasts it, and user, which
    // works on the host's window, goes first.
    platform::SeamTestScope seam;
    std::unique_ptr<AcadHost> cad;
    WindowUser user;
};

TEST_F(AcadWindowTest, LinesByClicksAndEnterRepeatsTheCommand)
{
    // LINE goes on asking for points, so the empty line is what ends it.
    user.typeLine("LINE").click({10, 10, 0}).click({50, 10, 0}).typeLine("");
    // The same empty line now meets the idle prompt and starts LINE again; the right click then
    // ends the command as Enter did.
    user.typeLine("").click({10, 20, 0}).click({50, 30, 0}).rightClick();
    run();

    const auto list = entities();
    ASSERT_EQ(list.size(), 2u) << "one line, then one more from the repeated command";
    EXPECT_EQ(list[0]->kind(), EntityKind::Line);
    EXPECT_EQ(list[0]->data<LineData>().start, user.landing({10, 10, 0}));
    EXPECT_EQ(list[0]->data<LineData>().end, user.landing({50, 10, 0}));
    EXPECT_EQ(list[1]->data<LineData>().start, user.landing({10, 20, 0}));
    EXPECT_EQ(list[1]->data<LineData>().end, user.landing({50, 30, 0}));

    const QStringList history = cad->window().history();
    // Two entries although LINE was typed once: the repeated command is written to the history
    // under its name.
    EXPECT_EQ(history.filter("Polecenie: LINE").size(), 2) << history.join('\n').toStdString();
    EXPECT_TRUE(history.contains("Określ pierwszy punkt:"));
    EXPECT_EQ(cad->window().promptText(), "Polecenie:");
    EXPECT_FALSE(cad->commandLine().isActive());
}

// The polyline is made when it ends; until then the person sees its segments, in the window
// and in its picture.
TEST_F(AcadWindowTest, AnUnfinishedPolylineShowsItsSegments)
{
    std::vector<Point3> shown;
    QRgb atMiddle = 0;
    user.typeLine("PLINE").click({40, 60, 0}).click({100, 60, 0}).click({100, 80, 0});
    user.then([&] {
        // Copied here because the points placed so far are gone once the command has ended, as the
        // check after run() shows.
        shown = cad->window().view()->placed();
        savePicture(cad->window(), "acad-window-unfinished-polyline");
        const QImage image = cad->window().view()->grab().toImage();
        // The point 70,60 is halfway along the first segment, from 40,60 to 100,60, so this pixel
        // has the segment's colour only if it is drawn.
        atMiddle = image.pixel(cad->window().view()->toScreen(user.landing({70, 60, 0})).toPoint());
    });
    user.typeLine("");
    run();

    EXPECT_EQ(shown, (std::vector<Point3>{user.landing({40, 60, 0}), user.landing({100, 60, 0}),
                                          user.landing({100, 80, 0})}));
    EXPECT_EQ(QColor(atMiddle), QColor(Qt::white));
    EXPECT_TRUE(cad->window().view()->placed().empty());
    ASSERT_EQ(entities().size(), 1u);
    EXPECT_EQ(entities()[0]->kind(), EntityKind::LwPolyline);
}

namespace {

// Answers the next modal window of that name as a person would, once it shows.
void whenShown(const QString& name, std::function<void(QWidget&)> act)
{
    // A modal window holds up the code that opened it, so the answer has to come from a timer,
    // which its event loop keeps firing. Set this up before the call that opens the window.
    // Whatever act captures by reference must live until then.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, timer, [timer, name, act] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->objectName() == name) {
            // deleteLater, because the lambda running now belongs to the timer's connection. The
            // timer is stopped before act, which may run events itself, so that the next tick does
            // not answer a second time.
            timer->deleteLater();
            timer->stop();
            act(*modal);
        }
    });
    timer->start(10);
}

void press(QWidget& window, const char* button)
{
    auto* b = window.findChild<QAbstractButton*>(QString::fromLatin1(button));
    // The assertion returns from press alone; the code that called it goes on.
    ASSERT_NE(b, nullptr) << button;
    QTest::mouseClick(b, Qt::LeftButton);
}

} // namespace

// Closing the window of a changed drawing asks first: Anuluj keeps it open, Tak saves it to
// its file; an unchanged drawing closes without a question.
TEST_F(AcadWindowTest, ClosingAChangedDrawingAsksToSaveIt)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("plan.dwg");
    // Saving first gives the drawing a file name for the question to show and leaves the typed
    // line as the change to be asked about.
    ASSERT_TRUE(cad->documents().saveAs(&drawing(), file).ok);
    // The space ends 50,50, so the Enter after it is an empty answer, and that ends LINE.
    cad->typeFromOutside("_LINE 0,0 50,50 \r");
    ASSERT_TRUE(drawing().isModified());

    QString asked;
    whenShown("CadSaveChanges", [&](QWidget& question) {
        asked = question.findChild<QLabel*>("qt_msgbox_label")->text();
        press(question, "Cancel");
    });
    EXPECT_FALSE(cad->window().close());
    EXPECT_EQ(asked, "Zapisać zmiany w plan.dwg?");
    EXPECT_TRUE(cad->window().isVisible());

    // Enter takes the offered answer, Tak.
    whenShown("CadSaveChanges", [&](QWidget& question) {
        // The key goes to the widget that has the focus, so the test first makes sure that this is
        // the Yes button.
        QWidget* focused = question.focusWidget();
        ASSERT_NE(focused, nullptr);
        EXPECT_EQ(focused->objectName(), "Yes");
        QTest::keyClick(focused, Qt::Key_Return);
    });
    EXPECT_TRUE(cad->window().close());
    ASSERT_TRUE(QFileInfo::exists(file));
    DxfResult read;
    // Reading the file back proves that the line was written; the file's existence alone would
    // not, as it was there before the change.
    const auto saved = openDxf(file, &read);
    ASSERT_TRUE(saved) << read.message.toStdString();
    EXPECT_EQ(saved->modelSpace().count(), 1);

    // Saving has cleared the changed mark, so no answer is set up for the second closing.
    cad->window().show();
    EXPECT_FALSE(drawing().isModified());
    EXPECT_TRUE(cad->window().close()); // nothing to ask
}

// A drawing never saved is saved where the person says: a whole path typed in the dialog's
// name field and Enter.
TEST_F(AcadWindowTest, ANewDrawingIsSavedToThePathTypedInTheSaveDialog)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("mapy/plan.dwg");
    ASSERT_TRUE(QDir().mkpath(dir.filePath("mapy")));
    cad->typeFromOutside("_LINE 0,0 50,50 \r");
    ASSERT_TRUE(drawing().fullName().isEmpty());

    // Both answers are set up before close() and wait side by side; each takes only the window of
    // its own name, so the question is answered first and the save dialog after it.
    whenShown("CadSaveChanges", [&](QWidget& question) { press(question, "Yes"); });
    QString problem;
    whenShown("CadSaveAs", [&](QWidget& dialog) {
        auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
        if (!name) {
            problem = "no name field";
            // The dialog has to be ended on this path too, or close() would go on waiting and the
            // problem would not be reported.
            static_cast<QDialog&>(dialog).reject();
            return;
        }
        name->setFocus();
        name->selectAll();
        QTest::keyClicks(name, file);
        QTest::keyClick(name, Qt::Key_Return);
        // keyClick returns after the key has been handled, so a dialog still visible here has not
        // taken the path. Its folder goes into the message, and it is rejected to let close()
        // return.
        if (dialog.isVisible()) {
            problem = "the dialog stayed open on Enter, at " +
                      static_cast<QFileDialog&>(dialog).directory().absolutePath();
            static_cast<QDialog&>(dialog).reject();
        }
    });
    EXPECT_TRUE(cad->window().close());
    EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
    ASSERT_TRUE(QFileInfo::exists(file)) << "nothing at " << file.toStdString();
    DxfResult read;
    const auto saved = openDxf(file, &read);
    ASSERT_TRUE(saved) << read.message.toStdString();
    EXPECT_EQ(saved->modelSpace().count(), 1);
}

TEST_F(AcadWindowTest, CircleByItsTypedRadiusAndEscCancelsMidCommand)
{
    // After the centre is clicked, the typed 5 answers the prompt for the radius.
    user.typeLine("_CIRCLE").click({40, 40, 0}).typeLine("5");
    user.typeLine("CIRCLE").click({100, 40, 0}).press(Qt::Key_Escape);
    user.typeLine("LINE").click({0, 0, 0}).press(Qt::Key_Escape);
    run();

    const auto list = entities();
    ASSERT_EQ(list.size(), 1u) << "the cancelled circle and line leave nothing";
    ASSERT_EQ(list[0]->kind(), EntityKind::Circle);
    EXPECT_EQ(list[0]->data<CircleData>().centre, user.landing({40, 40, 0}));
    EXPECT_DOUBLE_EQ(list[0]->data<CircleData>().radius, 5.0);
    EXPECT_TRUE(cad->window().history().contains("*Anuluj*"));
    EXPECT_EQ(groupInteger(*drawing().variable("CMDACTIVE")), 0);
}

TEST_F(AcadWindowTest, WindowAndCrossingSelectionsAndPicksErase)
{
    // The window spans 10 to 60 both ways and holds this line whole.
    const Handle inside = drawing().add(Entity::line({20, 20, 0}, {40, 20, 0}));
    // Runs on to x = 90, past the window's edge at 60, so only the crossing, 50 to 70 across and
    // 40 to 60 up, can take it.
    const Handle across = drawing().add(Entity::line({30, 50, 0}, {90, 50, 0}));
    // The pick at 130,90 is on the circle itself: centre 120 plus radius 10.
    const Handle picked = drawing().add(Entity::circle({120, 90, 0}, 10));
    // Touched by neither box nor pick, so it shows that nothing beyond the selection is erased.
    const Handle kept = drawing().add(Entity::line({130, 10, 0}, {150, 10, 0}));

    // A window from the left takes only what lies wholly inside: the first line.
    user.typeLine("ERASE").click({10, 60, 0}).click({60, 10, 0});
    // A crossing (dragged to the left) also takes what it crosses; a pick takes the circle.
    user.click({70, 60, 0}).click({50, 40, 0}).click({130, 90, 0}).typeLine("");
    run();

    EXPECT_EQ(drawing().entity(inside), nullptr);
    EXPECT_EQ(drawing().entity(across), nullptr);
    EXPECT_EQ(drawing().entity(picked), nullptr);
    EXPECT_NE(drawing().entity(kept), nullptr);
    EXPECT_EQ(entities().size(), 1u);
    EXPECT_TRUE(cad->window().history().contains("Określ przeciwległy narożnik:"));
}

TEST_F(AcadWindowTest, TheSelectionIsHighlightedWhileItIsMadeAndMoves)
{
    const Handle line = drawing().add(Entity::line({20, 20, 0}, {40, 20, 0}));
    std::vector<Handle> seen;
    user.typeLine("MOVE").click({30, 20, 0});
    // Looks between the pick and the Enter that ends the selection, while the command is still
    // choosing objects.
    user.then([&] { seen = cad->window().view()->highlighted(); });
    user.typeLine("").click({0, 0, 0}).click({10, 5, 0});
    run();

    EXPECT_EQ(seen, std::vector<Handle>{line});
    EXPECT_TRUE(cad->window().view()->highlighted().empty()) << "no highlight after the command";
    // The shift is the difference between the two landings, not a flat 10,5, since either click
    // may fall slightly off.
    const Point3 by = user.landing({10, 5, 0}) - user.landing({0, 0, 0});
    EXPECT_EQ(drawing().entity(line)->data<LineData>().start, Point3({20, 20, 0}) + by);
}

TEST_F(AcadWindowTest, CommandsByHandDrawEditAndUndo)
{
    View zoomed;
    // The block needs contents before it is inserted: COPY later picks the insert by clicking on
    // this line at 100,100.
    drawing().addBlock("KRZYZ");
    drawing().add(Entity::line({-1, 0, 0}, {1, 0, 0}), "KRZYZ");
    user.typeLine("_PLINE").click({10, 10, 0}).click({30, 10, 0}).click({30, 30, 0}).typeLine("");
    user.typeLine("ARC").click({60, 10, 0}).click({70, 20, 0}).click({80, 10, 0});
    user.typeLine("-TEXT").click({10, 60, 0}).typeLine("3").typeLine("0").typeLine("Działka 12");
    // The answers after the point are the two scales and the rotation.
    user.typeLine("-INSERT").typeLine("KRZYZ").click({100, 100, 0}).typeLine("1").typeLine("1")
        .typeLine("0");
    // The first empty line ends the selection and the last one ends COPY, which asks for further
    // copies. The move from 0,0 to 10,0 puts the copy at 110,100.
    user.typeLine("COPY").click({100, 100, 0}).typeLine("").typeLine("0,0").typeLine("10,0")
        .typeLine("");
    // L takes the last entity, the copy. It turns about its own insertion point, so its position
    // stays at 110,100.
    user.typeLine("ROTATE").typeLine("L").typeLine("").typeLine("110,100").typeLine("90");
    user.typeLine("SCALE").typeLine("L").typeLine("").typeLine("110,100").typeLine("2");
    // One step back undoes the scaling alone, so the rotation has to survive.
    user.typeLine("UNDO").typeLine("1");
    user.typeLine("-LAYER").typeLine("N").typeLine("DROGI").typeLine("");
    user.typeLine("ZOOM").typeLine("E");
    user.then([&] { zoomed = drawing().view(); });
    // Dragging from 10,10 to 15,5 shifts the picture by 5,-5, so the view's centre moves by -5,5.
    user.typeLine("-PAN").typeLine("10,10").typeLine("15,5");
    // With an empty second answer, the first is the shift itself. This one cancels the pan before
    // it, and ZOOM P brings that pan back, so the checks can tell whether P worked.
    user.typeLine("-PAN").typeLine("-5,5").typeLine("");
    user.typeLine("ZOOM").typeLine("P");
    run();

    ASSERT_EQ(entities().size(), 5u);
    const auto list = entities();
    EXPECT_EQ(list[0]->kind(), EntityKind::LwPolyline);
    EXPECT_EQ(list[0]->data<PolylineData>().vertices.size(), 3u);
    EXPECT_EQ(list[1]->kind(), EntityKind::Arc);
    EXPECT_EQ(list[2]->kind(), EntityKind::Text);
    EXPECT_EQ(list[2]->textData()->text, "Działka 12");
    EXPECT_DOUBLE_EQ(list[2]->textData()->height, 3.0);
    ASSERT_EQ(list[4]->kind(), EntityKind::Insert);
    const InsertData& copy = list[4]->data<InsertData>();
    EXPECT_NEAR(copy.position.x, 110, 1e-9);
    EXPECT_NEAR(copy.rotation, M_PI / 2, 1e-9) << "rotated; the scaling undone";
    EXPECT_NEAR(copy.scaleX, 1.0, 1e-9);
    EXPECT_TRUE(drawing().layers().contains("DROGI"));
    EXPECT_NEAR(zoomed.centre.x, drawing().extents().centre().x, 1e-6) << "zoomed";
    EXPECT_NEAR(drawing().view().centre.x, zoomed.centre.x - 5, 1e-9) << "panned by 5,-5, back";
    EXPECT_NEAR(drawing().view().centre.y, zoomed.centre.y + 5, 1e-9);
}

TEST_F(AcadWindowTest, WheelZoomsAboutTheCursorAndTheStatusLineShowsIt)
{
    // Taken before the wheel turns, as the zoom changes which point a pixel stands for.
    const Point3 under = user.landing({120, 30, 0});
    user.moveTo({120, 30, 0}).wheel({120, 30, 0}, 2);
    run();

    // Two notches of 1.25 each make 1.5625, and the starting height was a quarter of the pixels.
    EXPECT_NEAR(drawing().view().height, cad->window().view()->height() / 4.0 / 1.5625, 1e-9);
    const Point3 still = cad->window().view()->toWorld(cad->window().view()->toScreen(under));
    EXPECT_NEAR(still.x, under.x, 1e-9);
    EXPECT_EQ(cad->window().coordinatesText(),
              QString("%1, %2, 0.0000").arg(under.x, 0, 'f', 4).arg(under.y, 0, 'f', 4));
}

TEST_F(AcadWindowTest, OpenedDrawingIsShownWhole)
{
    Drawing other;
    other.add(Entity::line({1000, 2000, 0}, {1100, 2100, 0}));
    cad->window().setDrawing(&other);
    // Halfway between 1000 and 1100; the view has to be at least 100 high to hold the line.
    EXPECT_NEAR(other.view().centre.x, 1050, 1e-6);
    EXPECT_GE(other.view().height, 100);
    // other is gone at the end of this test while the window lives on in the fixture, so the
    // window gets its first drawing back.
    cad->window().setDrawing(&drawing());
}

// A drawing opened from its file shows the view it was saved with; a file that keeps none
// shows all of it. Nothing moves the view while the person draws on.
TEST_F(AcadWindowTest, AnOpenedDrawingShowsItsSavedViewOrAllOfIt)
{
    QTemporaryDir dir;
    Drawing saved;
    saved.add(Entity::line({1000, 2000, 0}, {1100, 2100, 0}));
    View kept;
    // Set off from the line's middle, 1050,2050, so that a view of the whole drawing cannot pass
    // for the saved one.
    kept.centre = {1010, 2010, 0};
    kept.height = 30;
    saved.setView(kept);
    const QString withView = dir.filePath("widok.dwg");
    ASSERT_TRUE(saveDxf(saved, withView).ok);
    const QString withoutView = dir.filePath("bez_widoku.dxf");
    QFile bare(withoutView);
    ASSERT_TRUE(bare.open(QIODevice::WriteOnly));
    // Only an ENTITIES section, so there is no view to restore. The line runs from -500,300 to
    // -400,400, which puts the middle at -450,350.
    bare.write("0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n-500\n20\n300\n30\n0\n11\n-400\n21\n"
               "400\n31\n0\n0\nENDSEC\n0\nEOF\n");
    bare.close();

    Drawing* opened = cad->documents().open(withView);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(cad->window().view()->drawing(), opened);
    EXPECT_NEAR(opened->view().centre.x, 1010, 1e-9);
    EXPECT_NEAR(opened->view().centre.y, 2010, 1e-9);
    EXPECT_NEAR(opened->view().height, 30, 1e-9);

    Drawing* whole = cad->documents().open(withoutView);
    ASSERT_NE(whole, nullptr);
    EXPECT_NEAR(whole->view().centre.x, -450, 1e-6);
    EXPECT_NEAR(whole->view().centre.y, 350, 1e-6);
    EXPECT_GE(whole->view().height, 100);

    const View before = whole->view();
    // Far outside the view, so any zoom to fit the new line would show up in the checks.
    cad->typeFromOutside("_LINE 5000,5000 5100,5000 \r");
    EXPECT_EQ(whole->modelSpace().count(), 2);
    EXPECT_EQ(whole->view().centre, before.centre) << "the view stays where the person put it";
    EXPECT_EQ(whole->view().height, before.height);
}

TEST_F(AcadWindowTest, PictureOfTheWindowWithASmallDrawing)
{
    Layer red;
    red.name = "GRANICE";
    red.color = 1;
    red.lineweight = 50;
    drawing().addLayer(red);
    Linetype dashed;
    dashed.name = "KRESKI";
    // A positive length is a dash and a negative one a gap: 4 drawn, 2 left out.
    dashed.pattern = {4.0, -2.0};
    drawing().addLinetype(dashed);
    Entity border = Entity::polyline(EntityKind::LwPolyline,
                                     {{10, 10, 0}, {70, 10, 0}, {70, 60, 0}, {10, 60, 0}});
    border.data<PolylineData>().closed = true;
    border.layer = "GRANICE";
    drawing().add(border);
    Entity road = Entity::line({0, 80, 0}, {150, 80, 0});
    road.linetype = "KRESKI";
    road.color = 3;
    drawing().add(road);
    drawing().add(Entity::circle({110, 40, 0}, 12));
    Entity label = Entity::text("Dz. 12/3", {25, 32, 0}, 6.0);
    label.color = 2;
    drawing().add(label);
    Entity turned = Entity::text("ul. Polna", {100, 84, 0}, 4.0);
    turned.textData()->rotation = 0.2;
    drawing().add(turned);
    // Index 2, since the border and the road were added before the circle. The handle is kept
    // because it finds the entity later whatever its place.
    const Handle circle = drawing().modelSpace().at(2).handle;

    // The picture is taken while the selection dialogue waits: the circle chosen, a window
    // being dragged.
    bool taken = false;
    // The first click hits the circle's edge at 110 + 12. The second falls on an empty spot and
    // starts a window, which stays open because the pointer then only moves.
    user.typeLine("ERASE").click({122, 40, 0}).click({20, 70, 0}).moveTo({60, 20, 0});
    user.then([&] {
        EXPECT_EQ(cad->window().promptText(), "Określ przeciwległy narożnik:");
        savePicture(cad->window(), "acad-window");
        taken = true;
    });
    user.press(Qt::Key_Escape);
    run();

    // The checks inside then() count only if that step was reached.
    EXPECT_TRUE(taken);
    EXPECT_NE(drawing().entity(circle), nullptr) << "Esc erased nothing";
}
