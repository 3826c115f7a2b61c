// "Powierzchnie działek" of the main window and its toolbar button: the parcel-area window made
// once and kept, its layer taken from a picked element, its run numbering new boundary points
// into the last coordinate table and opening the report.

#include "tests/mainwindow/mainwindowfixture.h"

#include "cadhost/drawing/drawing.h"
#include "tests/support/picture.h"
#include "tools/areas/areasfrm.h"
#include "tools/areas/areasrun.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace {

// Opens the parcel-area window through the main window's actions, fills its fields as a person
// would, runs it and checks what it leaves behind: numbered points, a report file and a launch or
// a warning. Each test first starts the main window beside the CAD, since addRing draws into the
// active drawing, and ends with FormClose. addRing keeps each ring's handle so that a test can
// pick that ring later. Answers to messages and picks are queued before the click that needs them.
class ParcelAreasMenuTest : public MainWindowTest
{
protected:
    void addRing(const QString& layer, const std::vector<cadhost::Point3>& corners)
    {
        // The last argument closes the ring, so the corners are given once each, without repeating
        // the first.
        cadhost::Entity e = cadhost::Entity::polyline(cadhost::EntityKind::LwPolyline, corners, true);
        e.layer = layer;
        handles.push_back(acad->activeDrawing()->add(std::move(e)));
    }
    std::vector<cadhost::Handle> handles;
};

TEST_F(ParcelAreasMenuTest, TheWindowNumbersNewBoundaryPointsIntoTheLastTable)
{
    // Stands in for the starting of programs and records each request in others, so the test can
    // look at the report's launch. It is a local object, which is why the instance is set back to
    // null before the test ends.
    AbortProgramLauncher opener;
    platform::ProcessLauncher::setInstance(&opener);
    TVelmarFrm& frm = startedBesideAcad();
    QFile::copy(QStringLiteral(VELMAR_DATA_DIR "/proj.txt"), sandbox.programFolder() + "/proj.txt");
    cadhost::Drawing& d = *acad->activeDrawing();
    for (const char* name : {"dzialki", "numery"}) {
        cadhost::Layer layer;
        layer.name = name;
        d.addLayer(layer);
    }
    addRing("dzialki", {{0, 0, 0}, {30, 0, 0}, {30, 20, 0}, {0, 20, 0}});
    cadhost::Entity number = cadhost::Entity::text("7/1", {10, 10, 0}, 1.0);
    number.layer = "numery";
    d.add(std::move(number));
    frm.coordinateTables().AppendTable("pomiar.txt");

    QAction* item = frm.findChild<QAction*>("MenuItemAreas");
    ASSERT_NE(item, nullptr);
    item->trigger();
    TAreasFrm* areas = frm.areasFrm();
    ASSERT_NE(areas, nullptr);
    EXPECT_TRUE(areas->isVisible());
    EXPECT_EQ(areas->windowTitle(), "Obliczenia powierzchni");
    EXPECT_EQ(areas->EditLayerLines->text(), "granice");
    EXPECT_TRUE(areas->CheckBoxOnlyWithNumber->isChecked());
    EXPECT_FALSE(areas->Edit1->isEnabled());
    savePicture(*areas, "obliczenia_powierzchni");
    // The toolbar's button shows the same window.
    areas->hide();
    QAction* button = frm.findChild<QAction*>("ToolbarButtonAreas");
    ASSERT_NE(button, nullptr);
    button->trigger();
    EXPECT_EQ(frm.areasFrm(), areas) << "made once";
    EXPECT_TRUE(areas->isVisible());

    // The layers of a picked boundary and of a picked number.
    user.pick(handles[0], {0, 10, 0});
    areas->ButtonGetLevelLines->click();
    EXPECT_EQ(areas->EditLayerLines->text(), "dzialki");
    // The layer was added as "numery"; the capitals test a name that differs only in case.
    areas->EditLayerTexts->setText("NUMERY");

    areas->CheckBoxSetNewNr->setChecked(true);
    EXPECT_TRUE(areas->Edit1->isEnabled());
    areas->Edit1->setText("g1");
    areas->Button1->click();
    // The four corners take g1 to g4, so the field is left at the next free number, g5.
    EXPECT_EQ(areas->Edit1->text(), "g5");
    const CoordinateTable& table = frm.coordinateTables().Table(0);
    ASSERT_EQ(table.Points.size(), 4u);
    EXPECT_EQ(table.Points[0].Number, "g1");
    // Fatal on purpose: the next check reads others[0], which must exist.
    ASSERT_EQ(opener.others.size(), 1) << "the report opened";
    EXPECT_TRUE(opener.others[0].join(' ').endsWith("Raporty/Obliczenia powierzchni.txt"));
    platform::ProcessLauncher::setInstance(nullptr);

    dialogs.answerMessage(mrNo);
    EXPECT_TRUE(frm.FormClose());
}

// A window moved partly off the screen before (by the desktop or the person) opens whole on the
// screen of the main window again.
TEST_F(ParcelAreasMenuTest, TheWindowOpensWholeOnTheMainWindowsScreen)
{
    TVelmarFrm& frm = startedBesideAcad();
    QAction* item = frm.findChild<QAction*>("MenuItemAreas");
    ASSERT_NE(item, nullptr);
    item->trigger();
    TAreasFrm* areas = frm.areasFrm();
    ASSERT_NE(areas, nullptr);
    areas->hide();
    const QRect screen = frm.screen()->availableGeometry();
    // Only a strip about 40 pixels wide and high stays on the screen, so the next trigger has to
    // move the window for the whole frame, title bar included, to fit.
    areas->move(screen.right() - 40, screen.bottom() - 40);
    item->trigger();
    EXPECT_TRUE(screen.contains(areas->frameGeometry()))
        << areas->frameGeometry().x() << "," << areas->frameGeometry().y() << " "
        << areas->frameGeometry().width() << "x" << areas->frameGeometry().height();
    dialogs.answerMessage(mrNo);
    EXPECT_TRUE(frm.FormClose());
}

// Where no program shows the report, the person learns where it was written.
TEST_F(ParcelAreasMenuTest, AReportNoProgramShowsIsNamed)
{
    struct NoViewer : platform::ProcessLauncher
    {
        // Refusing every start is what leads the run to its warning.
        bool start(const QString&, const QStringList&, const QString&) override { return false; }
    } noViewer;
    platform::ProcessLauncher::setInstance(&noViewer);
    TVelmarFrm& frm = startedBesideAcad();
    cadhost::Layer layer;
    layer.name = "dzialki";
    acad->activeDrawing()->addLayer(layer);
    addRing("dzialki", {{0, 0, 0}, {30, 0, 0}, {30, 20, 0}, {0, 20, 0}});
    frm.findChild<QAction*>("MenuItemAreas")->trigger();
    TAreasFrm* areas = frm.areasFrm();
    ASSERT_NE(areas, nullptr);
    areas->EditLayerLines->setText("dzialki");
    // This drawing holds no number text, so the ring is to be taken without one.
    areas->CheckBoxOnlyWithNumber->setChecked(false);
    dialogs.answerMessage(mrOk);
    areas->Button1->click();
    platform::ProcessLauncher::setInstance(nullptr);

    // Read before the main window closes, while the run's message is still the last one.
    const MessageRequest* told = dialogs.last<MessageRequest>();
    ASSERT_NE(told, nullptr);
    EXPECT_EQ(told->type, MsgDlgType::Warning);
    EXPECT_TRUE(told->text.contains("Raporty/Obliczenia powierzchni.txt")) << told->text.toStdString();
    // The report must be on disk even though nothing could show it.
    EXPECT_TRUE(QFile::exists(AreasReportFolder() + "/Obliczenia powierzchni.txt"));

    dialogs.answerMessage(mrNo);
    EXPECT_TRUE(frm.FormClose());
}

} // namespace
