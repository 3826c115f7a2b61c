// "Import..." on the tab "Współrzędne": the map drawn from the field codes of the ticked tables
// into the embedded AutoCAD and MicroStation, read back with ezdxf; the abort window ends it.

#include "tests/mainwindow/mainwindowfixture.h"

#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/dxf/dxffile.h"
#include "mainwindow/cadlibrarycheck.h"
#include "mainwindow/coordinatestab.h"
#include "tests/support/pythonoracle.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

// Survey X (northing) first, as the tables hold points.
const char* const kSurvey = "1 5000.000 6000.000 101.111 RK1\r\n"
                            "2 5010.000 6000.000 101.222 RK1\r\n"
                            "3 5010.000 6010.000 101.333 RK1\r\n"
                            "4 5005.000 6005.000 102.000 SW2\r\n"  // a hydrant breaks the road edge
                            "5 5020.000 6000.000 103.000 RK1\r\n"
                            "6 5020.000 6010.000 103.100 RK1\r\n"
                            "7 5030.000 6030.000 100000000000000000000.000 SW2\r\n" // no height: Z 0
                            "8 5040.000 6040.000 104.567 TW2\r\n"
                            "9 5041.000 6041.000 100000000000000000000.000 TW2\r\n" // no height: no label
                            "10 5050.000 6050.000 105.000 RK2\r\n"; // one point: no line
// Two RK1 points that would join into a line from (6500, 5500) to (6500, 5510) if this table were
// read. The expected count of two lines therefore also proves that an unticked table stays out.
const char* const kUnticked = "50 5500.000 6500.000 150.000 RK1\r\n"
                              "51 5510.000 6500.000 150.000 RK1\r\n";

// The EXPECTs do not stop the test: when the script fails, its output goes into the failure
// message and an empty array comes back, so the caller's size checks fail as well.
QJsonArray entitiesOf(const QString& dxf)
{
    QString output;
    EXPECT_EQ(runOracle("model/ezdxf_readback.py", {dxf}, &output), 0) << output.toStdString();
    const QJsonObject read = QJsonDocument::fromJson(output.toUtf8()).object();
    EXPECT_TRUE(read["errors"].toArray().isEmpty()) << output.toStdString();
    return read["entities"].toArray();
}

// Keeps the order in which the file lists the entities. The tests rely on it when they take
// lines[0] for the first road edge and symbols[0] for the first hydrant.
QJsonArray ofType(const QJsonArray& entities, const QStringList& types)
{
    QJsonArray found;
    for (const QJsonValue& e : entities)
        if (types.contains(e.toObject()["type"].toString()))
            found.append(e);
    return found;
}

// Only the first two numbers of a vertex are taken, so heights are not compared. x is the easting:
// the survey row "1 5000.000 6000.000" comes back as (6000, 5000).
QList<QPointF> pointsOf(const QJsonObject& polyline)
{
    QList<QPointF> points;
    for (const QJsonValue& p : polyline["points"].toArray())
        points << QPointF(p.toArray()[0].toDouble(), p.toArray()[1].toDouble());
    return points;
}

} // namespace

class MapFromTablesTest : public BatchCommandTest
{
protected:
    // The skip returns before the base SetUp starts a bridge or a window, and googletest then
    // leaves the test body out.
    void SetUp() override
    {
        if (pythonWithEzdxf().isEmpty())
            GTEST_SKIP() << "python3 with ezdxf is missing (scripts/deps.sh installs python3-ezdxf)";
        BatchCommandTest::SetUp();
    }

    // This overload hides the two-argument one of the base class, hence the qualified call inside
    // it.
    TVelmarFrm& besideMicroStation()
    {
        return BatchCommandTest::besideMicroStation(cadhost::UstnIdentity::v8(), CadKind::Ustn);
    }
    // One of the two CADs must have been started by the test first. The AutoCAD pointer decides,
    // and without it the MicroStation one is dereferenced unchecked.
    cadhost::Drawing& drawing() { return acad ? *acad->activeDrawing() : *ustn->activeDrawing(); }

    // Both tables attached, the second unticked, and "Import..." pressed and confirmed.
    void drawMap(TVelmarFrm& frm, int answer = mrOk)
    {
        // The ASSERT below leaves only this helper, not the test that called it, so a failed
        // attachment shows up again in the caller's checks.
        CoordinatesTab& tab = frm.coordinatesTab();
        frm.PageControl1->setCurrentWidget(frm.TabSheetWspolrzedne);
        tab.DropFiles({sandbox.writeFile("pomiar.txt", kSurvey), sandbox.writeFile("stary.txt", kUnticked)});
        ASSERT_EQ(tab.RxCheckListBoxTabWsp->count(), 2);
        tab.RxCheckListBoxTabWsp->item(1)->setCheckState(Qt::Unchecked);
        tab.RxCheckListBoxTabWsp->setCurrentRow(0);
        // The answer has to be queued before the click: the question is put, and the import run to
        // its end, inside the mouse event.
        dialogs.answerMessage(answer);
        QTest::mouseClick(tab.BitBtn3, Qt::LeftButton);
        // The confirmation must still be the last message once the click returns, so this also
        // checks that a successful run reports nothing afterwards. The test of unknown codes
        // presses the button itself because there a second message follows.
        EXPECT_TRUE(dialogs.last<MessageRequest>()->text.startsWith("Operacja ta spowoduje automatyczne utworzenie mapy"));
    }
    // The check goes through a saved file, not the drawing in memory, so it covers what another
    // program would read. A second call overwrites the first file.
    QJsonArray savedAndRead()
    {
        const QString path = sandbox.root() + "/mapa.dxf";
        EXPECT_TRUE(cadhost::saveDxf(drawing(), path).ok);
        return entitiesOf(path);
    }
    void expectTheMap(const QJsonArray& entities)
    {
        // Two road edges: the hydrant between them breaks the line; the lone RK2 point and the
        // unticked table draw nothing. (MicroStation makes a line of two points a line.)
        const QJsonArray lines = ofType(entities, {"LWPOLYLINE", "POLYLINE", "LINE"});
        // Points 1, 2 and 3 form the first line, the hydrant at point 4 ends it, and points 5 and
        // 6 form the second. The ASSERT guards the indexing below.
        ASSERT_EQ(lines.size(), 2) << QJsonDocument(entities).toJson().toStdString();
        EXPECT_EQ(pointsOf(lines[0].toObject()), QList<QPointF>({{6000, 5000}, {6000, 5010}, {6010, 5010}}));
        EXPECT_EQ(pointsOf(lines[1].toObject()), QList<QPointF>({{6000, 5020}, {6010, 5020}}));
        for (const QJsonValue& l : lines)
            EXPECT_EQ(l.toObject()["layer"].toString().toUpper(), "DROGI");

        const QJsonArray symbols = ofType(entities, {"INSERT"});
        ASSERT_EQ(symbols.size(), 2);
        for (const QJsonValue& s : symbols) {
            EXPECT_EQ(s.toObject()["name"].toString().toUpper(), "HYDRANT");
            EXPECT_EQ(s.toObject()["layer"].toString().toUpper(), "SIEC_WOD");
        }
        // Point 4 keeps its height of 102.0. Point 7 carries the value that marks a missing
        // height, so its symbol stands at Z 0 instead of at that huge number.
        EXPECT_EQ(symbols[0].toObject()["insert"].toArray(), QJsonArray({6005.0, 5005.0, 102.0}));
        EXPECT_EQ(symbols[1].toObject()["insert"].toArray(), QJsonArray({6030.0, 5030.0, 0.0}));

        const QJsonArray texts = ofType(entities, {"TEXT", "MTEXT"});
        ASSERT_EQ(texts.size(), 1);
        const QJsonObject label = texts[0].toObject();
        // The label of point 8 is rounded to two decimals, 104.567 to "104.57", while its
        // insertion point keeps the full height. Point 9 has no height, so one text is expected
        // for two TW2 points.
        EXPECT_EQ(label["text"].toString(), "104.57");
        EXPECT_EQ(label["layer"].toString().toUpper(), "OPISY");
        const QJsonArray at = label["insert"].toArray();
        EXPECT_DOUBLE_EQ(at[1].toDouble(), 5040.0);
        EXPECT_NEAR(at[2].toDouble(), 104.567, 1e-9);
        EXPECT_GT(at[0].toDouble(), 6040.0) << "half a text height to the east of the point";
        EXPECT_LT(at[0].toDouble(), 6042.0);
    }
    void expectTheRunOver()
    {
        // The abort program gets its caption, its button text and the names of the two files
        // through which it and the command signal each other. Both files must be gone from the
        // temporary folder afterwards, or they could disturb the next run.
        EXPECT_EQ(launcher.startedWith,
                  QStringList({"Import współrzędnych", "Przerwij", "Velmar_op.tmp", "Velmar_end.tmp"}));
        EXPECT_FALSE(QFileInfo::exists(sandbox.tempFolder() + "/Velmar_op.tmp"));
        EXPECT_FALSE(QFileInfo::exists(sandbox.tempFolder() + "/Velmar_end.tmp"));
        EXPECT_FALSE(vkBatchMode);
    }
};

TEST_F(MapFromTablesTest, TheMapOfTheCodesIsDrawnIntoAutoCad)
{
    TVelmarFrm& frm = startedBesideAcad();
    drawMap(frm);
    expectTheMap(savedAndRead());
    expectTheRunOver();
    dialogs.answerMessage(mrNo);
    EXPECT_TRUE(frm.FormClose());
}

// The same expectations hold for both CADs because the line check accepts LINE beside the polyline
// types and the text check accepts TEXT and MTEXT.
TEST_F(MapFromTablesTest, TheMapOfTheCodesIsDrawnIntoMicroStation)
{
    TVelmarFrm& frm = besideMicroStation();
    drawMap(frm);
    expectTheMap(savedAndRead());
    expectTheRunOver();
}

TEST_F(MapFromTablesTest, CancelledOrStoppedTheRunEndsCleanly)
{
    TVelmarFrm& frm = startedBesideAcad();
    drawMap(frm, mrCancel);
    // Cancelling must leave both the drawing and the launcher untouched, which shows that the
    // question comes before the abort program is started.
    EXPECT_EQ(drawing().modelSpace().count(), 0);
    EXPECT_TRUE(launcher.startedWith.isEmpty());

    // "Przerwij" pressed when the first road edge is drawn: that pass ends, nothing after it.
    QObject::connect(&drawing(), &cadhost::Drawing::entityAdded, &drawing(), [this] {
        // The slot runs for each added entity, also when no abort window exists yet or it is
        // already hidden, hence both tests before the click.
        if (launcher.window && launcher.window->isVisible())
            launcher.window->findChild<QPushButton*>("BitBtn1")->click();
    });
    dialogs.answerMessage(mrOk);
    QTest::mouseClick(frm.coordinatesTab().BitBtn3, Qt::LeftButton);
    const QJsonArray entities = savedAndRead();
    // The abort is pressed at the first edge, yet both edges are there: the request is heeded
    // between passes, not between lines. The symbols and labels belong to later passes and are
    // missing.
    EXPECT_EQ(ofType(entities, {"LWPOLYLINE", "POLYLINE", "LINE"}).size(), 2);
    EXPECT_EQ(ofType(entities, {"INSERT"}).size(), 0);
    EXPECT_EQ(ofType(entities, {"TEXT", "MTEXT"}).size(), 0);
    expectTheRunOver();
    dialogs.answerMessage(mrNo);
    EXPECT_TRUE(frm.FormClose());
}

TEST_F(MapFromTablesTest, CodesThatNoDefinitionHasDrawNothingAndSaySo)
{
    TVelmarFrm& frm = startedBesideAcad();
    frm.PageControl1->setCurrentWidget(frm.TabSheetWspolrzedne);
    frm.coordinatesTab().DropFiles({sandbox.writeFile("obce.txt", "1 5000.000 6000.000 101.000 XX1\r\n"
                                                                  "2 5010.000 6000.000 101.000 XX1\r\n")});
    // Two answers, for the confirmation and for the notice that nothing was drawn. That none is
    // left unused further down proves that both messages appeared.
    dialogs.answerMessage(mrOk);
    dialogs.answerMessage(mrOk);
    QTest::mouseClick(frm.coordinatesTab().BitBtn3, Qt::LeftButton);
    EXPECT_EQ(drawing().modelSpace().count(), 0);
    const MessageRequest* told = dialogs.last<MessageRequest>();
    ASSERT_NE(told, nullptr);
    EXPECT_TRUE(told->text.startsWith("Nic nie narysowano: żaden kod")) << told->text.toStdString();
    EXPECT_EQ(dialogs.unusedAnswers(), 0);
    // A run that draws nothing must tidy up like any other: its files removed and the batch flag
    // cleared.
    expectTheRunOver();
    dialogs.answerMessage(mrNo);
    EXPECT_TRUE(frm.FormClose());
}

// A road edge of 1000 points: polylines of at most 499 vertices, each going on from the last
// vertex of the one before, so that the edge has no gap.
TEST_F(MapFromTablesTest, ALongLineGoesOnInPolylinesWithoutAGap)
{
    TVelmarFrm& frm = startedBesideAcad();
    // Point i lies at northing 5000 + i on easting 6000, so the vertices run straight north and
    // the last one, i = 999, is (6000, 5999).
    QByteArray survey;
    for (int i = 0; i < 1000; ++i)
        survey += QByteArray::number(i + 1) + ' ' + QByteArray::number(5000 + i) + ".000 6000.000 100.000 RK1\r\n";
    frm.PageControl1->setCurrentWidget(frm.TabSheetWspolrzedne);
    frm.coordinatesTab().DropFiles({sandbox.writeFile("dluga.txt", survey)});
    dialogs.answerMessage(mrOk);
    QTest::mouseClick(frm.coordinatesTab().BitBtn3, Qt::LeftButton);
    const QJsonArray lines = ofType(savedAndRead(), {"LWPOLYLINE", "POLYLINE"});
    // The first polyline takes points 1 to 499, the second 499 to 997, the third 997 to 1000. That
    // makes 499 + 499 + 4 = 1002 vertices for 1000 points, since the two joints are stored twice.
    ASSERT_EQ(lines.size(), 3);
    const QList<QPointF> first = pointsOf(lines[0].toObject()), second = pointsOf(lines[1].toObject()),
                         third = pointsOf(lines[2].toObject());
    EXPECT_EQ(first.size(), 499);
    EXPECT_EQ(second.size(), 499);
    EXPECT_EQ(third.size(), 4);
    EXPECT_EQ(first.front(), QPointF(6000, 5000));
    EXPECT_EQ(second.front(), first.back());
    EXPECT_EQ(third.front(), second.back());
    EXPECT_EQ(third.back(), QPointF(6000, 5999));
    dialogs.answerMessage(mrNo);
    EXPECT_TRUE(frm.FormClose());
}
