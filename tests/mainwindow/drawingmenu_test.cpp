// The menus "Kreśl" and "Edycja" chosen with the mouse beside the embedded AutoCAD and
// MicroStation (CONNECT and V8): what the person then places or edits in the CAD is what the
// drawing holds, and the measures of the selected lines stand centred on them.

#include "tests/mainwindow/mainwindowfixture.h"

#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/placementstate.h"
#include "cadhost/acad/commandline.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/dxf/dxffile.h"
#include "tests/support/pythonoracle.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <functional>
#include <numbers>
#include <set>
#include <utility>

using cadhost::EntityKind;
using cadhost::Point3;

namespace {

enum class MenuCad { AutoCad, Connect, V8 };

std::string menuCadName(const ::testing::TestParamInfo<MenuCad>& info)
{
    switch (info.param) {
    case MenuCad::AutoCad: return "AutoCad";
    case MenuCad::Connect: return "MicroStationConnect";
    case MenuCad::V8: return "MicroStationV8";
    }
    return {};
}

class DrawingMenuTest : public BatchCommandTest, public ::testing::WithParamInterface<MenuCad>
{
protected:
    TVelmarFrm& started()
    {
        if (acadFamily())
            return startedBesideAcad();
        TVelmarFrm& frm = besideMicroStation(
            GetParam() == MenuCad::Connect ? cadhost::UstnIdentity::connect() : cadhost::UstnIdentity::v8(),
            CadKind::Ustn);
        frm.show();
        QCoreApplication::processEvents();
        return frm;
    }
    bool acadFamily() const { return GetParam() == MenuCad::AutoCad; }
    cadhost::Drawing& drawing() { return acad ? *acad->activeDrawing() : *ustn->activeDrawing(); }
    int count() { return drawing().modelSpace().count(); }
    // An element the person drew before, selected.
    cadhost::Handle selectedLine(Point3 from, Point3 to)
    {
        const cadhost::Handle line =
            drawing().add(cadhost::Entity::polyline(EntityKind::LwPolyline, {from, to}));
        if (acad) {
            acad->commandLine().evaluateLisp("(ssget \"X\")");
        } else {
            ustn->clearSelection();
            ustn->select({ustn->activeModel(), line});
        }
        return line;
    }
    // The model space as ezdxf reads it from the drawing saved.
    QJsonArray readBack()
    {
        const QString path = sandbox.root() + QStringLiteral("/menu.dxf");
        EXPECT_TRUE(cadhost::saveDxf(drawing(), path).ok);
        QString output;
        EXPECT_EQ(runOracle(QStringLiteral("model/ezdxf_readback.py"), {path}, &output), 0) << output.toStdString();
        return QJsonDocument::fromJson(output.toUtf8()).object()["entities"].toArray();
    }
    void close(TVelmarFrm& frm)
    {
        dialogs.answerMessage(mrNo);
        EXPECT_TRUE(frm.FormClose());
    }
};

// The vertices of an element the person placed, as the CAD keeps them.
std::vector<Point3> verticesOf(const cadhost::Entity& e)
{
    std::vector<Point3> points;
    if (const auto* p = std::get_if<cadhost::PolylineData>(&e.geometry))
        for (const cadhost::PolylineVertex& v : p->vertices)
            points.push_back(v.point);
    return points;
}

// The distinct corners of a placed rectangle, rounded, in order of x then y.
using Corners = std::set<std::pair<double, double>>;
Corners cornersOf(const cadhost::Entity& e)
{
    Corners corners;
    for (const Point3& p : verticesOf(e))
        corners.emplace(std::round(p.x * 1e6) / 1e6 + 0.0, std::round(p.y * 1e6) / 1e6 + 0.0);
    return corners;
}

} // namespace

// The nine placement items start the CAD's own tools: the element the person then places is in
// the drawing, with the points given.
TEST_P(DrawingMenuTest, ThePlacementItemsPlaceWhatThePersonGives)
{
    TVelmarFrm& frm = started();
    const bool a = acadFamily();
    using User = cadhost::ScriptedUser;
    const struct
    {
        const char* caption;
        std::function<void(User&)> give;
        std::function<void(const cadhost::Entity&)> check;
    } items[] = {
        {"Linia", [](User& u) { u.point({0, 0, 0}).point({10, 0, 0}).point({10, 5, 0}).enter(); },
         [](const cadhost::Entity& e) {
             EXPECT_EQ(verticesOf(e), (std::vector<Point3>{{0, 0, 0}, {10, 0, 0}, {10, 5, 0}}));
         }},
        {"Krzywa", [](User& u) { u.point({0, 0, 0}).point({5, 3, 0}).point({10, 0, 0}).enter(); },
         [a](const cadhost::Entity& e) { EXPECT_EQ(e.kind(), a ? EntityKind::Spline : EntityKind::Spline); }},
        {"Prostokąt", [](User& u) { u.point({0, 0, 0}).point({4, 3, 0}); },
         [](const cadhost::Entity& e) { EXPECT_EQ(cornersOf(e), (Corners{{0, 0}, {0, 3}, {4, 0}, {4, 3}})); }},
        {"Prostokąt (wzgl. krawędzi)", [](User& u) { u.point({0, 0, 0}).point({10, 0, 0}).point({4, 3, 0}); },
         [](const cadhost::Entity& e) { EXPECT_EQ(cornersOf(e), (Corners{{0, 0}, {0, 3}, {10, 0}, {10, 3}})); }},
        {"Prostokąt (wzgl.przekątnej)", [](User& u) { u.point({0, 0, 0}).point({10, 0, 0}).point({4, 3, 0}); },
         [](const cadhost::Entity& e) { EXPECT_GE(verticesOf(e).size(), 4u); }},
        // MicroStation closes the shape at its first point, AutoCAD's polyline ends with Enter.
        {"Wielokąt",
         [a](User& u) {
             u.point({0, 0, 0}).point({6, 0, 0}).point({3, 4, 0}).point({0, 0, 0});
             if (a)
                 u.enter();
         },
         [](const cadhost::Entity& e) { EXPECT_GE(verticesOf(e).size(), 3u); }},
        {"Okrąg", [](User& u) { u.point({5, 5, 0}).point({7, 5, 0}); },
         [](const cadhost::Entity& e) {
             ASSERT_EQ(e.kind(), EntityKind::Circle);
             EXPECT_NEAR(e.data<cadhost::CircleData>().radius, 2.0, 1e-9);
         }},
        {"Elipsa", [](User& u) { u.point({0, 0, 0}).point({4, 0, 0}).point({0, 1, 0}); },
         [](const cadhost::Entity& e) { EXPECT_EQ(e.kind(), EntityKind::Ellipse); }},
        {"Łuk", [](User& u) { u.point({0, 0, 0}).point({2, 2, 0}).point({4, 0, 0}); },
         [](const cadhost::Entity& e) { EXPECT_EQ(e.kind(), EntityKind::Arc); }},
    };
    for (const auto& item : items) {
        SCOPED_TRACE(item.caption);
        const int before = count();
        item.give(user);
        chooseMenuItem(frm, {"Kreśl", QString::fromUtf8(item.caption)});
        QCoreApplication::processEvents();
        EXPECT_EQ(user.pending(), 0);
        ASSERT_EQ(count(), before + 1);
        item.check(*drawing().newest());
    }
    close(frm);
}

// "Tekst", "Tekst z obrotem" and "Symbol z obrotem": the text the person types, and the symbol
// named in the question, where the person places them, turned as the person turns them.
TEST_P(DrawingMenuTest, TextsAndSymbolsArePlacedAsThePersonGivesThem)
{
    TVelmarFrm& frm = started();
    // AutoCAD's TEXT asks for the height and the angle before the text, and for another text
    // after it; MicroStation takes the text and places it until a reset.
    if (acadFamily())
        user.point({5, 5, 0}).enter().enter().type("Dom").enter();
    else
        user.point({5, 5, 0}).type("Dom").escape();
    chooseMenuItem(frm, {"Kreśl", "Tekst"});
    EXPECT_EQ(user.pending(), 0);
    const cadhost::Entity* text = drawing().newest();
    ASSERT_TRUE(text && text->textData());
    EXPECT_EQ(text->textData()->text, "Dom");
    EXPECT_NEAR(std::remainder(text->textData()->rotation, 2 * std::numbers::pi), 0.0, 1e-9);

    if (acadFamily())
        user.point({20, 5, 0}).enter().point({20, 25, 0}).type("Rzeka").enter();
    else
        user.point({20, 5, 0}).type("Rzeka").point({20, 25, 0}).escape();
    chooseMenuItem(frm, {"Kreśl", "Tekst z obrotem"});
    EXPECT_EQ(user.pending(), 0);
    text = drawing().newest();
    ASSERT_TRUE(text && text->textData());
    EXPECT_EQ(text->textData()->text, "Rzeka");
    EXPECT_NEAR(text->textData()->rotation, std::numbers::pi / 2, 1e-9) << "turned towards the second point";

    // The symbols repeat until the person stops.
    dialogs.answerInput("PKT_GR");
    user.point({40, 5, 0}).point({40, 25, 0}).escape();
    chooseMenuItem(frm, {"Kreśl", "Symbol z obrotem"});
    EXPECT_EQ(user.pending(), 0);
    const cadhost::Entity* symbol = drawing().newest();
    ASSERT_TRUE(symbol && symbol->kind() == EntityKind::Insert);
    EXPECT_EQ(symbol->data<cadhost::InsertData>().block, "PKT_GR");
    EXPECT_EQ(symbol->data<cadhost::InsertData>().position, (Point3{40, 5, 0}));
    EXPECT_NEAR(symbol->data<cadhost::InsertData>().rotation, std::numbers::pi / 2, 1e-9);
    close(frm);
}

// The plain commands of "Edycja" start the CAD's own copy, move, parallel move, rotation and
// scaling; the line the person works on ends where the person puts it.
TEST_P(DrawingMenuTest, ThePlainEditingCommandsEditWhatThePersonPicks)
{
    TVelmarFrm& frm = started();
    const bool a = acadFamily();
    if (!a)
        ustn->keyin("as=2"); // MicroStation scales by the active scale
    using User = cadhost::ScriptedUser;
    using Points = std::vector<Point3>;
    const struct
    {
        const char* caption;
        std::function<void(User&, cadhost::Handle)> give;
        bool added;      // the result is a new element beside the line
        Points expected; // the result's vertices
    } commands[] = {
        {"Kopiuj",
         [a](User& u, cadhost::Handle l) {
             if (a)
                 u.pick(l, {5, 0, 0}).enter().point({0, 0, 0}).point({0, 5, 0}).enter();
             else
                 u.point({5, 0, 0}).point({5, 5, 0}).escape();
         },
         true, {{0, 5, 0}, {10, 5, 0}}},
        {"Przesuń",
         [a](User& u, cadhost::Handle l) {
             if (a)
                 u.pick(l, {5, 0, 0}).enter().point({0, 0, 0}).point({3, 4, 0});
             else
                 u.point({5, 0, 0}).point({8, 4, 0}).escape();
         },
         false, {{3, 4, 0}, {13, 4, 0}}},
        // AutoCAD offsets a copy, MicroStation moves the line itself.
        {"Przesuń równolegle",
         [a](User& u, cadhost::Handle l) {
             if (a)
                 u.type("2").pick(l, {5, 0, 0}).point({5, 3, 0}).enter();
             else
                 u.point({5, 0, 0}).point({5, 2, 0}).escape();
         },
         a, {{0, 2, 0}, {10, 2, 0}}},
        {"Obróć",
         [a](User& u, cadhost::Handle l) {
             if (a)
                 u.pick(l, {5, 0, 0}).enter().point({0, 0, 0}).type("90");
             else
                 u.point({5, 0, 0}).point({0, 0, 0}).point({0, 10, 0});
         },
         false, {{0, 0, 0}, {0, 10, 0}}},
        {"Skaluj",
         [a](User& u, cadhost::Handle l) {
             if (a)
                 u.pick(l, {5, 0, 0}).enter().point({0, 0, 0}).type("2");
             else
                 u.point({5, 0, 0}).point({0, 0, 0}).escape();
         },
         false, {{0, 0, 0}, {20, 0, 0}}},
    };
    for (const auto& c : commands) {
        SCOPED_TRACE(c.caption);
        while (count() > 0)
            drawing().erase(drawing().modelSpace().at(0).handle);
        const cadhost::Handle line =
            drawing().add(cadhost::Entity::polyline(EntityKind::LwPolyline, {{0, 0, 0}, {10, 0, 0}}));
        c.give(user, line);
        chooseMenuItem(frm, {"Edycja", QString::fromUtf8(c.caption)});
        QCoreApplication::processEvents();
        EXPECT_EQ(user.pending(), 0);
        ASSERT_EQ(count(), c.added ? 2 : 1);
        const cadhost::Entity& result = c.added ? *drawing().newest() : *drawing().entity(line);
        const Points got = verticesOf(result);
        ASSERT_EQ(got.size(), c.expected.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x, c.expected[i].x, 1e-9) << i;
            EXPECT_NEAR(got[i].y, c.expected[i].y, 1e-9) << i;
        }
    }
    close(frm);
}

// "Czołówki na zaznaczonych liniach": each segment's length between "-", centred on the
// segment, its bottom 0.2 of the text width from it, along it.
TEST_P(DrawingMenuTest, TheMeasuresOfSelectedLinesStandCentredOnThem)
{
    if (pythonWithEzdxf().isEmpty())
        GTEST_SKIP() << "python3 with ezdxf is missing (scripts/deps.sh installs python3-ezdxf)";
    TVelmarFrm& frm = started();
    const cadhost::Handle line = selectedLine({0, 0, 0}, {12.34, 0, 0});
    if (acad)
        user.pick(line, {5, 0, 0}).enter(); // AutoCAD asks for the objects
    chooseMenuItem(frm, {"Kreśl", "Czołówki na zaznaczonych liniach"});
    EXPECT_EQ(user.pending(), 0);
    QJsonArray texts;
    for (const QJsonValue& v : readBack())
        if (v.toObject()["type"].toString() == "TEXT")
            texts.append(v);
    ASSERT_EQ(texts.size(), 1);
    const QJsonObject text = texts[0].toObject();
    EXPECT_EQ(text["text"].toString(), "-12,34-");
    EXPECT_EQ(text["halign"].toInt(), 1) << "centre";
    EXPECT_EQ(text["valign"].toInt(), 1) << "bottom";
    const QJsonArray at = text["align"].toArray();
    ASSERT_EQ(at.size(), 3);
    EXPECT_NEAR(at[0].toDouble(), 6.17, 1e-6) << "the segment's middle";
    EXPECT_GT(at[1].toDouble(), 0.0) << "above the segment";
    EXPECT_LT(at[1].toDouble(), 1.0);
    EXPECT_NEAR(std::fmod(text["rotation"].toDouble(), 360.0), 0.0, 1e-9);
    close(frm);
}

// The width dialog is the standard input box: Cancel answers its "1", the texts' width becomes
// their height. MicroStation's command.
using MicroStationMenuTest = DrawingMenuTest;

TEST_P(MicroStationMenuTest, CancelInTheWidthDialogAppliesTheFactorOne)
{
    TVelmarFrm& frm = started();
    cadhost::Entity narrow = cadhost::Entity::text("Polna", {2, 3, 0}, 1.0);
    narrow.data<cadhost::TextData>().widthFactor = 0.5;
    const cadhost::Handle text = drawing().add(std::move(narrow));
    ustn->clearSelection();
    ustn->select({ustn->activeModel(), text});
    dialogs.cancelInput();
    chooseMenuItem(frm, {"Narzędzia", "Przetwarzanie mapy", "Ustawienie szer. czcionek wzgl. wysokości"});
    const auto* asked = dialogs.last<InputQueryRequest>();
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->caption, "Ustawienie szerokości czcionek");
    EXPECT_NEAR(drawing().entity(text)->textData()->widthFactor, 1.0, 1e-9);
    close(frm);
}

// "Symbol" in the AutoCAD family, with and without automation: a name the drawing has no block
// of and the block folder no file of is refused before the insert starts, so nothing of it runs
// as the CAD's commands; a block of the drawing or of the folder is placed.
class SymbolMenuTest : public BatchCommandTest, public ::testing::WithParamInterface<bool>
{
protected:
    bool automation() const { return GetParam(); }
    TVelmarFrm& started() { return automation() ? startedBesideAcad() : startedBesideAcadWithoutAutomation(); }
    int count() { return acad->activeDrawing()->modelSpace().count(); }
};

TEST_P(SymbolMenuTest, ASymbolWithNoBlockIsRefusedBeforeTheInsert)
{
    TVelmarFrm& frm = started();
    // A block the drawing has, not in the block folder.
    cadhost::Drawing& d = *acad->activeDrawing();
    d.addBlock("ZNAK");
    d.add(cadhost::Entity::circle({0, 0, 0}, 1.0), "ZNAK");
    const QStringList shownBefore = shownMessages();
    const int promptsBefore = int(user.prompts().size());

    dialogs.answerInput("PKT_GRX");
    dialogs.answerMessage(mrOk);
    chooseMenuItem(frm, {"Kreśl", "Symbol"});

    ASSERT_EQ(shownMessages().size(), shownBefore.size() + 1);
    EXPECT_TRUE(shownMessages().last().startsWith("Symbol „PKT_GRX” nie został wstawiony: rysunek nie ma bloku „PKT_GRX”"))
        << shownMessages().last().toStdString();
    EXPECT_EQ(count(), 0);
    EXPECT_FALSE(acad->commandLine().isActive()) << acad->commandLine().activeCommand().toStdString();
    EXPECT_EQ(user.prompts().size(), promptsBefore) << "the CAD asked nothing: " << user.prompts().join('|').toStdString();
    EXPECT_TRUE(user.errors().isEmpty()) << user.errors().join('\n').toStdString();
    pictureOfLastMessage(QStringLiteral("Symbol_BrakBloku_") +
                         (automation() ? QLatin1String("WithAutomation") : QLatin1String("WithoutAutomation")));

    // The folder's block and the drawing's own block are placed where the person clicks.
    for (const char* name : {"PKT_GR", "ZNAK"}) {
        SCOPED_TRACE(name);
        dialogs.answerInput(name);
        user.point({40, 5, 0});
        if (automation())
            user.escape(); // the insert repeats until the person stops
        chooseMenuItem(frm, {"Kreśl", "Symbol"});
        EXPECT_EQ(user.pending(), 0);
        const cadhost::Entity* symbol = acad->activeDrawing()->newest();
        ASSERT_TRUE(symbol && symbol->kind() == EntityKind::Insert);
        EXPECT_EQ(symbol->data<cadhost::InsertData>().block, name);
        EXPECT_EQ(symbol->data<cadhost::InsertData>().position, (Point3{40, 5, 0}));
        EXPECT_FALSE(acad->commandLine().isActive());
    }
    EXPECT_EQ(dialogs.unusedAnswers(), 0);
    EXPECT_TRUE(dialogs.problems().isEmpty()) << dialogs.problems().join('\n').toStdString();
    dialogs.answerMessage(mrNo);
    EXPECT_TRUE(frm.FormClose());
}

INSTANTIATE_TEST_SUITE_P(AutoCad, SymbolMenuTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "WithAutomation" : "WithoutAutomation");
                         });

INSTANTIATE_TEST_SUITE_P(Cads, DrawingMenuTest, ::testing::Values(MenuCad::AutoCad, MenuCad::Connect, MenuCad::V8),
                         menuCadName);
INSTANTIATE_TEST_SUITE_P(MicroStation, MicroStationMenuTest, ::testing::Values(MenuCad::Connect, MenuCad::V8),
                         menuCadName);
