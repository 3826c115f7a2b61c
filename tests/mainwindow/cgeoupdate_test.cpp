// "Aktualizuj tabelę C-GEO": the records of a C-GEO table lying on points of the ticked tables
// take those points' numbers, and the user is told how many.

#include "tests/mainwindow/mainwindowfixture.h"

#include "mainwindow/cgeoupdate.h"
#include "mainwindow/coordinatestab.h"
#include "tests/support/paradoxfixture.h"
#include "tools/pointtable/cgeotable.h"

#include <QListWidget>
#include <QTabWidget>

namespace {

QStringList numbersOf(const QString& table)
{
    QStringList numbers;
    ReadCGeoPoints(Sandbox::readFile(table), [&](const QString& n, const QString&, double, double, double) { numbers << n; });
    return numbers;
}

} // namespace

class CGeoUpdateTest : public MainWindowTest
{
};

TEST_F(CGeoUpdateTest, RecordsOnTablePointsTakeTheirNumbers)
{
    TVelmarFrm& frm = windowWith("Mapa zasadnicza 500.cfg");
    frm.PageControl1->setCurrentWidget(frm.TabSheetWspolrzedne);
    const QString cgeo = sandbox.root() + "/cgeo.db";
    ParadoxSpec spec = CGeoSpec(6);
    spec.rows = {CGeoRow("a", 100, 200, 0, ""), CGeoRow("b", 101, 201, 0, ""), CGeoRow("c", 100.0001, 200, 0, ""),
                 CGeoRow("d", 102, 202, 0, "")};
    ASSERT_TRUE(WriteParadoxFixture(cgeo, spec));

    // No table ticked: nothing is asked.
    UpdateCGeoTable(frm);
    EXPECT_TRUE(dialogs.asked().empty());

    frm.coordinatesTab().DropFiles({sandbox.writeFile("a.txt", "P1 100 200 5 A\r\nP2 101 201 5 A\r\nTOOLONG 102 202 5 A\r\n"),
                                    sandbox.writeFile("b.txt", "Q1 100 200 5 A\r\n")});
    dialogs.answerFile({cgeo});
    dialogs.answerMessage(mrOk);
    UpdateCGeoTable(frm);
    // Any distance from every point keeps a record's number; of two coinciding points the
    // first met gives it; a number longer than the field is refused.
    EXPECT_EQ(numbersOf(cgeo), QStringList({"P1", "P2", "c", "d"}));
    const MessageRequest* report = dialogs.last<MessageRequest>();
    ASSERT_NE(report, nullptr);
    EXPECT_TRUE(report->text.contains("2 z 4")) << report->text.toStdString();
    EXPECT_TRUE(report->text.contains("Numery 1 punktów")) << report->text.toStdString();
    EXPECT_EQ(dialogs.last<FileDialogRequest>()->filter, "Tabela C-GEO (*.db)|*.db");

    // An unreadable table is reported and left alone.
    sandbox.writeFile("zly.db", "to nie jest tabela");
    dialogs.answerFile({sandbox.root() + "/zly.db"});
    dialogs.answerMessage(mrOk);
    UpdateCGeoTable(frm);
    EXPECT_EQ(dialogs.last<MessageRequest>()->type, MsgDlgType::Error);
    EXPECT_EQ(Sandbox::readFile(sandbox.root() + "/zly.db"), "to nie jest tabela");
}
