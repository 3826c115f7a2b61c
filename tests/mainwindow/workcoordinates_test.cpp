// "Robocze..." on the tab "Współrzędne" and the toolbar "Współrzędne robocze": the numbers and
// heights of the ticked tables as texts on the two work layers of each CAD, enlarged, reduced,
// shown and hidden again. The layer names are taken literally: a name that holds wildcard
// characters of the CAD or a double quote reaches only its own layer.

#include "tests/mainwindow/mainwindowfixture.h"

#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadhost/drawing/drawing.h"
#include "mainwindow/cadlibrarycheck.h"
#include "mainwindow/configoptions.h"
#include "mainwindow/coordinatestab.h"

#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "common/valedit.h"

namespace {

// Survey X (northing) first. The second point has no height, the third no number.
const char* const kWorkSurvey = "1 5000.000 6000.000 101.111 RK1\r\n"
                                "2 5010.000 6000.000 100000000000000000000.000 RK1\r\n"
                                " 5020.000 6000.000 103.500 SW2\r\n";
const char* const kWorkUnticked = "50 5500.000 6500.000 150.000 RK1\r\n";

struct Personality
{
    const char* name;
    int kind;
    const char* version; // MicroStation's; empty for AutoCAD
    const char* numberLayer; // as typed in the options
    const char* heightLayer;
    const char* numberLevel; // as the CAD made it
    const char* heightLevel;
    const char* decoyLevel; // a layer the number layer's name would match as a pattern
};

struct WorkText
{
    QString text;
    QString layer;
    double x = 0, y = 0, z = 0, height = 0;
};

} // namespace

class WorkCoordinatesTest : public BatchCommandTest, public ::testing::WithParamInterface<Personality>
{
protected:
    TVelmarFrm& started()
    {
        const Personality& p = GetParam();
        if (p.kind == CadKind::Acad)
            return startedBesideAcad();
        const QString version = QString::fromLatin1(p.version);
        return besideMicroStation(p.kind == CadKind::Ustn7        ? cadhost::UstnIdentity::v7(version)
                                  : version.startsWith("10")      ? cadhost::UstnIdentity::connect(version)
                                                                  : cadhost::UstnIdentity::v8(version),
                                  p.kind);
    }
    cadhost::Drawing& drawing() { return acad ? *acad->activeDrawing() : *ustn->activeDrawing(); }

    QList<WorkText> texts()
    {
        QList<WorkText> found;
        const cadhost::Block& space = drawing().modelSpace();
        for (int i = 0; i < space.count(); ++i) {
            const cadhost::Entity& e = space.at(i);
            if (const cadhost::TextData* t = e.textData())
                found.append({t->text, e.layer, t->position.x, t->position.y, t->position.z, t->height});
        }
        return found;
    }
    static const WorkText* textOf(const QList<WorkText>& all, const QString& text)
    {
        for (const WorkText& t : all)
            if (t.text == text)
                return &t;
        return nullptr;
    }
    bool layerShown(const QString& name)
    {
        const cadhost::Layer* layer = drawing().layers().find(name);
        EXPECT_NE(layer, nullptr) << name.toStdString();
        return layer && layer->on;
    }

    // Both tables attached, the second unticked.
    void attachTables(TVelmarFrm& frm)
    {
        frm.PageControl1->setCurrentWidget(frm.TabSheetWspolrzedne);
        CoordinatesTab& tab = frm.coordinatesTab();
        tab.DropFiles({sandbox.writeFile("pomiar.txt", kWorkSurvey), sandbox.writeFile("stary.txt", kWorkUnticked)});
        ASSERT_EQ(tab.RxCheckListBoxTabWsp->count(), 2);
        tab.RxCheckListBoxTabWsp->item(1)->setCheckState(Qt::Unchecked);
    }
    void setOptions(TVelmarFrm& frm, bool in3D)
    {
        const Personality& p = GetParam();
        ConfigOptions& o = *frm.options();
        o.EditNrLayer->setText(QString::fromUtf8(p.numberLayer));
        o.EditHLayer->setText(QString::fromUtf8(p.heightLayer));
        o.ValEditPtTH->setValue(2.0);
        if (o.ChB3D->isChecked() != in3D)
            o.ChB3D->click();
    }
};

TEST_P(WorkCoordinatesTest, NumbersAndHeightsOnTheirLayersScaledAndToggled)
{
    const Personality& p = GetParam();
    TVelmarFrm& frm = started();
    attachTables(frm);
    setOptions(frm, true);
    const QString numberLevel = QString::fromUtf8(p.numberLevel);
    const QString heightLevel = QString::fromUtf8(p.heightLevel);

    // A text of another layer that the number layer's name would match as a pattern.
    if (p.decoyLevel) {
        cadhost::Layer layer;
        layer.name = QString::fromUtf8(p.decoyLevel);
        drawing().addLayer(layer);
        cadhost::Entity decoy = cadhost::Entity::text("obcy", {1, 1, 0}, 1.0);
        decoy.layer = layer.name;
        drawing().add(decoy);
    }

    dialogs.answerMessage(mrCancel);
    QTest::mouseClick(frm.coordinatesTab().BtnImpWorkCoords, Qt::LeftButton);
    ASSERT_NE(dialogs.last<MessageRequest>(), nullptr);
    EXPECT_TRUE(dialogs.last<MessageRequest>()->text.startsWith("Operacja ta spowoduje umieszczenie na mapie roboczych"));
    EXPECT_EQ(texts().size(), p.decoyLevel ? 1 : 0) << "cancelled: nothing placed";
    EXPECT_TRUE(launcher.startedWith.isEmpty());

    // MicroStation's work texts are construction elements: a view that hides them is offered
    // to show them.
    dialogs.answerMessage(mrOk);
    if (ustn && p.kind == CadKind::Ustn) {
        ustn->setViewDisplaysConstructions(1, false);
        dialogs.answerMessage(mrYes);
    }
    QTest::mouseClick(frm.coordinatesTab().BtnImpWorkCoords, Qt::LeftButton);
    EXPECT_EQ(launcher.startedWith,
              QStringList({"Import współrzędnych roboczych", "Przerwij", "Velmar_op.tmp", "Velmar_end.tmp"}));
    EXPECT_FALSE(QFileInfo::exists(sandbox.tempFolder() + "/Velmar_op.tmp"));
    EXPECT_FALSE(QFileInfo::exists(sandbox.tempFolder() + "/Velmar_end.tmp"));
    EXPECT_FALSE(vkBatchMode);
    if (ustn && p.kind == CadKind::Ustn) {
        EXPECT_TRUE(dialogs.last<MessageRequest>()->text.startsWith("W aktywnym widoku nie są wyświetlane"));
        EXPECT_TRUE(ustn->viewDisplaysConstructions(1));
    }

    QList<WorkText> placed = texts();
    ASSERT_EQ(placed.size(), 4 + (p.decoyLevel ? 1 : 0));
    const WorkText* one = textOf(placed, "1");
    const WorkText* two = textOf(placed, "2");
    const WorkText* h1 = textOf(placed, "101.11");
    const WorkText* h3 = textOf(placed, "103.50");
    ASSERT_TRUE(one && two && h1 && h3);
    EXPECT_EQ(textOf(placed, "50"), nullptr) << "the unticked table";
    for (const WorkText* t : {one, two})
        EXPECT_EQ(t->layer, numberLevel) << t->text.toStdString();
    for (const WorkText* t : {h1, h3})
        EXPECT_EQ(t->layer, heightLevel) << t->text.toStdString();
    // The CAD's x is the easting; in 3D the texts lie at the point's height where it has one.
    EXPECT_DOUBLE_EQ(one->x, 6000.0);
    EXPECT_DOUBLE_EQ(one->y, 5000.0);
    EXPECT_DOUBLE_EQ(one->z, 101.111);
    EXPECT_DOUBLE_EQ(two->z, 0.0);
    EXPECT_DOUBLE_EQ(h3->z, 103.5);
    EXPECT_NEAR(one->height, 2.0, 1e-9);

    // "Powiększ napisy" enlarges the work texts by half, and only them.
    frm.coordinatesTab().ToolbarButton9714->trigger();
    placed = texts();
    for (const char* text : {"1", "2", "101.11", "103.50"})
        EXPECT_NEAR(textOf(placed, text)->height, 3.0, 1e-6) << text;
    if (p.decoyLevel)
        EXPECT_DOUBLE_EQ(textOf(placed, "obcy")->height, 1.0);
    EXPECT_EQ(textOf(placed, "1")->x, 6000.0) << "scaled about its origin";
    // "Pomniejsz napisy" brings them back (2/3 goes to the CAD with four decimals).
    frm.coordinatesTab().ToolbarButton9713->trigger();
    for (const char* text : {"1", "103.50"})
        EXPECT_NEAR(textOf(texts(), text)->height, 2.0, 2e-4) << text;

    // The display switch hides both work layers, and shows them at the next press.
    frm.coordinatesTab().ToolbarButton9715->trigger();
    if (p.kind == CadKind::Ustn7) {
        // MicroStation V7 cannot toggle: the first press of a run switches them on.
        EXPECT_TRUE(layerShown(numberLevel));
        frm.coordinatesTab().ToolbarButton9715->trigger();
    }
    EXPECT_FALSE(layerShown(numberLevel));
    EXPECT_FALSE(layerShown(heightLevel));
    frm.coordinatesTab().ToolbarButton9715->trigger();
    EXPECT_TRUE(layerShown(numberLevel));
    EXPECT_TRUE(layerShown(heightLevel));
    if (p.decoyLevel)
        EXPECT_TRUE(layerShown(QString::fromUtf8(p.decoyLevel)));
    EXPECT_TRUE(dialogs.problems().isEmpty()) << dialogs.problems().join('\n').toStdString();
    EXPECT_EQ(dialogs.unusedAnswers(), 0);
}

// Texts lie at Z 0 without "Tryb 3D".
TEST_P(WorkCoordinatesTest, FlatWithout3D)
{
    TVelmarFrm& frm = started();
    attachTables(frm);
    setOptions(frm, false);
    dialogs.answerMessage(mrOk);
    QTest::mouseClick(frm.coordinatesTab().BtnImpWorkCoords, Qt::LeftButton);
    const QList<WorkText> placed = texts();
    ASSERT_EQ(placed.size(), 4);
    for (const WorkText& t : placed)
        EXPECT_EQ(t.z, 0.0) << t.text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    EveryCad, WorkCoordinatesTest,
    ::testing::Values(Personality{"AutoCad", CadKind::Acad, "", "n#1", "a\"b", "n#1", "a_b", "n11"},
                      Personality{"MicroStationV8", CadKind::Ustn, "08.11.09.578", "n#1", "a\"b", "n#1", "a_b", "n11"},
                      Personality{"MicroStationConnect", CadKind::Ustn, "10.00.00.25", "n#1", "a\"b", "n#1", "a_b", "n11"},
                      Personality{"MicroStationV7", CadKind::Ustn7, "07.01.05.03", "7", "8", "7", "8", nullptr}),
    [](const ::testing::TestParamInfo<Personality>& info) { return std::string(info.param.name); });
