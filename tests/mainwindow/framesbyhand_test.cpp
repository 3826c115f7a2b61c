// The frame generator and the grid generator as a person uses them beside the CAD: sheets added
// by clicks in the CAD's window and one typed into the sheet list, framed by "Start" and read
// back from the drawing; the grid's range picked in the CAD and drawn. The person's clicks reach
// the CAD's window through the desktop, where a modal window of the program that blocked the
// CAD would swallow them.

#include "tests/mainwindow/mainwindowfixture.h"

#include "app/embeddedcad.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/dxf/dxffile.h"
#include "cadhost/window/acadwindow.h"
#include "cadhost/window/ustnwindow.h"
#include "common/ovgrid.h"
#include "common/valedit.h"
#include "tests/cadbridge/windowscript.h"
#include "tests/cadhost/windowuser.h"
#include "tests/support/menuclicks.h"
#include "tests/support/picture.h"
#include "tests/support/pythonoracle.h"
#include "tools/frames/tolvmainfrm.h"
#include "tools/grids/gensiatkif.h"
#include "tools/sheets/mapsheet.h"

#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <algorithm>

namespace {

enum class HandCad { AutoCad, Connect };

std::string HandCadName(const ::testing::TestParamInfo<HandCad>& info)
{
    return info.param == HandCad::AutoCad ? "AutoCad" : "Connect";
}

// Sheets of 1:500 in zone 7 of the 2000 system: .1 and .2 side by side, .3 below .1.
const QString kFirst = QStringLiteral("7.125.24.15.3.1");
const QString kSecond = QStringLiteral("7.125.24.15.3.2");
const QString kTyped = QStringLiteral("7.125.24.15.3.3");

class ByHandTest : public MainWindowTest, public ::testing::WithParamInterface<HandCad>
{
protected:
    TVelmarFrm& start()
    {
        QStringList arguments;
        if (GetParam() == HandCad::AutoCad) {
            startAcadSeeingSampleLineTypes();
            arguments = {"/cad:12"};
        } else {
            startUstn(cadhost::ustn::UstnIdentity::connect());
            OpenUsersDesignFile(*ustn);
            arguments = {"/cad:2"};
        }
        TVelmarFrm& frm = makeWindow(arguments, "Mapa zasadnicza 500.cfg");
        frm.FormShow();
        EXPECT_FALSE(frm.program().StartupAborted);
        frm.show();
        // From here on the person answers the CAD in its own window.
        if (acad)
            acad->setUserInput(nullptr);
        else
            ustn->setUserInput(nullptr);
        // The four sheets of the 1:1000 sheet 7.125.24.15.3 fill the view.
        EXPECT_TRUE(ShowCadWindow(cadWindow(), {7530800, 5547250, 0}, 700));
        return frm;
    }
    cadhost::DrawingWindow& cadWindow() const
    {
        if (ustn)
            return ustn->window();
        return acad->window();
    }
    cadhost::Drawing& drawing() const { return ustn ? ustn->drawing() : *acad->activeDrawing(); }

    // The centre of a sheet in the CAD (x the easting).
    static cadhost::Point3 inside(const QString& name)
    {
        const MapSheet sheet = SheetFromName(name);
        return {sheet.Y + sheet.dY / 2, sheet.X + sheet.dX / 2, 0};
    }
    // The map area of a sheet for the frame oracle: "X0,Y0,H,W".
    static QString area(const QString& name)
    {
        const MapSheet sheet = SheetFromName(name);
        return QStringLiteral("%1,%2,%3,%4").arg(sheet.X, 0, 'f', 3).arg(sheet.Y, 0, 'f', 3)
            .arg(sheet.dX, 0, 'f', 3).arg(sheet.dY, 0, 'f', 3);
    }

    // A menu item that asks for points, chosen with the mouse; the person then clicks them in
    // the CAD's window. False when the CAD never took the clicks.
    bool chooseAndClick(const std::function<void()>& choose, const std::vector<cadhost::Point3>& points)
    {
        const QStringList problems = WindowUser::clickWhenAsked(cadWindow(), choose, points);
        EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
        return problems.isEmpty();
    }

    std::vector<const cadhost::Entity*> linesSince(int before) const
    {
        std::vector<const cadhost::Entity*> found;
        const cadhost::Block& model = drawing().modelSpace();
        for (int i = before; i < model.count(); ++i)
            if (model.at(i).kind() == cadhost::EntityKind::Line)
                found.push_back(&model.at(i));
        return found;
    }
};

TEST_P(ByHandTest, AFrameProjectOfClickedAndTypedSheetsIsDrawnByStart)
{
    TVelmarFrm& frm = start();
    QStringList sheets;
    bool drawn = false;
    WindowScript script;
    script.expect("SelTextFrm", [](QDialog& choice) { clickButton(choice, "BitBtn1"); });
    script.expect("TolvMainFrm", [&](QDialog& window) {
        auto& frames = static_cast<TTolvMainFrm&>(window);
        // However the person's work goes, "Zamknij" ends it.
        const auto work = [&] {
            QMenuBar* bar = frames.findChild<QMenuBar*>("MainMenu1");
            EXPECT_EQ(frames.OvGridFixTxt->gridModel().cell(0, 1), "MAPA ZASADNICZA") << "the sample's template";
            for (const QString& name : {kFirst, kSecond})
                EXPECT_TRUE(chooseAndClick(
                    [&] { ChooseMenuItem(bar, {"Dodaj arkusz", "Dodaj sekcję przez kliknięcie punktu"}); },
                    {inside(name)}))
                    << name.toStdString();
            // The third sheet typed into a new row of the list (Down on the last row adds it).
            TOvGrid* list = frames.MLG;
            list->gridModel().SelectCell(1, 2);
            list->setFocus();
            QTest::keyClick(list, Qt::Key_Down);
            ASSERT_EQ(list->gridModel().row(), 3);
            ASSERT_EQ(list->gridModel().col(), 1);
            TypeIntoCurrentCell(list, kTyped);
            for (int row = 1; row < list->gridModel().rowCount(); ++row)
                if (!list->gridModel().cell(1, row).isEmpty())
                    sheets << list->gridModel().cell(1, row);
            savePicture(frames, QStringLiteral("ramki_recznie_%1").arg(GetParam() == HandCad::AutoCad ? "acad" : "connect"));
            QTest::mouseClick(frames.BitBtn1, Qt::LeftButton);
            drawn = true;
        };
        work();
        QTest::mouseClick(frames.BitBtn2, Qt::LeftButton);
    });
    chooseMenuItem(frm, {"Narzędzia", "Generator ramek"});
    EXPECT_TRUE(script.problems().isEmpty()) << script.problems().join('\n').toStdString();
    ASSERT_TRUE(drawn);
    EXPECT_EQ(sheets, QStringList({kFirst, kSecond, kTyped}));

    if (pythonWithEzdxf().isEmpty())
        GTEST_SKIP() << "python3 with ezdxf is missing (scripts/deps.sh installs python3-ezdxf)";
    const QString path = sandbox.root() + QStringLiteral("/ramki.dxf");
    ASSERT_TRUE(cadhost::saveDxf(drawing(), path).ok);
    QString output;
    EXPECT_EQ(runOracle(QStringLiteral("tools/frame_oracle.py"), {path, area(kFirst), area(kSecond), area(kTyped)},
                        &output),
              0)
        << output.toStdString();
    for (const QString& name : {kFirst, kSecond, kTyped})
        EXPECT_TRUE(output.contains("text: Godło arkusza: " + name)) << name.toStdString() << "\n"
                                                                      << output.toStdString();
}

TEST_P(ByHandTest, TheGridsRangeIsPickedInTheCadAndDrawn)
{
    TVelmarFrm& frm = start();
    const cadhost::Point3 corner{7530720, 5547380, 0}, other{7530480, 5547110, 0};
    const int before = drawing().modelSpace().count();
    cadhost::Point3 first{}, second{};
    bool picked = false;
    WindowScript script;
    script.expect("GenSiatkiF", [&](QDialog& window) {
        auto& grid = static_cast<TGenSiatkiF&>(window);
        WindowUser where(cadWindow());
        first = where.landing(corner);
        second = where.landing(other);
        picked = chooseAndClick(
            [&] {
                QTest::mouseClick(grid.BitBtnSize, Qt::LeftButton);
                ASSERT_TRUE(grid.MenuSize->isVisible());
                QTest::mouseClick(grid.MenuSize, Qt::LeftButton, {},
                                  grid.MenuSize->actionGeometry(grid.MenuPickedRange).center());
            },
            {corner, other});
        EXPECT_NEAR(double(grid.exmin->value()), std::min(first.y, second.y), 1e-3);
        EXPECT_NEAR(double(grid.exmax->value()), std::max(first.y, second.y), 1e-3);
        EXPECT_NEAR(double(grid.eymin->value()), std::min(first.x, second.x), 1e-3);
        EXPECT_NEAR(double(grid.eymax->value()), std::max(first.x, second.x), 1e-3);
        savePicture(grid, QStringLiteral("siatka_wskazana_%1").arg(GetParam() == HandCad::AutoCad ? "acad" : "connect"));
        QTest::mouseClick(grid.BtnDraw, Qt::LeftButton);
        QTest::mouseClick(grid.BtnClose, Qt::LeftButton);
    });
    chooseMenuItem(frm, {"Narzędzia", "Generator siatki krzyży"});
    EXPECT_TRUE(script.problems().isEmpty()) << script.problems().join('\n').toStdString();
    ASSERT_TRUE(picked);

    // Crosses every 50 m (the sample's 1:500) over the picked range rounded outward, 2.5 m arms.
    const double xmin = std::floor(std::min(first.y, second.y) / 50) * 50;
    const double xmax = std::ceil(std::max(first.y, second.y) / 50) * 50;
    const double ymin = std::floor(std::min(first.x, second.x) / 50) * 50;
    const double ymax = std::ceil(std::max(first.x, second.x) / 50) * 50;
    const int nodes = int(std::lround((xmax - xmin) / 50 + 1) * std::lround((ymax - ymin) / 50 + 1));
    const auto arms = linesSince(before);
    EXPECT_EQ(int(arms.size()), 4 * nodes);
    for (const cadhost::Entity* arm : arms) {
        const auto& line = arm->data<cadhost::LineData>();
        EXPECT_NEAR(std::hypot(line.end.x - line.start.x, line.end.y - line.start.y), 2.5, 1e-6);
        EXPECT_GE(line.start.x, ymin - 2.5 - 1e-6);
        EXPECT_LE(line.start.x, ymax + 2.5 + 1e-6);
        EXPECT_GE(line.start.y, xmin - 2.5 - 1e-6);
        EXPECT_LE(line.start.y, xmax + 2.5 + 1e-6);
    }
}

INSTANTIATE_TEST_SUITE_P(Cads, ByHandTest, ::testing::Values(HandCad::AutoCad, HandCad::Connect), HandCadName);

} // namespace
