// "Wcięcie liniowe" and "Domiary prostokątne" beside the embedded AutoCAD: the person clicks the
// base points, answers the queries, and each new point gets its number as a work text.

#include "tests/mainwindow/mainwindowfixture.h"

#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadhost/drawing/drawing.h"
#include "common/inputfieldsfrm.h"
#include "mainwindow/surveycalculations.h"
#include "tests/support/picture.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>

#include <ostream>

namespace {

struct MarkedNumber
{
    QString text;
    QString layer;
    double x = 0, y = 0, height = 0;
    int horizontal = -1, vertical = -1;
};

} // namespace

class SurveyCalculationsTest : public BatchCommandTest
{
protected:
    QList<MarkedNumber> numbers()
    {
        QList<MarkedNumber> found;
        const cadhost::Block& space = (acad ? acad->activeDrawing() : ustn->activeDrawing())->modelSpace();
        for (int i = 0; i < space.count(); ++i)
            if (const cadhost::TextData* t = space.at(i).textData())
                found.append({t->text, space.at(i).layer, t->position.x, t->position.y, t->height, t->horizontal,
                              t->vertical});
        return found;
    }
    SurveyCalculations& calculations(TVelmarFrm& frm) { return *frm.findChild<SurveyCalculations*>(); }
};

TEST_F(SurveyCalculationsTest, ALinearIntersectionMarksItsPointRightOfTheBase)
{
    TVelmarFrm& frm = startedBesideAcad();
    QAction* item = frm.findChild<QAction*>("Wcicieliniowe1");
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isEnabled());
    // L = (0, 0), R = (0, 10) in survey X, Y: the CAD's x is the easting.
    user.point({0, 0, 0}).point({10, 0, 0});
    dialogs.answerInputs({"3", "4", "1"});   // 3 + 4 < 10: refused, asked again
    dialogs.answerMessage(mrOk);
    dialogs.answerInputs({"6", "8", ""});    // no number: refused, asked again
    dialogs.answerMessage(mrOk);
    dialogs.answerInputs({"6", "8", "12"});
    item->trigger();
    EXPECT_EQ(user.pending(), 0);
    EXPECT_EQ(dialogs.unusedAnswers(), 0);
    EXPECT_TRUE(dialogs.problems().isEmpty()) << dialogs.problems().join('\n').toStdString();
    QStringList messages;
    for (const auto& asked : dialogs.asked())
        if (const auto* m = std::get_if<MessageRequest>(&asked))
            messages << m->text;
    EXPECT_EQ(messages, QStringList({"Błędne dane. Sprawdź odległości.", "Wpisz numer punktu."}));
    const InputQueryFieldsRequest* query = dialogs.last<InputQueryFieldsRequest>();
    ASSERT_NE(query, nullptr);
    EXPECT_EQ(query->caption, "Wcięcie liniowe");
    EXPECT_EQ(query->prompts, QStringList({"Odległość lewa:", "Odległość prawa", "Numer punktu"}));
    EXPECT_EQ(query->values, QStringList({"6", "8", ""})) << "asked again with what was typed";

    const QList<MarkedNumber> marked = numbers();
    ASSERT_EQ(marked.size(), 1);
    // P = (-4.8, 3.6): south of the line, at the CAD's (3.6, -4.8).
    EXPECT_EQ(marked[0].text, "12");
    EXPECT_NEAR(marked[0].x, 3.6, 1e-9);
    EXPECT_NEAR(marked[0].y, -4.8, 1e-9);
    EXPECT_EQ(marked[0].layer, "_numery_pkt");
    EXPECT_NEAR(marked[0].height, 1.0, 1e-9) << "Wysokość tekstu (mm)";
    EXPECT_EQ(marked[0].horizontal, 0) << "left";
    EXPECT_EQ(marked[0].vertical, 0) << "on the baseline";
    EXPECT_EQ(calculations(frm).LastPointNumber(), "12");
    dialogs.answerMessage(mrNo);
    EXPECT_TRUE(frm.FormClose());
}

TEST_F(SurveyCalculationsTest, RectangularOffsetsScaleTheMeasuresByTheMeasuredLength)
{
    TVelmarFrm& frm = startedBesideAcad();
    QAction* item = frm.findChild<QAction*>("Domiaryprostoktne1");
    ASSERT_NE(item, nullptr);

    // Cancel at the measured length: nothing drawn.
    user.point({0, 0, 0}).point({100, 0, 0});
    dialogs.cancelInput();
    item->trigger();
    EXPECT_TRUE(numbers().isEmpty());

    // A = (0, 0), B = (0, 100) drawn, measured 50: 25 along and 2 to the right is (-2, 50).
    user.point({0, 0, 0}).point({100, 0, 0});
    dialogs.answerInput("50");
    dialogs.answerInputs({"25", "2", "P7"});
    dialogs.answerInputs({"40", "-1,5", "P8"});
    dialogs.cancelInputs();
    item->trigger();
    EXPECT_EQ(user.pending(), 0);
    EXPECT_EQ(dialogs.unusedAnswers(), 0);
    EXPECT_TRUE(dialogs.problems().isEmpty()) << dialogs.problems().join('\n').toStdString();
    const InputQueryRequest* length = dialogs.last<InputQueryRequest>();
    ASSERT_NE(length, nullptr);
    EXPECT_EQ(length->prompt, "Długość pomierzona:");
    EXPECT_EQ(length->value, "100.000");
    const InputQueryFieldsRequest* last = dialogs.last<InputQueryFieldsRequest>();
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->values, QStringList({"40", "-1,5", "P9"})) << "the measures kept, the next number proposed";

    const QList<MarkedNumber> marked = numbers();
    ASSERT_EQ(marked.size(), 2);
    EXPECT_EQ(marked[0].text, "P7");
    EXPECT_NEAR(marked[0].x, 50, 1e-9);
    EXPECT_NEAR(marked[0].y, -2, 1e-9);
    EXPECT_EQ(marked[1].text, "P8");
    EXPECT_NEAR(marked[1].x, 80, 1e-9);
    EXPECT_NEAR(marked[1].y, 1.5, 1e-9) << "a negative offset lies to the left";

    // The intersection goes on from the number marked last.
    user.point({0, 0, 0}).point({10, 0, 0});
    dialogs.cancelInputs();
    frm.findChild<QAction*>("Wcicieliniowe1")->trigger();
    EXPECT_EQ(dialogs.last<InputQueryFieldsRequest>()->values.back(), "P9");
    dialogs.answerMessage(mrNo);
    EXPECT_TRUE(frm.FormClose());
}

namespace {

// The routes that type a number into the CAD.
struct TypedRoute
{
    const char* name;
    QStringList refused; // numbers the route cannot carry
    QString reasonPart;  // of the reason told for the first of them
    QString carried;     // a number with what the route carries as it stands
};

void PrintTo(const TypedRoute& route, std::ostream* out) { *out << route.name; }

const QStringList kIntersectionMenu = {"Narzędzia", "Obliczenia", "Wcięcie liniowe"};

const TypedRoute kTypedRoutes[] = {
    {"AutoCadWithoutAutomation", {"(12", "P\"1", "!P1", "'P1", "^P1"}, "LISP", "P;1"},
    {"MicroStationV8WithoutAutomation", {"P\"1", "P;1"}, "cudzysłów", "\"P1\""},
    {"MicroStationV7", {"P\"1", "P;1"}, "cudzysłów", "(P1)!'^"},
};

} // namespace

class TypedNumbersTest : public SurveyCalculationsTest, public ::testing::WithParamInterface<TypedRoute>
{
protected:
    TVelmarFrm& started()
    {
        const QString name = QString::fromLatin1(GetParam().name);
        if (name.startsWith("AutoCad"))
            return startedBesideAcadWithoutAutomation();
        cadhost::UstnIdentity v8 = cadhost::UstnIdentity::v8();
        v8.automation = false;
        TVelmarFrm& frm = name.endsWith("V7") ? besideMicroStation(cadhost::UstnIdentity::v7(), CadKind::Ustn7)
                                              : besideMicroStation(v8, CadKind::Ustn);
        if (!name.endsWith("V7"))
            dialogs.answerMessage(mrOk); // the program does less without automation
        frm.show();
        QCoreApplication::processEvents();
        return frm;
    }
};

// A number the CAD's route cannot carry: the person is told which and why, nothing reaches the
// CAD (its prompt stays clean, no text tool waits), and the next number proposed is the one
// after the number marked last.
TEST_P(TypedNumbersTest, ANumberTheRouteCannotCarryIsNotDrawnAndTheNumberStays)
{
    const TypedRoute& route = GetParam();
    TVelmarFrm& frm = started();
    ASSERT_FALSE(vkUseOle);
    const auto intersect = [&](const QString& number, bool refused) {
        user.point({0, 0, 0}).point({10, 0, 0});
        dialogs.answerInputs({"6", "8", number});
        if (refused)
            dialogs.answerMessage(mrOk);
        chooseMenuItem(frm, kIntersectionMenu);
        EXPECT_EQ(user.pending(), 0);
    };
    intersect("12", false);
    ASSERT_EQ(numbers().size(), 1);
    const QStringList shownBefore = shownMessages();

    for (const QString& number : route.refused) {
        SCOPED_TRACE(number.toStdString());
        intersect(number, true);
        ASSERT_EQ(shownMessages().size(), shownBefore.size() + 1 + route.refused.indexOf(number));
        const QString told = shownMessages().last();
        EXPECT_TRUE(told.startsWith("Numer punktu „" + number + "” nie został narysowany: ")) << told.toStdString();
        if (number == route.refused.front()) {
            EXPECT_TRUE(told.contains(route.reasonPart)) << told.toStdString();
            pictureOfLastMessage(QStringLiteral("WciecieLiniowe_NumerNienarysowany_") + QLatin1String(route.name));
        }
        EXPECT_EQ(numbers().size(), 1) << "nothing drawn";
        EXPECT_EQ(calculations(frm).LastPointNumber(), "12");
        if (acad)
            EXPECT_FALSE(acad->commandLine().isActive()) << "the prompt is clean";
        else
            EXPECT_TRUE(ustn->activeTool().isDefault()) << ustn->statusText().toStdString();
    }
    // The next proposal goes on from the number marked last.
    user.point({0, 0, 0}).point({10, 0, 0});
    dialogs.cancelInputs();
    chooseMenuItem(frm, kIntersectionMenu);
    EXPECT_EQ(dialogs.last<InputQueryFieldsRequest>()->values.back(), "13");

    intersect(route.carried, false);
    const QList<MarkedNumber> marked = numbers();
    ASSERT_EQ(marked.size(), 2) << (acad ? "" : ustn->statusText().toStdString());
    EXPECT_EQ(marked[1].text, route.carried);
    EXPECT_NEAR(marked[1].x, 3.6, 1e-6);
    EXPECT_NEAR(marked[1].y, -4.8, 1e-6);
    EXPECT_EQ(calculations(frm).LastPointNumber(), route.carried);
    EXPECT_EQ(dialogs.unusedAnswers(), 0);
    EXPECT_TRUE(dialogs.problems().isEmpty()) << dialogs.problems().join('\n').toStdString();
    if (acad)
        dialogs.answerMessage(mrNo);
    EXPECT_TRUE(frm.FormClose());
}

INSTANTIATE_TEST_SUITE_P(Routes, TypedNumbersTest, ::testing::ValuesIn(kTypedRoutes),
                         [](const ::testing::TestParamInfo<TypedRoute>& info) { return std::string(info.param.name); });

// Without automation the LISP files the bridge loads (the clicks, the answers) come from a folder
// the CAD trusts for that load: the person is not asked to load them, and the trusted paths are
// the person's own again afterwards.
TEST_F(SurveyCalculationsTest, WithoutAutomationTheCadAsksNothingAboutTheFilesItLoads)
{
    TVelmarFrm& frm = startedBesideAcadWithoutAutomation();
    ASSERT_FALSE(vkUseOle);
    const QString own = QStringLiteral("C:\\moje lispy\\;D:\\narzędzia\\...");
    acad->activeDrawing()->setVariable("TRUSTEDPATHS", own);
    ASSERT_EQ(std::get<qint64>(*acad->activeDrawing()->variable("SECURELOAD")), 1) << "the CAD's default";

    user.point({0, 0, 0}).point({10, 0, 0});
    dialogs.answerInputs({"6", "8", "12"});
    chooseMenuItem(frm, kIntersectionMenu);

    EXPECT_EQ(user.pending(), 0);
    for (const QString& prompt : user.prompts())
        EXPECT_FALSE(prompt.contains("zaufanymi lokalizacjami")) << prompt.toStdString();
    ASSERT_EQ(numbers().size(), 1);
    EXPECT_EQ(numbers()[0].text, "12");
    EXPECT_NEAR(numbers()[0].x, 3.6, 1e-6);
    EXPECT_EQ(std::get<QString>(*acad->activeDrawing()->variable("TRUSTEDPATHS")), own);
    dialogs.answerMessage(mrNo);
    EXPECT_TRUE(frm.FormClose());
}

TEST(InputFieldsFrm, OnePromptAboveEachEdit)
{
    TInputFieldsFrm form("Domiary prostokątne", {"Miara bieżąca:", "Domiar:", "Numer punktu:"}, {"25,40", "-1,5", "P12"});
    form.show();
    ASSERT_EQ(form.Edits.size(), 3);
    EXPECT_EQ(form.Labels[2]->text(), "Numer punktu:");
    form.Edits[1]->setText("2");
    EXPECT_EQ(form.values(), QStringList({"25,40", "2", "P12"}));
    savePicture(form, "input-query-fields");
}
