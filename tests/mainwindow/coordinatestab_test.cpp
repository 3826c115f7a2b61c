// The tab "Współrzędne" as a person uses it: point files attached by the dialog and by dropping
// them on the window, the ticks that choose the tables of the look-ups, the buttons enabled for
// the selection, detaching, and the commands that would need the point-base program.

#include "tests/mainwindow/mainwindowfixture.h"

#include "cadhost/drawing/drawing.h"
#include "mainwindow/coordinatestab.h"
#include "tests/support/paradoxfixture.h"
#include "tests/support/picture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QDropEvent>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QUrl>

namespace {

// Works the coordinates tab through clicks, drops and menu actions, and checks the list, the
// enabled buttons and the attached tables behind it. The fixture writes two point files that share
// the spot (5000, 6000) with different heights, 101.11 and 202.11, so the height that heightAt
// finds there tells which table answered. Rows of the list and tables are expected in the same
// order, also after detaching. File and message answers are queued before the click that needs
// them, and each test ends through closeWindow.
double heightAt(const CoordinateTables& tables, double x, double y)
{
    QString number;
    double px = 0, py = 0, h = -1;
    tables.FindNearestTablePoint(true, number, x, y, 1.0, px, py, h);
    return h;
}

// The person takes a few seconds for each answer in the CAD, as a person does.
class UnhurriedUser : public cadhost::UserInput
{
public:
    UnhurriedUser(cadhost::ScriptedUser& user, ManualClock& clock)
        : m_user(user)
        , m_clock(clock)
    {
    }
    cadhost::InputAnswer ask(const cadhost::InputRequest& request) override
    {
        // The clock is moved before the answer is passed on, so two successive answers lie 3000
        // apart; a scripted person alone would give them without any time passing on the test's
        // clock.
        m_clock.advance(3000);
        return m_user.ask(request);
    }
    void message(const QString& text) override { m_user.message(text); }
    void valueShown(const QString& printed) override { m_user.valueShown(printed); }

private:
    cadhost::ScriptedUser& m_user;
    ManualClock& m_clock;
};

} // namespace

class CoordinatesTabTest : public MainWindowTest
{
protected:
    CoordinatesTabTest()
    {
        first = sandbox.writeFile("pomiar/pierwsza.txt", "1 5000.00 6000.00 101.11 RK1\r\n"
                                                         "2 5001.00 6000.00 101.22 RK1\r\n");
        ParadoxSpec spec = CGeoSpec();
        // Point 11 lies exactly where point 1 of the text file does and differs in height. The
        // text file and the Paradox table also take the two attached tables through different
        // formats.
        spec.rows = {CGeoRow("11", 5000.0, 6000.0, 202.11, "SW2"), CGeoRow("12", 5010, 6010, 202.22, "")};
        second = sandbox.root() + "/pomiar/druga.db";
        EXPECT_TRUE(WriteParadoxFixture(second, spec));
    }

    // The program started beside the embedded AutoCAD, its coordinates tab shown.
    TVelmarFrm& started()
    {
        TVelmarFrm& frm = startedBesideAcad();
        frm.resize(360, 600);
        frm.PageControl1->setCurrentWidget(frm.TabSheetWspolrzedne);
        // Resizing and changing the tab leave events pending; handling them first gives the
        // widgets their final places, which the clicks below are computed from.
        QCoreApplication::processEvents();
        return frm;
    }
    void closeWindow(TVelmarFrm& frm)
    {
        // The No is queued for the question whether to save the changed configuration; refusing to
        // save must still let the window close.
        dialogs.answerMessage(mrNo);
        EXPECT_TRUE(frm.FormClose());
    }
    void select(CoordinatesTab& tab, std::initializer_list<int> rows)
    {
        // A click with Ctrl toggles its row, so the old selection is cleared first to end with
        // exactly the given rows. For the same reason a row given twice would end up unselected.
        tab.RxCheckListBoxTabWsp->clearSelection();
        for (const int row : rows) {
            QListWidgetItem* item = tab.RxCheckListBoxTabWsp->item(row);
            QTest::mouseClick(tab.RxCheckListBoxTabWsp->viewport(), Qt::LeftButton, Qt::ControlModifier,
                              tab.RxCheckListBoxTabWsp->visualItemRect(item).center());
        }
    }
    void drop(TVelmarFrm& frm, const QStringList& files)
    {
        auto* data = new QMimeData;
        QList<QUrl> urls;
        for (const QString& file : files)
            urls << QUrl::fromLocalFile(file);
        data->setUrls(urls);
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&frm, &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent dropped(QPointF(10, 10), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&frm, &dropped);
        // The events only point at the data and do not own it. sendEvent returns after the window
        // has handled the event, so the data can be deleted once both have been sent.
        delete data;
    }

    QString first, second;
};

TEST_F(CoordinatesTabTest, TwoTablesAttachedTheTickedOneAnswersDetachedAgain)
{
    TVelmarFrm& frm = started();
    CoordinatesTab& t = frm.coordinatesTab();
    CoordinateTables& tables = frm.coordinateTables();
    EXPECT_FALSE(tables.Exists());
    for (QPushButton* b : {t.BitBtn4, t.BitBtn2, t.BitBtn3, t.BtnImpWorkCoords})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();

    dialogs.answerFile({first, second});
    QTest::mouseClick(t.BitBtn5, Qt::LeftButton);
    const FileDialogRequest* asked = dialogs.last<FileDialogRequest>();
    ASSERT_NE(asked, nullptr);
    EXPECT_TRUE(asked->filter.contains("*.db")) << asked->filter.toStdString();
    ASSERT_EQ(t.RxCheckListBoxTabWsp->count(), 2);
    EXPECT_EQ(t.RxCheckListBoxTabWsp->item(1)->text(), second);
    EXPECT_EQ(t.RxCheckListBoxTabWsp->item(0)->checkState(), Qt::Checked);
    ASSERT_EQ(tables.Count(), 2);
    EXPECT_EQ(tables.Table(0).Points.size(), 2u);
    EXPECT_EQ(tables.Table(1).Points.size(), 2u);
    EXPECT_TRUE(t.BitBtn3->isEnabled());
    EXPECT_TRUE(t.BtnImpWorkCoords->isEnabled());
    EXPECT_DOUBLE_EQ(heightAt(tables, 5000, 6000), 101.11) << "equally near: the first table";

    // The person unticks the first table: the look-ups answer from the second alone.
    t.RxCheckListBoxTabWsp->item(0)->setCheckState(Qt::Unchecked);
    // Both tables have a point at this very spot, so the change from 101.11 to 202.11 can only
    // come from the tick. The table stays attached while unticked.
    EXPECT_DOUBLE_EQ(heightAt(tables, 5000, 6000), 202.11);
    savePicture(frm, "coordinates-tab-two-tables");

    select(t, {0});
    EXPECT_TRUE(t.BitBtn4->isEnabled());
    EXPECT_TRUE(t.BitBtn2->isEnabled());
    EXPECT_TRUE(t.MenuItemGeneratePtsWithCodes->isEnabled());
    // Detaching works on several rows at once, while the preview and the generating commands take
    // a single table, so a second selected row disables them.
    select(t, {0, 1});
    EXPECT_TRUE(t.BitBtn4->isEnabled());
    EXPECT_FALSE(t.BitBtn2->isEnabled()) << "one table at a time";
    EXPECT_FALSE(t.MenuItemGenerateFreePtsLst->isEnabled());

    // The preview would start the point-base program, which this system does not have.
    select(t, {1});
    dialogs.answerMessage(mrOk);
    QTest::mouseClick(t.BitBtn2, Qt::LeftButton);
    ASSERT_NE(dialogs.last<MessageRequest>(), nullptr);
    EXPECT_TRUE(dialogs.last<MessageRequest>()->text.contains("Pelvane nie jest dostępny"));

    select(t, {0});
    // Detaching row 0 moves the second table up to index 0 in the list and in the tables alike. If
    // only one of them moved, a later tick or detach would reach the wrong table. The height is
    // still 202.11, so the remaining table kept its tick.
    QTest::mouseClick(t.BitBtn4, Qt::LeftButton);
    ASSERT_EQ(t.RxCheckListBoxTabWsp->count(), 1);
    EXPECT_EQ(t.RxCheckListBoxTabWsp->item(0)->text(), second);
    EXPECT_EQ(tables.Table(0).FileName, second);
    EXPECT_DOUBLE_EQ(heightAt(tables, 5000, 6000), 202.11);
    select(t, {0});
    t.MenuItemDetach->trigger();
    EXPECT_EQ(t.RxCheckListBoxTabWsp->count(), 0);
    EXPECT_FALSE(tables.Exists());
    EXPECT_FALSE(t.BitBtn4->isEnabled());
    EXPECT_TRUE(dialogs.problems().isEmpty()) << dialogs.problems().join('\n').toStdString();
    savePicture(frm, "coordinates-tab-empty");
    closeWindow(frm);
}

TEST_F(CoordinatesTabTest, DroppedFilesAreAttachedAfterAQuestionOnOtherTabs)
{
    TVelmarFrm& frm = started();
    CoordinatesTab& t = frm.coordinatesTab();
    frm.PageControl1->setCurrentWidget(frm.TabSheetKreslenie);
    dialogs.answerMessage(mrCancel);
    drop(frm, {first});
    EXPECT_EQ(t.RxCheckListBoxTabWsp->count(), 0);
    ASSERT_NE(dialogs.last<MessageRequest>(), nullptr);
    EXPECT_EQ(dialogs.last<MessageRequest>()->text, "Czy dołączyć te pliki jako tabele współrzędnych?");

    dialogs.answerMessage(mrYes);
    // The second file does not exist. It still takes its row and an empty table, which keeps list
    // and tables in step.
    drop(frm, {first, sandbox.root() + "/brak.txt"});
    ASSERT_EQ(t.RxCheckListBoxTabWsp->count(), 2);
    EXPECT_EQ(frm.coordinateTables().Table(0).Points.size(), 2u);
    EXPECT_TRUE(frm.coordinateTables().Table(1).Points.empty()) << "a missing file stays listed, empty";

    // On the tab itself nothing is asked.
    frm.PageControl1->setCurrentWidget(frm.TabSheetWspolrzedne);
    drop(frm, {second});
    EXPECT_EQ(t.RxCheckListBoxTabWsp->count(), 3);
    // Cancel and Yes were used up by the first two drops and nothing was queued for the third, so
    // an extra question would show up among the problems.
    EXPECT_EQ(dialogs.unusedAnswers(), 0);
    EXPECT_TRUE(dialogs.problems().isEmpty()) << dialogs.problems().join('\n').toStdString();

    // A preview of a file deleted meanwhile does nothing.
    QFile::remove(first);
    select(t, {0});
    // The row outlives its file, and the count taken before the click shows that the preview ends
    // without a message, unlike the preview of an existing file.
    const std::size_t asked = dialogs.asked().size();
    QTest::mouseClick(t.BitBtn2, Qt::LeftButton);
    EXPECT_EQ(dialogs.asked().size(), asked);
    closeWindow(frm);
}

TEST_F(CoordinatesTabTest, ATableWithBrokenLinesKeepsItsPointsAndTellsWhatWasSkipped)
{
    // Two lines are kept and two skipped: 1001 is complete and 1005 lacks only height and code,
    // while 1003 has a coordinate that is no number and 1004 has just one coordinate. The warning
    // therefore gives the number 2 and quotes the line of 1003, the first one skipped.
    const QString broken = sandbox.writeFile("pomiar/zepsuta.txt", "1001 5000.00 6000.00 101.11 RK1\r\n"
                                                                    "1003 abc 6001.00 101.22 RK1\r\n"
                                                                    "1004 5020.00\r\n"
                                                                    "1005 5030.00 6030.00\r\n");
    TVelmarFrm& frm = started();
    CoordinatesTab& t = frm.coordinatesTab();
    // The sound file comes after the broken one, which shows that skipped lines do not stop the
    // remaining files from being attached.
    dialogs.answerFile({broken, first});
    dialogs.answerMessage(mrOk);
    QTest::mouseClick(t.BitBtn5, Qt::LeftButton);
    ASSERT_EQ(frm.coordinateTables().Count(), 2);
    EXPECT_EQ(frm.coordinateTables().Table(0).Points.size(), 2u);
    EXPECT_EQ(frm.coordinateTables().Table(1).Points.size(), 2u);
    // One warning, for the broken file alone.
    int warnings = 0;
    // The record also holds the file dialog, so entries that are not messages are passed over
    // before counting.
    for (const auto& asked : dialogs.asked())
        if (const auto* message = std::get_if<MessageRequest>(&asked)) {
            ++warnings;
            EXPECT_EQ(message->type, MsgDlgType::Warning);
            EXPECT_TRUE(message->text.contains(broken)) << message->text.toStdString();
            EXPECT_TRUE(message->text.contains(": 2.")) << message->text.toStdString();
            EXPECT_TRUE(message->text.contains("\"1003 abc 6001.00 101.22 RK1\"")) << message->text.toStdString();
        }
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(dialogs.problems().isEmpty()) << dialogs.problems().join('\n').toStdString();
    closeWindow(frm);
}

// The label of a clicked point in the running program: the definition's user command "$RZEDNE2"
// looks the height up in the ticked table only.
TEST_F(CoordinatesTabTest, AHeightLabelTakesItsHeightFromTheTickedTable)
{
    TVelmarFrm& frm = started();
    CoordinatesTab& t = frm.coordinatesTab();
    dialogs.answerFile({first, second});
    QTest::mouseClick(t.BitBtn5, Qt::LeftButton);
    ASSERT_EQ(t.RxCheckListBoxTabWsp->count(), 2);
    t.RxCheckListBoxTabWsp->item(0)->setCheckState(Qt::Unchecked);

    DefinitionTable& table = frm.definitionTable();
    int row = -1;
    // The loop ends at the first match, because row is then no longer negative. The command has to
    // be set in the table before the element is clicked, as the activation works from that
    // definition.
    for (int r = DefinitionRows::First; r < table.rowCount() && row < 0; ++r)
        if (table.RawCell("opis", r) == "Wysokość terenu")
            row = r;
    ASSERT_GT(row, 0);
    ASSERT_TRUE(table.SetCell("komenda użytkownika", row, "$RZEDNE2"));

    frm.PageControl1->setCurrentWidget(frm.TabSheetKreslenie);
    QLineEdit* find = frm.EditFind->lineEdit();
    find->setText("Wysokość terenu");
    QTest::keyClick(find, Qt::Key_Return);
    // Rows of the element list are not rows of the definition table, so the element is looked up
    // again by its text after the search.
    int index = -1;
    for (int i = 0; i < frm.LVe3->count(); ++i)
        if (frm.LVe3->item(i)->text() == "Wysokość terenu")
            index = i;
    ASSERT_GE(index, 0);
    // The person clicks beside the surveyed point (the CAD's x is the easting), then where the
    // label goes, and ends with Esc.
    // With the easier text of the AutoCAD family the program writes the label itself.
    frm.CheckBoxAcSmartTextEnable->click();
    UnhurriedUser person(user, clock);
    acad->setUserInput(&person);
    // The point files give the northing first, so the surveyed point (5000, 6000) lies at x 6000,
    // y 5000 in the CAD. The click is 0.2 and 0.1 off, about 0.22 away, so the height has to come
    // from a search for the nearest point, not from an exact match. All three answers are queued
    // before the click that starts the command.
    user.point({6000.2, 5000.1, 0}).point({6001, 5001, 0}).escape();
    QTest::mouseClick(frm.LVe3->viewport(), Qt::LeftButton, {},
                      frm.LVe3->visualItemRect(frm.LVe3->item(index)).center());
    const cadhost::Drawing& drawing = *acad->activeDrawing();
    QStringList texts;
    for (int i = 0; i < drawing.modelSpace().count(); ++i)
        if (drawing.modelSpace().at(i).kind() == cadhost::EntityKind::Text)
            texts << drawing.modelSpace().at(i).textData()->text;
    // One text alone is expected, with a decimal comma: 202.11 of the second table becomes
    // "202,11". The unticked first table would have given 101.11 for the same click.
    EXPECT_EQ(texts, QStringList({"202,11"})) << user.prompts().join(" | ").toStdString();
    EXPECT_EQ(user.pending(), 0);
    // person is a local object and the CAD holds a pointer to it, so the fixture's own user is put
    // back before person goes out of scope.
    acad->setUserInput(&user);
    closeWindow(frm);
}
