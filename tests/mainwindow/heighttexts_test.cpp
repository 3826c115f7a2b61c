// "Translacja, zaokrąglanie, aktualizacja opisów rzędnych" on the texts selected in the embedded
// AutoCAD and MicroStation CONNECT: height descriptions shifted or updated from the ticked table,
// raised to their new height on 3D maps; other texts left alone; one undo takes the run back.

#include "tests/mainwindow/mainwindowfixture.h"

#include "cadbridge/state/placementstate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadhost/acad/commandline.h"
#include "cadhost/drawing/drawing.h"
#include "common/valedit.h"
#include "mainwindow/cadlibrarycheck.h"
#include "mainwindow/coordinatestab.h"
#include "mainwindow/heighttexts.h"
#include "mainwindow/transhfrm.h"
#include "cadhost/dxf/dxffile.h"
#include "tests/support/picture.h"
#include "tests/support/pythonoracle.h"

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

// The CADs and their routes: AutoCAD by automation, CONNECT by its object model, V8 and V7 by
// two BASIC macros and the files between them.
enum class HeightCad { AutoCad, Connect, V8, V7 };

// One run of the table: the options chosen, the texts placed at the CAD's (5i, 0, 10), and each
// text as ezdxf reads it afterwards ("string z").
struct HeightCase
{
    const char* what;
    std::function<void(TTransHfrm&)> choose;
    QStringList texts;
    QStringList expected;
};

} // namespace

class HeightTextsTest : public MainWindowTest, public ::testing::WithParamInterface<HeightCad>
{
protected:
    TVelmarFrm& started()
    {
        switch (GetParam()) {
        case HeightCad::AutoCad: return startedBesideAcad();
        case HeightCad::Connect: startUstn(cadhost::UstnIdentity::connect()); attachAs(CadKind::Ustn); break;
        case HeightCad::V8: startUstn(cadhost::UstnIdentity::v8()); attachAs(CadKind::Ustn); break;
        case HeightCad::V7: startUstn(cadhost::UstnIdentity::v7()); attachAs(CadKind::Ustn7); break;
        }
        TVelmarFrm& frm = windowWith("Mapa zasadnicza 500.cfg");
        CadLibraryCheck(frm.program(), *frm.options(), frm.configurationFiles()).CheckCadLibraries();
        return frm;
    }
    cadhost::Drawing& drawing() { return acad ? *acad->activeDrawing() : *ustn->activeDrawing(); }

    // Texts at the CAD's (5i, 0, 10), all selected; what stood there before is erased.
    void placeAndSelect(const QStringList& texts)
    {
        while (drawing().modelSpace().count() > 0)
            drawing().erase(drawing().modelSpace().at(0).handle);
        std::vector<cadhost::Handle> handles;
        for (int i = 0; i < texts.size(); ++i)
            handles.push_back(drawing().add(cadhost::Entity::text(texts[i], {5.0 * i, 0, 10}, 1.0)));
        if (acad) {
            acad->commandLine().evaluateLisp("(ssget \"X\" '((0 . \"TEXT\")))");
        } else {
            ustn->clearSelection();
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
    // The texts as ezdxf reads them from the drawing saved: "string z".
    QStringList readBack()
    {
        const QString path = sandbox.root() + QStringLiteral("/rzedne.dxf");
        EXPECT_TRUE(cadhost::saveDxf(drawing(), path).ok);
        QString output;
        EXPECT_EQ(runOracle(QStringLiteral("mainwindow/heighttexts_oracle.py"), {path}, &output), 0)
            << output.toStdString();
        QStringList found;
        for (const QString& line : output.split(u'\n', Qt::SkipEmptyParts))
            if (line.startsWith(QLatin1String("text: ")))
                found << line.mid(6);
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
    // One undo of the person takes the whole run back.
    void undoOnce()
    {
        if (acad)
            drawing().undo(1);
        else
            drawing().undoBack();
    }
};

// The edge cases of the height texts on every route, read back with ezdxf: the text's decimals
// (one to three) or fixed ones, its decimal comma kept, the range, the table point within the
// radius and less than 100 away in height, and on 3D maps the text raised to its new height.
TEST_P(HeightTextsTest, TheEdgeCasesOnEveryRouteReadBackWithEzdxf)
{
    if (pythonWithEzdxf().isEmpty())
        GTEST_SKIP() << "python3 with ezdxf is missing (scripts/deps.sh installs python3-ezdxf)";
    TVelmarFrm& frm = started();
    // Survey X is the CAD's y, Y its x: the first text stands on a point of 249,87, the second
    // on one of 120,00, the third has none within the radius.
    frm.PageControl1->setCurrentWidget(frm.TabSheetWspolrzedne);
    frm.coordinatesTab().DropFiles({sandbox.writeFile("pomiar.txt", "1 0.000 0.000 249.870 RK1\r\n"
                                                                      "2 0.000 5.000 120.000 RK1\r\n")});
    const auto translate = [](double by, bool in3D, int decimals = 0) {
        return [=](TTransHfrm& w) {
            w.RadioButtonDH->setChecked(true);
            w.ValEditDH->setValue(by);
            w.CheckBox3D->setChecked(in3D);
            w.CheckBoxHRange->setChecked(false);
            (decimals ? w.RadioButtonPrec : w.RadioButtonOrg)->setChecked(true);
            if (decimals)
                w.SpinEditPrec->setValue(decimals);
        };
    };
    const HeightCase cases[] = {
        {"shifted by 0,5 and raised; no decimals, four decimals and words left alone", translate(0.5, true),
         {"123,45", "123.4", "7.125", "123", "12.3456", "ulica"},
         {"123,95 123.9500", "123.9 123.9000", "7.625 7.6250", "123 10.0000", "12.3456 10.0000",
          "ulica 10.0000"}},
        {"fixed decimals", translate(0.5, false, 2), {"123.4", "1,5"}, {"123.90 10.0000", "2,00 10.0000"}},
        {"only within the range",
         [&](TTransHfrm& w) {
             translate(1, false)(w);
             w.CheckBoxHRange->setChecked(true);
             w.ValEditHmin->setValue(100);
             w.ValEditHmax->setValue(200);
         },
         {"99,5", "150.25", "200.001"}, {"99,5 10.0000", "151.25 10.0000", "200.001 10.0000"}},
        {"from the table: near and less than 100 away, one decimal, raised to the point's height",
         [&](TTransHfrm& w) {
             translate(0, true, 1)(w);
             w.RadioButtonUpd->setChecked(true);
         },
         {"250,00", "250.00", "250.0"}, {"249,9 249.8700", "250.00 10.0000", "250.0 10.0000"}},
    };
    for (const HeightCase& c : cases) {
        SCOPED_TRACE(c.what);
        placeAndSelect(c.texts);
        run(frm, c.choose);
        EXPECT_EQ(readBack(), c.expected);
        undoOnce();
        QStringList placed;
        for (const QString& t : c.texts)
            placed << t + QStringLiteral(" 10.0000");
        EXPECT_EQ(readBack(), placed) << "one undo takes the run back";
    }
    // The read, update and answer files of the BASIC route are gone.
    for (const QString& file : temporaryFiles())
        EXPECT_FALSE(file.endsWith("_rz.txt") || file.endsWith("_ak.txt") || file.endsWith("_wy.txt"))
            << file.toStdString();
    EXPECT_TRUE(dialogs.problems().isEmpty()) << dialogs.problems().join('\n').toStdString();
}

TEST_P(HeightTextsTest, WithoutATickedTableOnlyTheTranslation)
{
    TVelmarFrm& frm = started();
    placeAndSelect({"123,45"});
    run(frm, [](TTransHfrm& w) {
        EXPECT_FALSE(w.RadioButtonUpd->isEnabled()) << "no table ticked";
        EXPECT_TRUE(w.RadioButtonDH->isChecked());
        w.ValEditDH->setValue(-0.45);
    });
    const QList<Placed> after = texts();
    ASSERT_EQ(after.size(), 1);
    EXPECT_EQ(after[0].text, "123,00");
    EXPECT_DOUBLE_EQ(after[0].z, 10.0);
}

// CONNECT: an error of the object model in the middle of the run (the second text went while the
// first was rewritten) ends the loop; the texts changed so far are reported as processed and
// stay one step to undo.
using HeightTextsConnectTest = HeightTextsTest;

TEST_P(HeightTextsConnectTest, AnErrorInTheMiddleOfTheRunEndsItWithWhatWasDone)
{
    TVelmarFrm& frm = started();
    placeAndSelect({"100.5", "200.5", "300.5"});
    const cadhost::Handle second = drawing().modelSpace().at(1).handle;
    bool erased = false;
    QObject::connect(&drawing(), &cadhost::Drawing::entityChanged, &drawing(), [&] {
        if (!erased) {
            erased = true;
            drawing().erase(second);
        }
    });
    run(frm, [](TTransHfrm& w) {
        w.RadioButtonDH->setChecked(true);
        w.ValEditDH->setValue(1);
    });
    EXPECT_EQ(ustn->promptText(), "Przetworzono 1 tekstów.");
    QStringList after;
    for (const Placed& t : texts())
        after << t.text;
    EXPECT_EQ(after, (QStringList{"101.5", "300.5"}));
    EXPECT_TRUE(vkUndoMarks.empty()) << "the undo mark is closed";
}

INSTANTIATE_TEST_SUITE_P(Connect, HeightTextsConnectTest, ::testing::Values(HeightCad::Connect));

INSTANTIATE_TEST_SUITE_P(Cads, HeightTextsTest,
                         ::testing::Values(HeightCad::AutoCad, HeightCad::Connect, HeightCad::V8, HeightCad::V7),
                         [](const ::testing::TestParamInfo<HeightCad>& info) {
                             switch (info.param) {
                             case HeightCad::AutoCad: return std::string("AutoCad");
                             case HeightCad::Connect: return std::string("MicroStationConnect");
                             case HeightCad::V8: return std::string("MicroStationV8");
                             case HeightCad::V7: return std::string("MicroStationV7");
                             }
                             return std::string();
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
