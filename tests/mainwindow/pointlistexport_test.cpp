// Point lists with the codes of the map, written where the window "Eksport współrzędnych"
// says: every point of the map's elements, a table's points once per code drawn at them, and
// the points nothing was drawn at.

#include "tests/mainwindow/mainwindowfixture.h"

#include "cadbridge/primitives/blocks.h"
#include "cadbridge/primitives/polylines.h"
#include "cadbridge/state/operationframe.h"
#include "cadbridge/symbology/levelsetter.h"
#include "common/files.h"
#include "mainwindow/coordinatestab.h"
#include "mainwindow/coordsexportfrm.h"
#include "mainwindow/pointlistexport.h"
#include "tests/cadbridge/windowscript.h"
#include "tests/support/picture.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QListWidget>
#include <QTabWidget>
#include <QTest>

class PointListExportTest : public MainWindowTest
{
protected:
    void SetUp() override { platform::ProcessLauncher::setInstance(&launcher); }
    void TearDown() override
    {
        platform::ProcessLauncher::setInstance(nullptr);
        MainWindowTest::TearDown();
    }
    // A road edge and a hydrant drawn as the catalogue would draw them.
    void drawMap()
    {
        const CadOperation link;
        vkSetActiveLevel("DROGI");
        const double x[] = {5000.0, 5010.0}, y[] = {6000.0, 6000.0};
        vkDrawPolyline(x, y, 2);
        vkSetActiveLevel("SIEC_WOD");
        vkInsertBlock("HYDRANT", 5005.0, 6005.0, 102.0, 1.0);
    }
    // The export window as the person fills it: a temporary file, then the file opened and
    // its folder shown.
    void exportToTemporaryFile(WindowScript& script, bool picture = false)
    {
        script.expect("CoordsExportFrm", [picture](QDialog& window) {
            auto& w = static_cast<TCoordsExportFrm&>(window);
            EXPECT_EQ(w.windowTitle(), "Eksport współrzędnych");
            w.CheckBoxTmp->setChecked(true);
            w.CheckBoxDefaultApp->setChecked(true);
            w.CheckBoxShowFolder->setChecked(true);
            if (picture)
                savePicture(w, "coordinates-export");
            clickButton(w, "BitBtnOK");
        });
    }
    // The person clicks the table in the list.
    void choose(CoordinatesTab& tab, int row)
    {
        QListWidget* list = tab.RxCheckListBoxTabWsp;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
        ASSERT_EQ(tab.CurrentTable(), row);
        ASSERT_TRUE(tab.MenuItemGenerateFreePtsLst->isEnabled());
    }
    QString writtenFile() const
    {
        return launcher.others.isEmpty() ? QString() : launcher.others.first().value(1);
    }

    AbortProgramLauncher launcher;
};

TEST_F(PointListExportTest, EveryPointOfTheMapWithItsCode)
{
    TVelmarFrm& frm = startedBesideAcad();
    drawMap();
    WindowScript script;
    exportToTemporaryFile(script, true);
    dialogs.answerMessage(mrOk); // the notice that the tables take no part
    frm.findChild<QAction*>("Pliktekstowyzkodami1")->trigger();
    EXPECT_TRUE(script.problems().isEmpty()) << script.problems().join('\n').toStdString();
    const QString file = writtenFile();
    ASSERT_TRUE(file.startsWith(GetTempDir()) && file.endsWith(".txt")) << file.toStdString();
    EXPECT_EQ(Sandbox::readFile(file), QByteArray("1 5000.000 6000.000 0.000 RK1\r\n"
                                                  "2 5010.000 6000.000 0.000 RK1\r\n"
                                                  "3 5005.000 6005.000 102.000 SW2\r\n"));
    ASSERT_EQ(launcher.others.size(), 2);
    EXPECT_EQ(launcher.others[0], QStringList({"xdg-open", file}));
    EXPECT_EQ(launcher.others[1], QStringList({"xdg-open", QFileInfo(file).absolutePath()}));
    dialogs.answerMessage(mrNo);
    EXPECT_TRUE(frm.FormClose());
}

TEST_F(PointListExportTest, TablePointsWithTheCodesDrawnAtThemAndThoseLeftOver)
{
    TVelmarFrm& frm = startedBesideAcad();
    drawMap();
    CoordinatesTab& tab = frm.coordinatesTab();
    frm.PageControl1->setCurrentWidget(frm.TabSheetWspolrzedne);
    tab.DropFiles({sandbox.writeFile("pomiar.txt", "1 5000 6000 10 K\r\n"   // a road edge vertex
                                                   "2 5005 6005 11\r\n"     // the hydrant
                                                   "3 5100 6100 12 X\r\n")}); // nothing there
    choose(tab, 0);

    WindowScript script;
    exportToTemporaryFile(script);
    dialogs.answerMessage(mrYes); // keep the table's codes
    tab.MenuItemGeneratePtsWithCodes->trigger();
    EXPECT_EQ(Sandbox::readFile(writtenFile()), QByteArray("1 5000.000 6000.000 10.000 K\r\n"
                                                          "1 5000.000 6000.000 10.000 RK1\r\n"
                                                          "2 5005.000 6005.000 11.000 SW2\r\n"
                                                          "3 5100.000 6100.000 12.000 X\r\n"));
    EXPECT_TRUE(dialogs.last<MessageRequest>()->text.startsWith("Tabela współrzędnych zawiera kody."));

    launcher.others.clear();
    exportToTemporaryFile(script);
    tab.MenuItemGenerateFreePtsLst->trigger();
    EXPECT_EQ(Sandbox::readFile(writtenFile()), QByteArray("3 5100.000 6100.000 12.000 \r\n"));
    EXPECT_EQ(frm.coordinateTables().Table(0).Points.size(), 3u) << "the attached table itself is untouched";

    // With a point at every table point there is nothing left to list.
    tab.DropFiles({sandbox.writeFile("zrobione.txt", "7 5005 6005 0\r\n")});
    choose(tab, 1);
    dialogs.answerMessage(mrOk);
    tab.MenuItemGenerateFreePtsLst->trigger();
    EXPECT_EQ(dialogs.last<MessageRequest>()->text, "Wszystko zostało skartowane.");
    EXPECT_TRUE(script.problems().isEmpty()) << script.problems().join('\n').toStdString();
    dialogs.answerMessage(mrNo);
    EXPECT_TRUE(frm.FormClose());
}
