// Closed areas made by MicroStation's region tool and exported to TANGO as parcels: the file's
// header once, an object per area with its corners numbered from the coordinate tables or anew
// (a corner two areas share keeps one number), values that would break a record refused, and
// the region deleted by its own position while the person's elements stay.

#include "tests/mainwindow/mainwindowfixture.h"

#include "cadbridge/state/cadkinds.h"
#include "cadhost/drawing/drawing.h"
#include "common/valedit.h"
#include "exchange/closedarea/closedareaexport.h"
#include "exchange/tango/tangoexportsetupfrm.h"
#include "mainwindow/closedareatango.h"
#include "mainwindow/coordinatetables.h"
#include "platform/codepage.h"

#include <QDir>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

namespace {

QStringList tangoLinesOf(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    const QByteArray bytes = file.readAll();
    EXPECT_FALSE(bytes.contains("\n\n")) << "every line ends with CR LF";
    return platform::fromCp1250(bytes).split(QStringLiteral("\r\n"));
}

} // namespace

class ClosedAreaTangoTest : public BatchCommandTest
{
protected:
    void SetUp() override
    {
        BatchCommandTest::SetUp();
        frm = &besideMicroStation(cadhost::UstnIdentity::v8(), CadKind::Ustn);
        exchange = std::make_unique<ClosedAreaExport>(*frm);
        frm->setClosedAreaExchange(exchange.get());
        // Two parcels side by side, drawn as loose lines.
        ustn->keyin("place lstring point;xy=6000,5000;xy=6020,5000;xy=6020,5010;xy=6000,5010;xy=6000,5000;reset;nocommand");
        ustn->keyin("place line;xy=6010,4990;xy=6010,5020;reset;nocommand");
        settings.fileName = sandbox.root() + "/Out/tango.tng";
        settings.tableName = "DZIALKI";
        settings.attributeName = "numer_dzialki";
        settings.numberPrefix = "n";
        settings.nextNumber = 1;
        // A surveyed corner: the parcels' south-west one.
        CoordinateTables& tables = frm->coordinateTables();
        tables.AppendTable(sandbox.root() + "/pomiar.txt");
        tables.AddPointToLastTable("101", "", 5000.0, 6000.0, 0.0);
    }
    int elements() const { return ustn->activeDrawing()->modelSpace().count(); }

    TVelmarFrm* frm = nullptr;
    std::unique_ptr<ClosedAreaExport> exchange;
    TangoAreaSettings settings;
};

// The file's folder, missing at first, is made.
TEST_F(ClosedAreaTangoTest, EachAreaBecomesAParcelWithItsCornersNumbered)
{
    ASSERT_FALSE(QFileInfo::exists(sandbox.root() + "/Out"));
    user.point({6005, 5005, 0}).point({6005, 5005, 0}); // into the west parcel, accepted
    user.point({6015, 5005, 0}).point({6015, 5005, 0}); // the east one
    user.escape();                                       // and no more
    dialogs.answerInput("12/3");
    dialogs.answerInput("12/4");
    const int before = elements();
    frm->ExportClosedAreas(settings);

    EXPECT_EQ(elements(), before) << "the regions went, the lines stayed";
    const QStringList lines = tangoLinesOf(settings.fileName);
    const QStringList header{"[OPCJE]", "WersjaFormatu=1.00", "System=GEO-INFO V", "Skala=1000", "Układ=65_S0", "",
                             "[OBIEKTY]"};
    ASSERT_GT(lines.size(), header.size());
    EXPECT_EQ(lines.mid(0, header.size()), header);
    const QStringList objects = lines.mid(header.size());
    ASSERT_GE(objects.size(), 14) << lines.join('\n').toStdString();
    EXPECT_EQ(objects[0], "");
    EXPECT_EQ(objects[1], "A,DZIALKI,3,2,,");
    // The corners (north before east) by number: the table's 101, the rest numbered anew.
    QMap<QString, QString> numberAt;
    QStringList firstArea, secondArea;
    QStringList* area = nullptr;
    for (const QString& line : objects) {
        if (line.startsWith("A,"))
            area = area ? &secondArea : &firstArea;
        else if (line.startsWith("B,")) {
            const QStringList f = line.split(',');
            ASSERT_EQ(f.size(), 6) << line.toStdString();
            EXPECT_EQ(f[4], "");
            EXPECT_EQ(f[5], "1");
            const QString at = f[2] + ' ' + f[3];
            EXPECT_TRUE(!numberAt.contains(at) || numberAt[at] == f[1]) << "one number per corner: " << line.toStdString();
            numberAt[at] = f[1];
            *area << at;
        }
    }
    EXPECT_EQ(numberAt.value("5000.00 6000.00"), "101");
    for (const char* shared : {"5000.00 6010.00", "5010.00 6010.00"})
        EXPECT_TRUE(firstArea.contains(shared) && secondArea.contains(shared)) << shared;
    EXPECT_EQ(numberAt.size(), 6);
    EXPECT_TRUE(objects.contains("C,numer_dzialki=12/3"));
    EXPECT_TRUE(objects.contains("C,numer_dzialki=12/4"));
    // n1.. for the new corners, each in the last table once.
    EXPECT_EQ(settings.nextNumber, 1 + 5); // 6 distinct corners, one of them surveyed
    const CoordinateTable& table = frm->coordinateTables().Table(0);
    EXPECT_EQ(int(table.Points.size()), 1 + 5);
}

TEST_F(ClosedAreaTangoTest, LaterAreasAreAppendedAndUnsafeValuesRefused)
{
    sandbox.writeFile("Out/tango.tng", "[OPCJE]\r\nWersjaFormatu=1.00\r\n\r\n[OBIEKTY]\r\n");
    user.point({6005, 5005, 0}).point({6005, 5005, 0});
    user.escape();
    dialogs.answerInput("12/3\r\nA,X"); // a line break would start a record of its own
    dialogs.answerMessage(mrOk);
    dialogs.answerInput("12,3");          // the value runs to the end of its line: a comma is its own
    frm->ExportClosedAreas(settings);
    const QStringList lines = tangoLinesOf(settings.fileName);
    EXPECT_EQ(lines.mid(0, 4), QStringList({"[OPCJE]", "WersjaFormatu=1.00", "", "[OBIEKTY]"})) << "no second header";
    EXPECT_EQ(lines.filter("C,"), QStringList({"C,numer_dzialki=12,3"}));
    EXPECT_EQ(lines.filter("A,").size(), 1);
    EXPECT_TRUE(dialogs.problems().isEmpty()) << dialogs.problems().join('\n').toStdString();
    EXPECT_EQ(dialogs.unusedAnswers(), 0);

    TangoAreaSettings bad = settings;
    bad.tableName = "DZIALKI,X";
    EXPECT_FALSE(ClosedAreaTango::Refusal(bad, "1").isEmpty());
    bad = settings;
    bad.attributeName = "numer=x";
    EXPECT_FALSE(ClosedAreaTango::Refusal(bad, "1").isEmpty());
}

TEST_F(ClosedAreaTangoTest, AClickOutsideEveryAreaWritesNothingAndAResetEnds)
{
    expectCadError("Nie znaleziono obszaru zamkniętego");
    user.point({7000, 7000, 0}); // into no area: the CAD says so and waits
    user.point({6005, 5005, 0}).point({6005, 5005, 0});
    user.escape();
    dialogs.cancelInput(); // no value: the command ends, nothing written
    const int before = elements();
    frm->ExportClosedAreas(settings);
    EXPECT_FALSE(QFile::exists(settings.fileName));
    EXPECT_EQ(elements(), before);
    EXPECT_EQ(settings.nextNumber, 1);
}

// A file that cannot be written loses nothing: the message says so, the region stays in the
// drawing for the person, and the corners are numbered again for the next area.
TEST_F(ClosedAreaTangoTest, AnAreaTheFileCannotTakeStaysInTheDrawing)
{
    QDir().mkpath(sandbox.root() + "/Out/tango.tng"); // a folder where the file should be
    user.point({6005, 5005, 0}).point({6005, 5005, 0});
    dialogs.answerInput("12/3");
    dialogs.answerMessage(mrOk);
    const int before = elements();
    frm->ExportClosedAreas(settings);
    const MessageRequest* shown = dialogs.last<MessageRequest>();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->text.startsWith("Nie można") && shown->text.contains("tango.tng")) << shown->text.toStdString();
    EXPECT_TRUE(shown->text.endsWith("Obszar zamknięty pozostał na rysunku.")) << shown->text.toStdString();
    EXPECT_EQ(elements(), before + 1) << "the region is kept";
    EXPECT_EQ(settings.nextNumber, 1);
    EXPECT_EQ(int(frm->coordinateTables().Table(0).Points.size()), 1);
    EXPECT_EQ(dialogs.unusedAnswers(), 0);
}

// The menu item: the settings window first (its file name "Out\\tango.tng" of the program
// folder when empty), its running number kept for the next run.
TEST_F(ClosedAreaTangoTest, TheCommandAsksForTheSettingsAndKeepsTheRunningNumber)
{
    ASSERT_FALSE(QFileInfo::exists(frm->program().ProgramFolder + "Out"));
    user.point({6005, 5005, 0}).point({6005, 5005, 0});
    user.escape();
    dialogs.answerInput("7");
    QString shownFile;
    QTimer::singleShot(0, [&] {
        TTangoExportSetupFrm* window = exchange->window();
        ASSERT_NE(window, nullptr);
        shownFile = window->FilenameEdit1->text();
        window->Edit1->setText("p");
        window->BitBtn1->click();
    });
    frm->TangoExp->trigger();
    EXPECT_TRUE(shownFile.endsWith("/Out/tango.tng")) << shownFile.toStdString();
    const QStringList lines = tangoLinesOf(shownFile);
    EXPECT_TRUE(lines.contains("C,numer_dzialki=7"));
    EXPECT_EQ(lines.filter(QRegularExpression("^B,p[0-9]+,")).size(), 3) << lines.join('\n').toStdString();
    EXPECT_EQ(exchange->window()->ValEdit1->value(), 4) << "p1 to p3 taken; the surveyed corner has its own";

    // Cancelled settings: nothing is asked of the CAD.
    const qsizetype before = commands().size();
    QTimer::singleShot(0, [&] { exchange->window()->BitBtn2->click(); });
    frm->TEST1Click();
    EXPECT_EQ(commands().size(), before);
}
