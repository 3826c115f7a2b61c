// One element chosen, one activation: a click, a double click or Enter on the element list
// activates the element once, and an element chosen while another one's placement waits in the
// CAD is activated after that placement has ended, which keeps its own code and attributes. The
// person at the CAD is scripted; what they do meanwhile in the program's window happens inside
// the CAD's question, as on the desktop, where the program takes clicks while it waits.

#include "tests/mainwindow/mainwindowfixture.h"

#include "app/embeddedcad.h"
#include "cadbridge/elements/elementhandles.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/operationframe.h"
#include "cadbridge/xdata/xdata.h"
#include "cadbridge/xdata/xdatatext.h"
#include "cadhost/drawing/drawing.h"
#include "common/paramstring.h"
#include "tests/cadbridge/windowscript.h"
#include "tests/support/menuclicks.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTest>

namespace {

enum class Cad { AutoCad, IntelliCad, Connect, V8 };

std::string CadName(const ::testing::TestParamInfo<Cad>& info)
{
    switch (info.param) {
    case Cad::AutoCad: return "AutoCad";
    case Cad::IntelliCad: return "IntelliCad";
    case Cad::Connect: return "Connect";
    case Cad::V8: return "V8";
    }
    return "Unknown";
}

class OneActivationTest : public MainWindowTest
{
protected:
    // The program started beside the CAD, with the sample configuration.
    TVelmarFrm& start(Cad cad)
    {
        m_cad = cad;
        QStringList arguments;
        switch (cad) {
        case Cad::AutoCad:
            startAcad();
            arguments = {"/cad:12"};
            break;
        case Cad::IntelliCad:
            startAcad(cadhost::AcadIdentity::intelliCad());
            arguments = {"/cad:21"};
            break;
        case Cad::Connect:
            startUstn(cadhost::UstnIdentity::connect());
            OpenUsersDesignFile(*ustn);
            arguments = {"/cad:2"};
            break;
        case Cad::V8:
            startUstn(cadhost::UstnIdentity::v8("08.09.04.88"));
            OpenUsersDesignFile(*ustn);
            arguments = {"USTNXM"};
            break;
        }
        // The AutoCAD family has not the sample's line types yet: the program copies them.
        if (cad == Cad::AutoCad || cad == Cad::IntelliCad)
            dialogs.answerMessage(mrYes);
        TVelmarFrm& frm = makeWindow(arguments, "Mapa zasadnicza 500.cfg");
        frm.FormShow();
        EXPECT_FALSE(frm.program().StartupAborted);
        frm.show();
        QCoreApplication::processEvents();
        return frm;
    }
    cadhost::Drawing& drawing() const { return ustn ? ustn->drawing() : *acad->activeDrawing(); }

    static QPoint centreOf(TVelmarFrm& frm, const QString& caption)
    {
        const QList<QListWidgetItem*> found = frm.LVe3->findItems(caption, Qt::MatchExactly);
        EXPECT_EQ(found.size(), 1) << caption.toStdString();
        return found.isEmpty() ? QPoint() : frm.LVe3->visualItemRect(found.first()).center();
    }
    static void click(TVelmarFrm& frm, const QString& caption)
    {
        QTest::mouseClick(frm.LVe3->viewport(), Qt::LeftButton, {}, centreOf(frm, caption));
    }
    // The second half of a double click: the press that is the double click, and its release.
    static void secondHalfOfDoubleClick(TVelmarFrm& frm, const QString& caption)
    {
        const QPoint at = centreOf(frm, caption);
        QTest::mousePress(frm.LVe3->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(frm.LVe3->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(frm.LVe3->viewport(), Qt::LeftButton, {}, at);
    }
    static void enterOn(TVelmarFrm& frm, const QString& caption)
    {
        const QList<QListWidgetItem*> found = frm.LVe3->findItems(caption, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << caption.toStdString();
        frm.LVe3->setFocus();
        frm.LVe3->setCurrentItem(found.first());
        QTest::keyClick(frm.LVe3, Qt::Key_Return);
    }
    // The person draws a line through three points and ends it as the CAD wants.
    void aLine(double y)
    {
        user.point({0, y, 0}).point({20, y, 0}).point({20, y + 10, 0});
        ustn ? user.escape() : user.enter();
    }

    // The inserts of that block made since `from`, in order.
    std::vector<const cadhost::Entity*> inserts(int from, const QString& block) const
    {
        std::vector<const cadhost::Entity*> found;
        const cadhost::Block& space = drawing().modelSpace();
        for (int i = from; i < space.count(); ++i) {
            const cadhost::Entity& e = space.at(i);
            if (e.kind() == cadhost::EntityKind::Insert &&
                e.data<cadhost::InsertData>().block.compare(block, Qt::CaseInsensitive) == 0)
                found.push_back(&e);
        }
        return found;
    }
    int count(int from, cadhost::EntityKind kind) const
    {
        int n = 0;
        const cadhost::Block& space = drawing().modelSpace();
        for (int i = from; i < space.count(); ++i)
            n += space.at(i).kind() == kind ? 1 : 0;
        return n;
    }
    // The program's attribute string on the element.
    QString attributesOf(const cadhost::Entity& e) const
    {
        const CadOperation link;
        const QString handle = ustn ? QString::number(e.handle) : cadhost::handleText(e.handle);
        QString xdata;
        vkGetXData(vkElementFromHandle(handle), vkXDataAppName, xdata);
        return xdata;
    }

    void TearDown() override
    {
        if (HasFailure())
            ADD_FAILURE() << "asked: " << user.prompts().join(" | ").toStdString()
                          << "\nsaid: " << user.messages().join(" | ").toStdString();
        MainWindowTest::TearDown();
    }

    Cad m_cad = Cad::AutoCad;
};

class OneActivationPerGesture : public OneActivationTest, public ::testing::WithParamInterface<Cad>
{
};

// A double click places one symbol, whether its second half reaches the program while the CAD
// asks for the symbol's point or once the first half's placement has ended; so does Enter, and
// drafting goes on after them.
TEST_P(OneActivationPerGesture, ADoubleClickAndEnterPlaceOneSymbol)
{
    TVelmarFrm& frm = start(GetParam());
    searchCatalogue(frm, "hydrant");
    for (const bool duringTheQuestion : {true, false}) {
        SCOPED_TRACE(duringTheQuestion ? "second half while the CAD asks" : "second half after it");
        const int from = drawing().modelSpace().count();
        if (duringTheQuestion)
            user.meanwhile([&] { secondHalfOfDoubleClick(frm, "Hydrant"); });
        user.point({50, 50 + from, 0});
        click(frm, "Hydrant");
        if (!duringTheQuestion)
            secondHalfOfDoubleClick(frm, "Hydrant");
        QCoreApplication::processEvents();
        EXPECT_EQ(user.pending(), 0);
        ASSERT_EQ(inserts(from, "HYDRANT").size(), 1u) << "a double click places one symbol";
        EXPECT_EQ(inserts(from, "HYDRANT").front()->data<cadhost::InsertData>().position.y, 50.0 + from);
    }

    int from = drawing().modelSpace().count();
    user.point({60, 60, 0});
    enterOn(frm, "Hydrant");
    QCoreApplication::processEvents();
    EXPECT_EQ(user.pending(), 0);
    EXPECT_EQ(inserts(from, "HYDRANT").size(), 1u) << "Enter places one symbol";

    // The next element is drawn as the person gives it.
    from = drawing().modelSpace().count();
    searchCatalogue(frm, "granica zieleni");
    aLine(100);
    click(frm, "Granica zieleni");
    QCoreApplication::processEvents();
    EXPECT_EQ(user.pending(), 0);
    EXPECT_EQ(drawing().modelSpace().count(), from + 1) << "the line after the double click";
}

INSTANTIATE_TEST_SUITE_P(EveryFamily, OneActivationPerGesture,
                         ::testing::Values(Cad::AutoCad, Cad::IntelliCad, Cad::Connect), CadName);

// In CONNECT a height point waits for its cell's point while the person chooses the height
// text, in each way into an activation: the cell keeps the CAD's input and is placed by the
// person's point with its own code and attributes, then the text is activated and placed.
TEST_F(OneActivationTest, AnElementChosenWhileACellWaitsComesAfterIt)
{
    TVelmarFrm& frm = start(Cad::Connect);
    searchCatalogue(frm, "punkt wysoko");
    // The text once, so that the history offers it: its place, the height typed, the end.
    user.point({0, 0, 0}).type("101.25").escape();
    click(frm, "Wysokość terenu");
    EXPECT_EQ(user.pending(), 0);

    struct Way
    {
        const char* name;
        std::function<void()> choose;
        bool afterThePoint;
    };
    const Way ways[] = {
        {"a click", [&] { click(frm, "Wysokość terenu"); }, false},
        {"a click just after the point", [&] { click(frm, "Wysokość terenu"); }, true},
        {"Enter", [&] { enterOn(frm, "Wysokość terenu"); }, false},
        {"F8 of the history", [&] { QTest::keyClick(&frm, Qt::Key_F8); }, false},
        {"the pop-up's Kreśl", [&] {
             ChoosePopUpItem(frm.LVe3, centreOf(frm, "Wysokość terenu"), "Kreśl");
         }, false},
    };
    // In the zone 7 of the 2000 system, which the GML export names.
    const double east = 7500000, north = 5800000;
    double x = east;
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        x += 20;
        const int from = drawing().modelSpace().count();
        QMetaObject::Connection placed;
        if (way.afterThePoint) {
            placed = QObject::connect(&drawing(), &cadhost::Drawing::entityAdded, &frm, [&] {
                QObject::disconnect(placed);
                way.choose();
            });
        } else {
            user.meanwhile(way.choose);
        }
        user.point({x, north, 0}); // the cell
        user.point({x, north + 5, 0}).type("101.25").escape(); // the text chosen meanwhile
        click(frm, "Punkt wysokościowy");
        QObject::disconnect(placed);
        QCoreApplication::processEvents();
        EXPECT_EQ(user.pending(), 0);
        const auto cells = inserts(from, "PKT_WYS");
        EXPECT_EQ(cells.size(), 1u);
        if (cells.size() != 1)
            continue;
        EXPECT_EQ(cells.front()->data<cadhost::InsertData>().position.x, x);
        const QString attributes = attributesOf(*cells.front());
        EXPECT_EQ(GetParam(attributes, "KOD"), "TW1") << attributes.toStdString();
        EXPECT_TRUE(attributes.contains("wysokosc=")) << attributes.toStdString();
        EXPECT_EQ(count(from, cadhost::EntityKind::Text), 1) << "the text chosen meanwhile, placed after the cell";
    }

    // Each height point leaves in the GML export with its attributes.
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELMAR_DATA_DIR "/proj.txt"), sandbox.programFolder() + "/proj.txt"));
    const QString path = sandbox.root() + "/wysokosci.gml";
    WindowScript window;
    window.expect("GML_ExportFrm", [&](QDialog& options) {
        dialogs.answerFile({path});
        clickButton(options, "BtnOK");
    });
    chooseMenuItem(frm, {"Plik", "Eksport", "GML"});
    EXPECT_TRUE(window.problems().isEmpty()) << window.problems().join('\n').toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "no GML written";
    const QString gml = QString::fromUtf8(file.readAll());
    EXPECT_EQ(gml.count("<bdz:OT_PunktWysokosciowy"), int(std::size(ways))) << gml.toStdString();
    EXPECT_EQ(gml.count(">punktWysokosciowyTerenowy<"), int(std::size(ways)));
}

// A command of the menu bar chosen while a cell waits for its point takes its turn too: the
// person's point places the cell with its own code, and the CAD's copy starts after it.
TEST_F(OneActivationTest, AMenuCommandChosenWhileACellWaitsComesAfterIt)
{
    TVelmarFrm& frm = start(Cad::Connect);
    searchCatalogue(frm, "punkt wysoko");
    const int from = drawing().modelSpace().count();
    user.meanwhile([&] { chooseMenuItem(frm, {"Edycja", "Kopiuj"}); });
    user.point({7500020, 5800000, 0});
    user.expecting("Wskaż element do skopiowania").escape();
    click(frm, "Punkt wysokościowy");
    QCoreApplication::processEvents();
    EXPECT_EQ(user.pending(), 0) << "the copy did not start after the cell";
    const auto cells = inserts(from, "PKT_WYS");
    ASSERT_EQ(cells.size(), 1u) << "the point went to the copy";
    EXPECT_EQ(GetParam(attributesOf(*cells.front()), "KOD"), "TW1");
}

// In V8 XM a precision key-in is a data point like a click, in the input queue too: a building
// closed by typed points ends its placement at its last point, as one closed by clicks does, and
// gets its attributes; a text goes where "xy=" puts it.
TEST_F(OneActivationTest, TypedPointsEndAPlacementAsClicksDo)
{
    TVelmarFrm& frm = start(Cad::V8);
    searchCatalogue(frm, "obrys budynku mieszkalnego");
    const double corners[][2] = {{10, 10}, {30, 10}, {30, 30}, {10, 30}, {10, 10}};
    for (const bool typed : {false, true}) {
        SCOPED_TRACE(typed ? "typed" : "clicked");
        const double dx = typed ? 100 : 0;
        for (const auto& c : corners) {
            if (typed)
                user.type(QStringLiteral("xy=%1,%2").arg(c[0] + dx).arg(c[1]));
            else
                user.point({c[0] + dx, c[1], 0});
        }
        const int from = drawing().modelSpace().count();
        click(frm, "Obrys budynku mieszkalnego");
        QCoreApplication::processEvents();
        EXPECT_EQ(user.pending(), 0);
        ASSERT_EQ(drawing().modelSpace().count(), from + 1) << "one building";
        const cadhost::Entity& building = drawing().modelSpace().at(from);
        const auto* outline = std::get_if<cadhost::PolylineData>(&building.geometry);
        ASSERT_NE(outline, nullptr);
        EXPECT_TRUE(outline->closed);
        EXPECT_EQ(outline->vertices.front().point.x, 10 + dx);
        const QString attributes = attributesOf(building);
        EXPECT_EQ(GetParam(attributes, "KOD"), "BM1") << attributes.toStdString();
    }

    searchCatalogue(frm, "nazwa ulicy");
    user.type("xy=200,50");
    user.escape();
    const int from = drawing().modelSpace().count();
    click(frm, "Nazwa ulicy");
    QCoreApplication::processEvents();
    EXPECT_EQ(user.pending(), 0);
    ASSERT_EQ(count(from, cadhost::EntityKind::Text), 1) << "the text at the typed point";
    const cadhost::Entity& text = drawing().modelSpace().at(from);
    EXPECT_EQ(text.textData()->position.x, 200.0);
    EXPECT_EQ(text.textData()->position.y, 50.0);
}

class ElementInformationOfTheSample : public OneActivationTest, public ::testing::WithParamInterface<Cad>
{
};

// "Informacja o elemencie" finds the definition of every kind of element the sample draws, each
// placed from the catalogue as the person places it.
TEST_P(ElementInformationOfTheSample, EveryKindIsFoundAsItsDefinition)
{
    TVelmarFrm& frm = start(GetParam());
    struct Drawn
    {
        const char* search;
        const char* element;
        std::function<void()> place;
        cadhost::Point3 pickAt;
        const char* picture;
    };
    const Drawn drawn[] = {
        {"obrys budynku mieszkalnego", "Obrys budynku mieszkalnego",
         [&] { user.point({10, 10, 0}).point({30, 10, 0}).point({30, 30, 0}).point({10, 30, 0}).point({10, 10, 0}); },
         {20, 10, 0}, "shape"},
        {"granica zieleni", "Granica zieleni", [&] { aLine(100); }, {10, 100, 0}, "line"},
        {"punkt wysoko", "Punkt wysokościowy", [&] { user.point({50, 50, 0}); }, {50, 50, 0}, "cell"},
        {"punkt wysoko", "Wysokość terenu", [&] { user.point({60, 60, 0}).type("101.25").escape(); }, {60.2, 60.2, 0},
         "text"},
    };
    for (const Drawn& d : drawn) {
        SCOPED_TRACE(d.element);
        searchCatalogue(frm, d.search);
        d.place();
        click(frm, d.element);
        EXPECT_EQ(user.pending(), 0);

        user.point(d.pickAt);
        dialogs.answerMessage(mrNo); // not another one
        chooseMenuItem(frm, {"Narzędzia", "Informacja o elemencie"});
        EXPECT_EQ(user.pending(), 0);
        const MessageRequest* shown = dialogs.last<MessageRequest>();
        ASSERT_NE(shown, nullptr);
        EXPECT_FALSE(shown->text.contains("Nie znaleziono pasującej definicji")) << shown->text.toStdString();
        EXPECT_TRUE(shown->text.contains(QString("\r") + d.element + "\r")) << shown->text.toStdString();
        pictureOfLastMessage(QStringLiteral("information-%1-%2").arg(CadName({GetParam(), 0}).c_str()).arg(d.picture));
    }
}

INSTANTIATE_TEST_SUITE_P(MicroStation, ElementInformationOfTheSample, ::testing::Values(Cad::Connect, Cad::V8),
                         CadName);

} // namespace
