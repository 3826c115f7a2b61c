// Multi-storey and conduit descriptions drawn by a scripted person in each CAD and read back.

#include "cadbridge/elements/elementhandles.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/connectedkind.h"
#include "cadbridge/state/operationframe.h"
#include "cadbridge/state/placementstate.h"
#include "cadbridge/xdata/xdata.h"
#include "cadbridge/xdata/xdatatext.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/drawing/entitygeometry.h"
#include "cadhost/drawing/handle.h"
#include "cadhost/dxf/dxffile.h"
#include "cadhost/ustn/elementtypes.h"
#include "cadbridge/primitives/blocks.h"
#include "cadbridge/primitives/polylines.h"
#include "common/functioncall.h"
#include "common/paramstring.h"
#include "common/tokenizer.h"
#include "definitions/catalogue.h"
#include "definitions/elementidentification.h"
#include "definitions/pointlabels.h"
#include "tests/common/modalhelper.h"
#include "tests/integration/enginefixture.h"
#include "tests/support/pythonoracle.h"
#include "tests/tools/toolcadfixture.h"
#include "tools/descriptions/conduitdescriptions.h"
#include "tools/descriptions/descriptionhost.h"
#include "tools/descriptions/elevationdescription.h"
#include "tools/descriptions/opisprzewfrm.h"
#include "tools/descriptions/opisstudzfrm.h"
#include "tools/shared/toolcontext.h"

#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

#include <array>
#include <cmath>

using cadhost::Point3;

namespace {

class DescriptionTables : public PointTables
{
public:
    bool FindNearestTablePoint(bool, QString& number, double x, double y, double radius,
                               double& px, double& py, double& ph) const override
    {
        for (const auto& p : points) {
            if (std::hypot(p[0] - x, p[1] - y) <= radius) {
                number = QStringLiteral("1");
                px = p[0];
                py = p[1];
                ph = p[2];
                return true;
            }
        }
        return false;
    }
    std::vector<std::array<double, 3>> points; // northing, easting, elevation
};

class FakeDescriptionHost : public DescriptionHost
{
public:
    FakeDescriptionHost(FakeActivationHost& host, Catalogue& catalogue, ElementIdentification& identification)
        : m_host(host)
        , m_catalogue(catalogue)
        , m_identification(identification)
    {
    }
    ActivationHost& activationHost() override { return m_host; }
    int IdentifyPickedElement(const QString& prompt) override
    {
        QString info;
        return m_identification.IdentifyPickedElement(prompt, info);
    }
    void SelectPath() override { m_catalogue.SelectPath(); }
    const PointTables& pointTables() const override { return tables; }
    const LabelOptions& labelOptions() override { return options; }
    int BaseModelVersion() const override { return version; }
    void FocusMainWindow() override {}
    QWidget* dialogOwner() override { return nullptr; }

    DescriptionTables tables;
    LabelOptions options;
    int version = 2;

private:
    FakeActivationHost& m_host;
    Catalogue& m_catalogue;
    ElementIdentification& m_identification;
};

constexpr double kDescriptionTextHeight = 1.0; // every text definition's height at 1:500 (2 mm)

class DescriptionsCadTest : public EngineTest, public ::testing::WithParamInterface<ToolCad>
{
protected:
    void SetUp() override
    {
        setTable({"id", "obiekt nadrzędny", "typ", "kod", "opis", "nazwa warstwy", "kolor",
                  "nr grubości linii", "styl linii", "nazwa symbolu", "wys. tekstu",
                  "szer. tekstu", "GML_El_Name", "GML_NsId", "GML_Childs", "k1_kod"},
                 {{DefaultAttrId, "", "", "", "Domyślne", "", "", "", "", "", "2|2|2|2", "2|2|2|2"},
                  {"K", DefaultAttrId, "", "K", "Kategoria", "", "", "", "", "", "", "", "", "",
                   "", "G12"},
                  {"O", "K", "", "&O", "Obiekt"},
                  {"TG", "O", "Text", "TG", "Rzędna góry", "RZ_G", "!1", "!0", "0"},
                  {"TD", "O", "Text", "TD", "Rzędna dołu", "RZ_D", "!2", "!0", "0"},
                  {"LN", "O", "Line", "LN", "Kreska", "RZ_L", "!3", "!0", "0"},
                  {"SYM", "O", "Symbol", "SYM", "Znak rzędnej", "RZ_S", "!4", "!0", "0", "ZNAK"},
                  {"ST", "O", "Symbol", "ST", "Studnia", "STUDNIE", "!5", "!0", "0", "STUDNIA",
                   "", "", "GES_UrzadzenieTechniczneZwiazaneZSiecia", "ges", "rodzaj="},
                  {"PW", "O", "Line", "PW", "Przewód wodociągowy", "WOD", "!6", "!0", "0", "", "",
                   "", "GES_PrzewodWodociagowy", "ges"},
                  {"PG", "O", "Line", "PG", "Przewód", "GAZ", "!8", "!0", "0", "", "", "",
                   "GES_Przewod", "ges"},
                  {"PN", "O", "Line", "PN", "Przewód niezidentyfikowany", "NZ", "!9", "!0", "0", "",
                   "", "", "GES_PrzewodNiezidentyfikowany", "ges"},
                  {"TPW", "O", "Text", "TPW", "Opis przewodu", "WOD_T", "!7", "!0", "0"}});
        state.MapScale = 500;
        state.ScaleIndex = 1;
        catalogue.FillCategoryList();
        state.SelectionPath[0] = DefinitionRows::Root;
        state.SelectionPath[1] = rowOf("Kategoria");
        state.SelectionPath[2] = rowOf("Obiekt");
        state.SelectionPath[3] = rowOf("Rzędna góry");
        state.SelectionDepth = 3;

        switch (GetParam()) {
        case ToolCad::AutoCad:
            attachAcad();
            for (const char* name : {"ZNAK", "STUDNIA"}) {
                drawing().addBlock(name);
                drawing().add(cadhost::Entity::circle({0, 0, 0}, 0.5), name);
            }
            break;
        case ToolCad::Connect:
            attachConnect();
            vkCellLibrary = writeSymbolFile(QStringLiteral("znaki.cel"), {"ZNAK", "STUDNIA"});
            break;
        case ToolCad::V8:
            attachV8();
            vkCellLibrary = writeSymbolFile(QStringLiteral("znaki.cel"), {"ZNAK", "STUDNIA"});
            break;
        case ToolCad::V7:
            attachUstnKeyins(CadKind::Ustn7);
            break;
        }
        vkLockWhileDrawing = true;
        user.setStrict(true);
        // The AutoCAD family echoes the commands the descriptions send.
        expectedMessages << "Polecenie: _-INSERT" << "Polecenie: _PLINE"
                         << "Bieżąca szerokość linii wynosi 0.0000" << "Polecenie: _-purge"
                         << "Polecenie: _INSERT";
    }

    void TearDown() override
    {
        EXPECT_EQ(user.pending(), 0);
        QStringList unexpected;
        for (const QString& message : user.messages())
            if (!expectedMessages.contains(message.trimmed()))
                unexpected << message;
        EXPECT_TRUE(unexpected.isEmpty()) << unexpected.join(" | ").toStdString();
        EXPECT_TRUE(user.failures().isEmpty()) << user.failures().join(" | ").toStdString();
        EngineTest::TearDown();
    }

    bool acad() const { return GetParam() == ToolCad::AutoCad; }

    // The person fills the dialog and confirms it (or cancels it); a null top keeps what the
    // dialog suggests, and `shown` gets it.
    void answerDialog(const QString& top, const QString& bottom, QRadioButton* TOpisStudzFrm::*line,
                      bool ok = true, QString* shown = nullptr)
    {
        TOpisStudzFrm& form = elevations.dialog();
        WhenModal([&form, top, bottom, line, ok, shown](QWidget*) {
            if (shown)
                *shown = form.EditG->text();
            if (!top.isNull())
                form.EditG->setText(top);
            form.EditD->setText(bottom);
            (form.*line)->setChecked(true);
            (ok ? form.BitBtn1 : form.BitBtn2)->click();
        });
    }

    // The person clicks at a prompt of the CAD; the AutoCAD family shows it on its command line.
    void click(const QString& prompt, Point3 at)
    {
        if (acad())
            expectedMessages << prompt;
        user.point(at);
    }

    // A line the person drew, on the layer given (MicroStation: the active level).
    cadhost::Handle addLine(const std::vector<Point3>& points, bool closed = false,
                            const QString& layer = QString())
    {
        if (acad()) {
            cadhost::Entity line = cadhost::Entity::polyline(cadhost::EntityKind::LwPolyline, points);
            line.data<cadhost::PolylineData>().closed = closed;
            if (!layer.isEmpty())
                line.layer = layer;
            return drawing().add(line);
        }
        cadhost::Entity line = closed ? cadhost::ustn::shapeEntity(points) : cadhost::ustn::lineStringEntity(points, false);
        ustn->applyActiveSettings(line);
        return ustn->addElement(std::move(line));
    }

    QString handleText(cadhost::Handle h) const
    {
        return acad() ? cadhost::handleText(h) : QString::number(h);
    }

    void pick(cadhost::Handle h, Point3 at)
    {
        if (acad())
            user.pick(h, at);
        else
            user.point(at);
    }

    // The drawing read back with ezdxf against the description's layout.
    void expectDrawing(const QJsonObject& spec, const char* name)
    {
        if (pythonWithEzdxf().isEmpty())
            GTEST_SKIP() << "python3 with ezdxf is missing (scripts/deps.sh installs python3-ezdxf)";
        const QString path = sandbox.root() + QStringLiteral("/%1.dxf").arg(name);
        ASSERT_TRUE(cadhost::saveDxf(drawing(), path).ok);
        QString output;
        EXPECT_EQ(runOracle(QStringLiteral("tools/tool_oracle.py"),
                            {path, QStringLiteral("description"),
                             QString::fromUtf8(QJsonDocument(spec).toJson(QJsonDocument::Compact))},
                            &output),
                  0)
            << output.toStdString();
    }

    static QJsonObject text(const QString& content, double x, double y, double rotation = 0.0)
    {
        return {{"text", content}, {"x", x}, {"y", y}, {"h", kDescriptionTextHeight}, {"rot", rotation}};
    }

    static QJsonArray line(std::initializer_list<std::pair<double, double>> points)
    {
        QJsonArray out;
        for (const auto& [x, y] : points)
            out.append(QJsonArray{x, y});
        return out;
    }

    // The width of a drawn text as the CAD gives its extent.
    double textWidth(const QString& content) const
    {
        const cadhost::Block& model = drawing().modelSpace();
        for (int i = 0; i < model.count(); ++i) {
            const cadhost::Entity& e = model.at(i);
            if (e.kind() == cadhost::EntityKind::Text && e.textData()->text == content) {
                const cadhost::BoundingBox box = cadhost::entityBounds(e, &drawing());
                return box.max().x - box.min().x;
            }
        }
        ADD_FAILURE() << "no text " << content.toStdString();
        return 0.0;
    }

    void clearModel()
    {
        cadhost::Block& model = drawing().modelSpace();
        while (model.count() > 0)
            drawing().erase(model.at(0).handle);
    }

    // An element of the definition as the program drew it, with its code in its data; a
    // symbol at `points[0]`, else a line string. Its handle.
    cadhost::Handle drawElement(const QString& opis, const std::vector<Point3>& points)
    {
        const CadOperation cad;
        engine.DrawDefinitionPlain(rowOf(opis));
        if (points.size() == 1)
            EXPECT_EQ(vkInsertBlock(table.ActiveCell("nazwa symbolu"), points[0].y, points[0].x, 0, 1.0),
                      vkDone);
        else {
            std::vector<double> x, y;
            for (const Point3& p : points) {
                x.push_back(p.y);
                y.push_back(p.x);
            }
            EXPECT_GE(vkDrawPolyline(x, y, int(points.size())), vkDone);
        }
        const QString handle = vkGetNewestElementHandle();
        EXPECT_EQ(vkSetXData(vkElementFromHandle(handle), vkXDataAppName,
                             "KOD=" + table.ActiveCell("kod") + ";nazwa=x"),
                  vkDone);
        return acad() ? cadhost::parseHandle(handle).value_or(0) : handle.toULongLong();
    }

    // A conduit of the definition as the program drew it, with its code in its data.
    cadhost::Handle drawConduit(const QString& opis, const std::vector<Point3>& points, bool closed)
    {
        const CadOperation cad;
        engine.DrawDefinitionPlain(rowOf(opis));
        const cadhost::Handle h = addLine(points, closed, table.ActiveCell("nazwa warstwy"));
        EXPECT_EQ(vkSetXData(vkElementFromHandle(handleText(h)), vkXDataAppName,
                             "KOD=" + table.ActiveCell("kod") + ";nazwa=x"),
                  vkDone);
        return h;
    }

    QString xdataOf(cadhost::Handle h) const
    {
        const CadOperation cad;
        QString text;
        vkGetXData(vkElementFromHandle(handleText(h)), vkXDataAppName, text);
        return text;
    }

    int modelCount() const { return drawing().modelSpace().count(); }

    Catalogue catalogue{table, definitionOptions, engine};
    ElementIdentification identification{catalogue, engine, options, host};
    FakeDescriptionHost descriptionHost{host, catalogue, identification};
    ToolContext context;
    ElevationDescriptions elevations{table, engine, context, descriptionHost};
    ConduitDescriptions conduits{table, engine, descriptionHost};
    QStringList expectedMessages;
};

// The texts 0.2 H off the line on either side, the bottom lines 1.2 H apart, all centred on
// the line, which is as long as the wider text and ends the person's leader on its far end.
TEST_P(DescriptionsCadTest, TheLayoutStandsWhereThePersonClicked)
{
    const Point3 at{300, 100, 0};
    answerDialog("105.20", "12.10 11.85", &TOpisStudzFrm::RadioButtonUnderline);
    click(acad() ? "Określ punkt wstawienia lub [Punkt bazowy/Skala/X/Y/Z/Obrót/Wiele]:"
                 : QString(),
          at);
    EXPECT_EQ(elevations.DrawMultiStoreyDescription("TG", "TD", "LN"), 1);
    const double h = kDescriptionTextHeight;
    QJsonArray texts = {text("105,20", at.x, at.y + 0.2 * h), text("12,10", at.x, at.y - 0.2 * h),
                        text("11,85", at.x, at.y - 1.4 * h)};
    // The line is as long as the widest text: its extent in the AutoCAD family, the estimate
    // (characters by width by 3/4) in MicroStation.
    const double half = acad() ? 1.1 * std::max(textWidth("105,20"), textWidth("11,85")) / 2
                               : 6 * h * 0.75 / 2;
    expectDrawing({{"texts", texts},
                   {"lines", QJsonArray{line({{at.x - half, at.y}, {at.x + half, at.y}})}}},
                  "layout");
}

// The leader starts at the line's far end from the side chosen; without a line the texts stand
// alone; an empty bottom field gives "-".
TEST_P(DescriptionsCadTest, LeadersAndTheirAbsence)
{
    struct Case
    {
        QRadioButton* TOpisStudzFrm::*line;
        int side; // the leader's start: -1 the left end, 1 the right end, 0 no leader
        bool drawsLine;
    };
    const Case cases[] = {{&TOpisStudzFrm::RadioButtonRight, 1, true},
                          {&TOpisStudzFrm::RadioButtonLeft, -1, true},
                          {&TOpisStudzFrm::RadioButtonNone, 0, false}};
    const Point3 at{50, 60, 0}, anchor{40, 70, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        answerDialog("7.5", "", c.line);
        click(acad() ? "Określ punkt wstawienia lub [Punkt bazowy/Skala/X/Y/Z/Obrót/Wiele]:"
                     : QString(),
              at);
        if (c.side != 0) {
            if (acad()) {
                user.point(anchor).enter();
            } else if (vkIsMicroStation()) {
                user.point(anchor).escape();
            }
        }
        EXPECT_EQ(elevations.DrawMultiStoreyDescription("TG", "TD", "LN"), 1);
        const double h = kDescriptionTextHeight;
        QJsonArray texts = {text("7,5", at.x, at.y + 0.2 * h), text("-", at.x, at.y - 0.2 * h)};
        const double half = acad() ? 1.1 * textWidth("7,5") / 2 : 3 * h * 0.75 / 2;
        QJsonObject spec{{"texts", texts}};
        if (c.drawsLine) {
            const double start = at.x - c.side * half, end = at.x + c.side * half;
            spec["lines"] = QJsonArray{line({{start, at.y}, {end, at.y}, {anchor.x, anchor.y}})};
        } else {
            spec["lines"] = QJsonArray{};
        }
        expectDrawing(spec, "leader");
        clearModel();
    }
}

// A manhole picked: the symbol on it, its elevation from the tables suggested, the texts tied
// to the symbol, the symbol to the manhole, and all of it named in the symbol's attributes.
TEST_P(DescriptionsCadTest, AManholeIsDescribedAndLinked)
{
    const cadhost::Handle manhole = drawElement("Studnia", {{20, 10, 0}});
    descriptionHost.tables.points = {{10, 20, 104.567}};
    descriptionHost.version = 1;
    pick(manhole, {20, 10, 0});
    QString suggested;
    answerDialog(QString(), "101.20 100.85", &TOpisStudzFrm::RadioButtonUnderline, true, &suggested);
    const Point3 at{30, 15, 0};
    click(acad() ? "Określ punkt wstawienia lub [Punkt bazowy/Skala/X/Y/Z/Obrót/Wiele]:" : QString(), at);
    EXPECT_EQ(elevations.DescribeElevations("", "", "SYM", "TG", "TD", "LN"), 1);
    EXPECT_EQ(suggested, "104,57");

    // The symbol sits on the manhole, unturned.
    const cadhost::Entity* symbol = nullptr;
    const cadhost::Block& model = drawing().modelSpace();
    for (int i = 0; i < model.count(); ++i)
        if (model.at(i).kind() == cadhost::EntityKind::Insert &&
            model.at(i).data<cadhost::InsertData>().block.toUpper() == "ZNAK")
            symbol = &model.at(i);
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(symbol->data<cadhost::InsertData>().position, (Point3{20, 10, 0}));
    const QString symbolHandle = handleText(symbol->handle);
    EXPECT_EQ(vkPlacedHandle, symbolHandle);
    EXPECT_EQ(xdataOf(manhole), "KOD=ST;nazwa=x;rodzajPunkt=" + symbolHandle);

    const QString params = state.AttrKodParams;
    EXPECT_TRUE(params.startsWith("KOD=SYM;obiekt=" + handleText(manhole) + ";"))
        << params.toStdString();
    EXPECT_TRUE(params.contains(QRegularExpression(R"(;rzednaGory=\$texthandle\[\w+,"104,57"\])")))
        << params.toStdString();
    EXPECT_TRUE(params.contains(QRegularExpression(R"(;rzednaDolu=\$texthandle\[\w+,"101,20 100,85"\]$)")))
        << params.toStdString();
    expectDrawing({{"texts", QJsonArray{text("104,57", at.x, at.y + 0.2 * kDescriptionTextHeight),
                                        text("101,20", at.x, at.y - 0.2 * kDescriptionTextHeight),
                                        text("100,85", at.x, at.y - 1.4 * kDescriptionTextHeight)}},
                   {"links", QJsonObject{{"104,57", "LINK=" + symbolHandle},
                                         {"101,20", "LINK=" + symbolHandle},
                                         {"100,85", "LINK=" + symbolHandle}}}},
                  "manhole");
}

// A conduit picked gets one elevation, on the conduit along the segment clicked, turned so
// that it never reads upside down, and linked to the symbol placed on the conduit.
TEST_P(DescriptionsCadTest, AConduitsElevationGoesOnTheSegmentClicked)
{
    const std::vector<Point3> points = {{0, 0, 0}, {10, 0, 0}, {4, 8, 0}};
    const cadhost::Handle conduit = drawElement("Przewód wodociągowy", points);
    pick(conduit, {9, 1, 0});
    const Point3 symbolAt{1, 6, 0};
    user.point(symbolAt); // the symbol, placed by the person
    QString suggested;
    answerDialog("98.40", "", &TOpisStudzFrm::RadioButtonUnderline);
    const Point3 clicked{7.2, 4.2, 0};
    pick(conduit, clicked);
    if (acad())
        expectedMessages << "Wskaż miejsce na przewodzie:" << "Wskaż element do opisania rzędnymi:";
    EXPECT_EQ(elevations.DescribeElevations("SYM", "TPW", "SYM", "TG", "TD", "LN"), 1);
    EXPECT_TRUE(elevations.dialog().ConduitLayout());
    EXPECT_TRUE(elevations.dialog().EditD->isHidden());

    const QString symbolHandle = vkPlacedHandle;
    ASSERT_FALSE(symbolHandle.isEmpty());
    EXPECT_TRUE(state.AttrKodParams.contains(
        QRegularExpression(R"(;rzednaGory=\$texthandle\[\w+,"98,40"\]$)")))
        << state.AttrKodParams.toStdString();
    QJsonArray conduitPoints;
    for (const Point3& p : points)
        conduitPoints.append(QJsonArray{p.x, p.y});
    expectDrawing({{"along", QJsonObject{{"points", conduitPoints},
                                         {"pick", QJsonArray{clicked.x, clicked.y}},
                                         {"text", "98,40"}}},
                   {"links", QJsonObject{{"98,40", "LINK=" + symbolHandle}}}},
                  "conduit");
}

// "Zwykły tekst": the person places the conduit's elevation; it is linked to the symbol.
TEST_P(DescriptionsCadTest, AConduitsElevationPlacedByThePerson)
{
    vkSmartText = true;
    const std::vector<Point3> points = {{0, 0, 0}, {10, 0, 0}};
    const cadhost::Handle conduit = drawElement("Przewód wodociągowy", points);
    pick(conduit, {5, 0, 0});
    user.point({1, 6, 0}); // the symbol
    answerDialog("98.40", "", &TOpisStudzFrm::RadioButtonNone);
    const Point3 at{20, 12, 0};
    user.point(at);
    if (acad())
        expectedMessages << "Wskaż element do opisania rzędnymi:";
    EXPECT_EQ(elevations.DescribeElevations("SYM", "TPW", "SYM", "TG", "TD", "LN"), 1);
    const QString symbolHandle = vkPlacedHandle;
    ASSERT_FALSE(symbolHandle.isEmpty());
    EXPECT_TRUE(state.AttrKodParams.contains(
        QRegularExpression(R"(;rzednaGory=\$texthandle\[\w+,"98,40"\]$)")))
        << state.AttrKodParams.toStdString();
    expectDrawing({{"texts", QJsonArray{text("98,40", at.x, at.y)}},
                   {"links", QJsonObject{{"98,40", "LINK=" + symbolHandle}}}},
                  "placed");
}

// Ended without texts after the symbol was placed (the dialog cancelled, or no place given for
// the texts): no symbol stays, the manhole's data is as it was.
TEST_P(DescriptionsCadTest, WithoutTextsTheSymbolIsTakenBack)
{
    const cadhost::Handle manhole = drawElement("Studnia", {{20, 10, 0}});
    for (const bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "cancelled" : "no place");
        const int before = modelCount();
        state.AttrKodParams = "KOD=ST";
        pick(manhole, {20, 10, 0});
        answerDialog("1", "2", &TOpisStudzFrm::RadioButtonUnderline, !cancel);
        if (!cancel) {
            if (acad())
                expectedMessages << "Określ punkt wstawienia lub [Punkt bazowy/Skala/X/Y/Z/Obrót/Wiele]:"
                                 << "*Anuluj*";
            user.escape();
        }
        EXPECT_EQ(elevations.DescribeElevations("", "", "SYM", "TG", "TD", "LN"), 0);
        EXPECT_EQ(modelCount(), before);
        EXPECT_EQ(xdataOf(manhole), "KOD=ST;nazwa=x");
        EXPECT_EQ(state.AttrKodParams, "KOD=ST");
        EXPECT_TRUE(vkPlacedHandle.isEmpty());
    }
}

// A conduit of many vertices is labelled where it was picked, however far along.
TEST_P(DescriptionsCadTest, ALongConduitIsLabelledWhereItWasPicked)
{
    std::vector<Point3> points;
    for (int i = 0; i < 600; ++i)
        points.push_back({double(i), i % 2 == 0 ? 0.0 : 1.0, 0});
    const cadhost::Handle conduit = drawConduit("Przewód wodociągowy", points, false);
    conduits.setLabeller([](const QString&, const QString&, const QString& letter) {
        return "L" + letter;
    });
    if (acad())
        expectedMessages << "Wskaż przewód do opisania";
    const Point3 at{590.5, 0.55, 0};
    pick(conduit, at);
    user.escape();
    conduits.DescribeConduitsFromAttributes(u' ');
    QJsonArray along;
    for (const Point3& p : points)
        along.append(QJsonArray{p.x, p.y});
    expectDrawing({{"along", QJsonObject{{"points", along},
                                         {"pick", QJsonArray{at.x, at.y}},
                                         {"text", "Lw"}}}},
                  "long");
}

// Whatever the person types, it is drawn as typed and no more: it runs nothing in the CAD and
// adds no item to the symbol's attributes.
TEST_P(DescriptionsCadTest, HostileTextsAreDrawnAsTyped)
{
    const QString texts[] = {
        R"(1"2)", "a]b", "x;KOD=ZLY", R"((command "_ERASE" "_ALL" ""))", R"(");MbeSendKeyin "DELETE)",
        R"(\" & Chr$(13) & ")", "(9)[8]"};
    const cadhost::Handle manhole = drawElement("Studnia", {{20, 10, 0}});
    for (const QString& hostile : texts) {
        SCOPED_TRACE(hostile.toStdString());
        const int before = modelCount();
        pick(manhole, {20, 10, 0});
        answerDialog(hostile, "5 " + hostile, &TOpisStudzFrm::RadioButtonNone);
        click(acad() ? "Określ punkt wstawienia lub [Punkt bazowy/Skala/X/Y/Z/Obrót/Wiele]:" : QString(),
              {30, 15, 0});
        state.AttrKodParams.clear();
        EXPECT_EQ(elevations.DescribeElevations("", "", "SYM", "TG", "TD", "LN"), 1);
        // The symbol, the top text as typed and the bottom values one a line.
        const QStringList lines = Tokenize("5 " + hostile, 0, 1000);
        EXPECT_EQ(modelCount(), before + 2 + int(lines.size()));
        const cadhost::Block& model = drawing().modelSpace();
        QStringList drawn;
        for (int i = before; i < model.count(); ++i)
            if (model.at(i).kind() == cadhost::EntityKind::Text)
                drawn << model.at(i).textData()->text;
        EXPECT_EQ(drawn.count(hostile), 1 + lines.count(hostile)) << drawn.join(" | ").toStdString();
        for (const QString& line : lines)
            EXPECT_TRUE(drawn.contains(line)) << line.toStdString();
        EXPECT_EQ(::GetParam(state.AttrKodParams, "KOD"), "SYM") << state.AttrKodParams.toStdString();
        const QString top = ::GetParam(state.AttrKodParams, "rzednaGory");
        const FunctionCall call = ParseFunctionCall(top, 3);
        EXPECT_EQ(call.name, "$texthandle") << top.toStdString();
        EXPECT_EQ(call.args.size(), 2) << top.toStdString();
        EXPECT_EQ(ParamsToStringList(state.AttrKodParams, ";", true).size(), 3)
            << state.AttrKodParams.toStdString();
    }
}

// The label of each conduit picked, on the segment clicked and along it, in the text
// definition of the conduit's object, linked to the conduit; its network letter from the class
// name, else (a class name that stops at "GES_Przewod") from the category's code.
TEST_P(DescriptionsCadTest, ConduitsAreLabelledFromTheirAttributes)
{
    struct Case
    {
        const char* opis;
        const char* className;
        bool closed;
        Point3 at;
        const char* letter;
    };
    const Case cases[] = {
        {"Przewód wodociągowy", "GES_PrzewodWodociagowy", false, {7.2, 4.2, 0}, "w"},
        {"Przewód", "GES_Przewod", true, {1.8, 4, 0}, "g"}, // the closing segment
        {"Przewód niezidentyfikowany", "GES_PrzewodNiezidentyfikowany", false, {5, 0.3, 0}, "z"},
    };
    descriptionHost.options.attributes = true;
    QStringList asked;
    conduits.setLabeller([&asked](const QString& attributes, const QString& name,
                                  const QString& letter) {
        asked << attributes + " | " + name + " | " + letter;
        return "L" + letter;
    });
    const std::vector<Point3> points = {{0, 0, 0}, {10, 0, 0}, {4, 8, 0}};
    if (acad())
        expectedMessages << "Wskaż przewód do opisania";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opis);
        clearModel();
        const cadhost::Handle conduit = drawConduit(c.opis, points, c.closed);
        pick(conduit, c.at);
        user.escape(); // and picks nothing more
        state.SelectionPath[3] = rowOf("Rzędna góry");
        conduits.DescribeConduitsFromAttributes(u' ');
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked.takeFirst(), QStringLiteral("KOD=%1;nazwa=x; | %2 | %3")
                                         .arg(table.DefinitionCell("kod", rowOf(c.opis)),
                                              c.className, c.letter));
        EXPECT_EQ(state.SelectionPath[3], rowOf("Opis przewodu"));
        QJsonArray along;
        for (const Point3& p : points)
            along.append(QJsonArray{p.x, p.y});
        if (c.closed)
            along.append(QJsonArray{points[0].x, points[0].y});
        const QString label = QStringLiteral("L") + c.letter;
        expectDrawing({{"along", QJsonObject{{"points", along},
                                             {"pick", QJsonArray{c.at.x, c.at.y}},
                                             {"text", label}}},
                       {"links", QJsonObject{{label, "LINK=" + handleText(conduit)}}}},
                      "conduits");
        const cadhost::Entity& drawn = *drawing().newest();
        EXPECT_EQ(drawn.layer.toUpper(), "WOD_T");
    }
}

// An element of no known network is labelled only when the person says so, with the network
// kind of the user command when nothing else is known.
TEST_P(DescriptionsCadTest, AnUnknownElementIsLabelledOnlyWhenThePersonSaysSo)
{
    const std::vector<Point3> points = {{0, 0, 0}, {10, 0, 0}};
    cadhost::Handle line = 0;
    {
        const CadOperation cad;
        line = addLine(points);
    }
    QStringList asked;
    conduits.setLabeller([&asked](const QString& attributes, const QString& name,
                                  const QString& letter) {
        asked << attributes + " | " + name + " | " + letter;
        return "L" + letter;
    });
    if (acad())
        expectedMessages << "Wskaż przewód do opisania";
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        host.answerYes = yes;
        pick(line, {5, 0.2, 0});
        user.escape();
        const int before = modelCount();
        conduits.DescribeConduitsFromAttributes(u'k');
        EXPECT_EQ(host.questions.takeLast(), "Nie rozpoznano sieci. Czy kreślić mimo to?");
        EXPECT_EQ(modelCount(), before + (yes ? 1 : 0));
    }
    EXPECT_EQ(asked, QStringList{"; |  | k"});
}

// The description the person composed, whatever it holds, is at most placed as typed: it runs
// nothing in the CAD, and what the drawing held stays.
TEST_P(DescriptionsCadTest, AComposedDescriptionRunsNothing)
{
    if (!acad())
        GTEST_SKIP() << "MicroStation places it against an element the person picks";
    const QString texts[] = {R"(w"110)", "(command \"_ERASE\" \"_ALL\" \"\")", "k;_ERASE", "a]b",
                             "^C_ERASE"};
    const cadhost::Handle kept = addLine({{0, 0, 0}, {10, 0, 0}});
    TOpisPrzewFrm& form = conduits.dialog();
    expectedMessages << "Polecenie: _TEXT" << "*Anuluj*"
                     << "Bieżący styl tekstu: \"Standard\" Wysokość tekstu: 2.5000";
    // The program's own text tool, and the CAD's TEXT command, in which the person types it.
    for (const bool ownTool : {true, false}) {
        vkSmartText = ownTool;
        for (const QString& hostile : texts) {
            SCOPED_TRACE(hostile.toStdString() + (ownTool ? " own tool" : " TEXT"));
            WhenModal([&form, hostile](QWidget*) {
                form.ComboBoxOpis->setEditText(hostile);
                form.RadioButton2->setChecked(true);
                form.BitBtn1->click();
            });
            const int before = modelCount();
            // The own tool drags the text to its point and its angle, then offers the next
            // one; TEXT asks for the height and the angle, the person types the text, and an
            // empty next line ends it.
            if (ownTool)
                user.point({5, 5, 0}).point({15, 5, 0}).escape();
            else
                user.point({5, 5, 0}).enter().enter().type(hostile).enter();
            conduits.PlaceConduitDescription(u'w');
            EXPECT_EQ(user.pending(), 0);
            EXPECT_EQ(form.NetworkKind, u'w');
            EXPECT_EQ(form.DialogAnswer, 1);
            const cadhost::Block& model = drawing().modelSpace();
            EXPECT_NE(drawing().entity(kept), nullptr);
            ASSERT_EQ(model.count(), before + 1) << "the description, placed";
            ASSERT_NE(model.at(before).textData(), nullptr);
            EXPECT_EQ(model.at(before).textData()->text, hostile);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cads, DescriptionsCadTest,
                         ::testing::Values(ToolCad::AutoCad, ToolCad::Connect, ToolCad::V8),
                         ToolCadName);

} // namespace
