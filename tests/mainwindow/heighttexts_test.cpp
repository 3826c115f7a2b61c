// "Translacja, zaokrąglanie, aktualizacja opisów rzędnych" on the texts selected in the embedded
// AutoCAD and MicroStation CONNECT: height descriptions shifted or updated from the ticked table,
// raised to their new height on 3D maps; other texts left alone; one undo takes the run back.

#include "tests/mainwindow/mainwindowfixture.h"

#include "cadbridge/state/cadkinds.h"
#include "cadhost/acad/commandline.h"
#include "cadhost/drawing/drawing.h"
#include "common/valedit.h"
#include "mainwindow/cadlibrarycheck.h"
#include "mainwindow/coordinatestab.h"
#include "mainwindow/heighttexts.h"
#include "mainwindow/transhfrm.h"
#include "tests/support/picture.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>

namespace {

struct Placed
{
    QString text;
    double z = 0;
};

} // namespace

class HeightTextsTest : public MainWindowTest, public ::testing::WithParamInterface<int>
{
protected:
    TVelmarFrm& started()
    {
        if (GetParam() == CadKind::Acad)
            return startedBesideAcad();
        startUstn(cadhost::UstnIdentity::connect());
        attachAs(CadKind::Ustn);
        TVelmarFrm& frm = windowWith("Mapa zasadnicza 500.cfg");
        CadLibraryCheck(frm.program(), *frm.options(), frm.configurationFiles()).CheckCadLibraries();
        return frm;
    }
    cadhost::Drawing& drawing() { return acad ? *acad->activeDrawing() : *ustn->activeDrawing(); }

    // Texts at the CAD's (x, 0, 10), all selected.
    void placeAndSelect(const QStringList& texts)
    {
        std::vector<cadhost::Handle> handles;
        for (int i = 0; i < texts.size(); ++i)
            handles.push_back(drawing().add(cadhost::Entity::text(texts[i], {5.0 * i, 0, 10}, 1.0)));
        if (acad) {
            acad->commandLine().evaluateLisp("(ssget \"X\" '((0 . \"TEXT\")))");
        } else {
            for (const cadhost::Handle h : handles)
                ustn->select({ustn->activeModel(), h});
        }
    }
    QList<Placed> texts()
    {
        QList<Placed> found;
        const cadhost::Block& space = drawing().modelSpace();
        for (int i = 0; i < space.count(); ++i)
            if (const cadhost::TextData* t = space.at(i).textData())
                found.append({t->text, t->position.z});
        return found;
    }
    // The options window answered when it shows.
    void run(TVelmarFrm& frm, const std::function<void(TTransHfrm&)>& choose)
    {
        TTransHfrm& window = frm.findChild<HeightTexts*>()->TransHfrm();
        QTimer::singleShot(0, &window, [&] {
            choose(window);
            window.BitBtn1->click();
        });
        frm.findChild<HeightTexts*>()->Translacjazaokrglanierzdnych1Click();
    }
};

TEST_P(HeightTextsTest, HeightDescriptionsShiftedAndRaisedOneUndoTakesThemBack)
{
    TVelmarFrm& frm = started();
    placeAndSelect({"123,45", "123.4", "123", "12.3456", "ulica", "99,5"});
    run(frm, [](TTransHfrm& w) {
        EXPECT_FALSE(w.RadioButtonUpd->isEnabled()) << "no table ticked";
        w.ValEditDH->setValue(0.5);
        w.CheckBoxHRange->setChecked(true);
        w.ValEditHmin->setValue(100);
        w.ValEditHmax->setValue(200);
        w.CheckBox3D->setChecked(true);
    });
    const QList<Placed> after = texts();
    ASSERT_EQ(after.size(), 6);
    EXPECT_EQ(after[0].text, "123,95");
    EXPECT_NEAR(after[0].z, 123.95, 1e-9);
    EXPECT_EQ(after[1].text, "123.9");
    EXPECT_NEAR(after[1].z, 123.9, 1e-9);
    for (int i = 2; i < 6; ++i) {
        EXPECT_EQ(after[i].text, (QStringList{"123,45", "123.4", "123", "12.3456", "ulica", "99,5"})[i]);
        EXPECT_DOUBLE_EQ(after[i].z, 10.0) << "no decimals, four decimals, no number, out of range";
    }
    EXPECT_TRUE(dialogs.problems().isEmpty()) << dialogs.problems().join('\n').toStdString();

    if (acad)
        drawing().undo(1);
    else
        drawing().undoBack();
    const QList<Placed> undone = texts();
    EXPECT_EQ(undone[0].text, "123,45");
    EXPECT_DOUBLE_EQ(undone[0].z, 10.0);
    EXPECT_EQ(undone[1].text, "123.4");
}

TEST_P(HeightTextsTest, HeightsFromTheTickedTableWithFixedDecimals)
{
    TVelmarFrm& frm = started();
    // Survey X is the CAD's y: the first text lies at the point, the second 130 away in height.
    frm.PageControl1->setCurrentWidget(frm.TabSheetWspolrzedne);
    frm.coordinatesTab().DropFiles({sandbox.writeFile("pomiar.txt", "1 0.000 0.000 249.870 RK1\r\n"
                                                                      "2 0.000 5.000 120.000 RK1\r\n")});
    placeAndSelect({"250,00", "250.00", "250.0"});
    run(frm, [](TTransHfrm& w) {
        ASSERT_TRUE(w.RadioButtonUpd->isEnabled());
        w.RadioButtonUpd->setChecked(true);
        w.RadioButtonPrec->setChecked(true);
        w.SpinEditPrec->setValue(1);
    });
    const QList<Placed> after = texts();
    ASSERT_EQ(after.size(), 3);
    EXPECT_EQ(after[0].text, "249,9");
    EXPECT_EQ(after[1].text, "250.00") << "the table's height differs by 100 or more";
    EXPECT_EQ(after[2].text, "250.0") << "no table point within the radius";
    EXPECT_DOUBLE_EQ(after[0].z, 10.0) << "2D: the element stays where it was";
}

INSTANTIATE_TEST_SUITE_P(Cads, HeightTextsTest, ::testing::Values(CadKind::Acad, CadKind::Ustn),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == CadKind::Acad ? std::string("AutoCad") : std::string("MicroStationConnect");
                         });

TEST(TransHfrm, TheControlsFollowTheChoicesAndAnEmptyRangeIsRefused)
{
    ScriptedDialogService dialogs;
    ScopedDialogService scoped(dialogs);
    TTransHfrm window;
    window.show();
    EXPECT_TRUE(window.RadioButtonDH->isChecked());
    EXPECT_TRUE(window.RadioButtonOrg->isChecked());
    EXPECT_FALSE(window.ValEditHmin->isEnabled());
    EXPECT_FALSE(window.SpinEditPrec->isEnabled());
    EXPECT_EQ(window.SpinEditPrec->value(), 2);
    EXPECT_EQ(window.ValEditHmax->text(), "1000,00");
    window.CheckBoxHRange->setChecked(true);
    window.RadioButtonPrec->setChecked(true);
    EXPECT_TRUE(window.LabelHmin->isEnabled());
    EXPECT_TRUE(window.SpinEditPrec->isEnabled());
    window.RadioButtonUpd->setChecked(true);
    EXPECT_FALSE(window.ValEditDH->isEnabled());
    savePicture(window, "height-translation-window");

    window.FormShow();
    window.ValEditHmin->setValue(300);
    window.ValEditHmax->setValue(200);
    dialogs.answerMessage(mrOk);
    window.BitBtn1Click();
    EXPECT_FALSE(window.Accepted()) << "H min above H max";
    ASSERT_NE(dialogs.last<MessageRequest>(), nullptr);
    window.ValEditHmax->setValue(400);
    window.BitBtn1Click();
    EXPECT_TRUE(window.Accepted());
    const HeightTextOptions o = window.Options(0.75);
    EXPECT_EQ(o.mode, HeightTextOptions::Mode::UpdateFromTables);
    EXPECT_EQ(o.fixedDecimals, 2);
    EXPECT_DOUBLE_EQ(o.minHeight, 300);
    EXPECT_DOUBLE_EQ(o.searchRadius, 0.75);
    EXPECT_EQ(dialogs.unusedAnswers(), 0);
}
