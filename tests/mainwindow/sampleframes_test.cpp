// The sample's frame template drawn by "Generator ramek" right after a parcel boundary, whose
// layer is then the active one: the frames go to levels of their own, and "Eksport" › "EwMapa"
// finds on the parcels' layer the boundary alone.

#include "tests/mainwindow/mainwindowfixture.h"

#include "app/embeddedcad.h"
#include "cadhost/drawing/drawing.h"
#include "common/ovgrid.h"
#include "exchange/exchangemenu.h"
#include "platform/codepage.h"
#include "tests/cadbridge/windowscript.h"
#include "tools/frames/tolvmainfrm.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

enum class FrameCad { AutoCad, Connect };

std::string FrameCadName(const ::testing::TestParamInfo<FrameCad>& info)
{
    return info.param == FrameCad::AutoCad ? "AutoCad" : "Connect";
}

class SampleFramesTest : public MainWindowTest, public ::testing::WithParamInterface<FrameCad>
{
protected:
    bool microStation() const { return GetParam() == FrameCad::Connect; }
    cadhost::Drawing& drawing() const { return ustn ? ustn->drawing() : *acad->activeDrawing(); }

    // The program started beside the CAD with the sample configuration.
    TVelmarFrm& start()
    {
        if (microStation()) {
            startUstn(cadhost::ustn::UstnIdentity::connect());
            OpenUsersDesignFile(*ustn);
        } else {
            startAcadSeeingSampleLineTypes();
        }
        TVelmarFrm& frm = makeWindow({microStation() ? QStringLiteral("/cad:2") : QStringLiteral("/cad:12")},
                                     QStringLiteral("Mapa zasadnicza 500.cfg"));
        frm.FormShow();
        EXPECT_FALSE(frm.program().StartupAborted);
        frm.show();
        QCoreApplication::processEvents();
        return frm;
    }
    // A parcel boundary of three points from the catalogue, found by the search box.
    void drawParcelBoundary(TVelmarFrm& frm)
    {
        frm.EditFind->setFocus();
        frm.EditFind->lineEdit()->selectAll();
        QTest::keyClicks(frm.EditFind, QStringLiteral("ewidencyjnej"));
        QTest::keyClick(frm.EditFind, Qt::Key_Return);
        user.point({0, 100, 0}).point({20, 100, 0}).point({20, 110, 0});
        microStation() ? user.escape() : user.enter();
        const QList<QListWidgetItem*> found = frm.LVe3->findItems(QStringLiteral("Granica działki ewidencyjnej"), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        QTest::mouseClick(frm.LVe3->viewport(), Qt::LeftButton, {}, frm.LVe3->visualItemRect(found.first()).center());
        QCoreApplication::processEvents();
        EXPECT_EQ(user.pending(), 0);
    }
    // The entities of the model on a layer.
    int entitiesOn(const QString& layer) const
    {
        int n = 0;
        const cadhost::Block& model = drawing().modelSpace();
        for (int i = 0; i < model.count(); ++i)
            n += model.at(i).layer.compare(layer, Qt::CaseInsensitive) == 0 ? 1 : 0;
        return n;
    }
};

TEST_P(SampleFramesTest, FramesDrawnAfterAParcelBoundaryStayOffTheParcelsLayer)
{
    TVelmarFrm& frm = start();
    ExchangeMenu exchange(frm);
    frm.setExchangeCommands(&exchange);
    drawParcelBoundary(frm);
    ASSERT_EQ(drawing().modelSpace().count(), 1);
    const QString parcels = drawing().modelSpace().at(0).layer;
    EXPECT_EQ(parcels.toUpper(), "DZIALKI");

    // "Generator ramek" on the sample's template, one 1:500 sheet, "Start", "Zamknij".
    {
        WindowScript frames;
        frames.expect("SelTextFrm", [](QDialog& choice) { clickButton(choice, "BitBtn1"); });
        frames.expect("TolvMainFrm", [](QDialog& window) {
            auto& generator = static_cast<TTolvMainFrm&>(window);
            generator.MLG->gridModel().setCell(1, 1, QStringLiteral("7.125.24.15.3.1"));
            QTest::mouseClick(generator.BitBtn1, Qt::LeftButton);
            clickButton(generator, "BitBtn2");
        });
        chooseMenuItem(frm, {"Narzędzia", "Generator ramek"});
        EXPECT_TRUE(frames.problems().isEmpty()) << frames.problems().join('\n').toStdString();
    }
    ASSERT_GT(drawing().modelSpace().count(), 100) << "the sheet's frames, crosses and texts";
    EXPECT_EQ(entitiesOn(parcels), 1) << "no frame element on the parcels' layer";

    const QStringList lines = exportedEwMapaLines(frm);
    ASSERT_FALSE(lines.isEmpty());
    // Each layer's block: its key line, then its records up to the next key or the end.
    QStringList parcelRecords;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!lines[i].startsWith("DZIALKI "))
            continue;
        for (qsizetype k = i + 1; k < lines.size() && !lines[k].startsWith("*") && !lines[k].isEmpty() &&
                                  lines[k].front().isDigit();
             ++k)
            parcelRecords << lines[k];
    }
    EXPECT_EQ(parcelRecords.size(), 2) << "the boundary's two sides: " << lines.join('\n').toStdString();
    frm.setExchangeCommands(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cads, SampleFramesTest, ::testing::Values(FrameCad::AutoCad, FrameCad::Connect), FrameCadName);

} // namespace
