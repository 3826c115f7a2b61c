// The GML writer on models made in the test: the file's frame, every geometry, identifiers,
// labels and presentation objects, land-cover surfaces, difference files, and what outside
// readers make of the result.

#include "exchange/gml/gmlwriter.h"
#include "exchange/gml/paramtree.h"
#include "model/cadmodel.h"
#include "tests/exchange/gmltestsupport.h"
#include "tests/support/pythonoracle.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// Asks a copy, so the caller's const run stays as it was. The result matches an id in the file
// because both runs start at the same moment and get the same handle.
QString HandleToGuidForTest(const GmlRunState& run, const QString& handle)
{
    GmlRunState copy = run;
    return copy.ObjectGuid(handle);
}

// Each test fills model, rules and request, calls write(), and then looks at the result, the raw
// bytes or the compact text. GoogleTest makes a new fixture for each test, so nothing passes from
// one test to another, but within a test the request and its options stay set between calls of
// write().
class GmlWriterTest : public ::testing::Test
{
protected:
    // A fixed moment makes the versions and dates in the file predictable: 2024-03-07T09:05:04.
    GmlWriterTest() { request.now = TestMoment(); }

    // Points the request at the fixture's own model and rules on each call, so a test may change
    // either between two writes. It sets the file name too, so a test that needs another path
    // calls WriteGml itself.
    GmlWriteResult write(const QString& name = QStringLiteral("out.gml"))
    {
        path = dir.filePath(name);
        request.fileName = path;
        request.model = &model;
        request.rules = &rules;
        // Fills in a filter when the test gave none. It then stays in the request, and a later
        // write in the same test uses it again.
        if (request.baseFilter.isEmpty())
            request.baseFilter = QStringLiteral(",GESUT,EGiB,BDOT500,");
        request.identifierCodeSpace = QStringLiteral("http://rejestr.example/id");
        const GmlWriteResult result = WriteGml(request);
        QFile file(path);
        // When there is no file to open, bytes and compact keep what an earlier call read, so
        // check the result's written flag first. When an older file was left in place, bytes holds
        // that file's content.
        if (file.open(QIODevice::ReadOnly))
            bytes = file.readAll();
        compact = CompactXml(bytes);
        return result;
    }
    // Boundary lines of a land-cover ring (an outer square and an inner one) with its INFO symbol
    // and label; the rules of the boundary and of the surface, whose template is given.
    std::vector<GmlRule> landCover(const QString& coverChilds)
    {
        const QString boundary = "KOD=UG";
        // Two open lines that meet at (100,100) and (0,0) make the outer square; neither closes a
        // ring by itself. The third is a closed ring of its own.
        polyline("1", "UZYTKI", boundary, {{0, 0}, {100, 0}, {100, 100}});
        polyline("2", "UZYTKI", boundary, {{100, 100}, {0, 100}, {0, 0}});
        polyline("3", "UZYTKI", boundary, {{40, 40}, {60, 40}, {60, 60}, {40, 60}}, true);
        auto& info = add<CmSymbolEntity>("4", "UZYTKI", "KOD=UK1;OFU=Ł");
        // The symbol at (10,10) and the label at (20,20) lie between the two rings: inside the
        // outer square and outside the hole from 40 to 60.
        info.SymbolName = "INFO";
        info.x = 10;
        info.y = 10;
        auto& label = add<CmTextEntity>("5", "UZYTKI_OPISY", "");
        label.Text = "Ł";
        label.x = 20;
        label.y = 20;
        GmlRule line = TestRule("KOD=UG;LA=UZYTKI", "GM_Curve", "", "egb:X", "EGiB");
        // TestRule took the prefix egb from the element name; the boundary's rule goes without
        // one. Boundary lines are no features of their own: the test of surfaces with holes counts
        // one feature and nothing skipped from these five elements.
        line.NsId.clear();
        line.CoverSet = "1";
        GmlRule cover = TestRule("KOD=UK1;SN=INFO;LA_=UZYTKI_OPISY", "CoverSet", coverChilds,
                                 "egb:EGB_KonturUzytkuGruntowego", "EGiB");
        // The same set as in the line's rule, which ties the surface to its boundaries.
        cover.CoverSet = "1";
        cover.AtFlag = true;
        return {cover, line};
    }
    // The compact XML of the n-th feature member (0-based).
    QString member(int n) const
    {
        // Part 0 of the split is the file's head before the first member, hence n + 1. A number
        // past the end gives an empty string, so a contains check fails instead of reading out of
        // range.
        QStringList members = compact.split(QStringLiteral("<gml:featureMember>"));
        return members.value(n + 1).section(QStringLiteral("</gml:featureMember>"), 0, 0);
    }
    template <class T>
    T& add(const QString& handle, const QString& layer, const QString& attrs)
    {
        // Tests go on using the returned reference after adding more elements, so the model has to
        // keep an element at its address while it grows.
        T& e = model.Add<T>();
        e.Handle = handle;
        e.Layer = layer;
        e.XDataString = attrs;
        return e;
    }
    CmPolylineEntity& polyline(const QString& handle, const QString& layer, const QString& attrs,
                               std::initializer_list<PointXY> points, bool closed = false)
    {
        auto& l = add<CmPolylineEntity>(handle, layer, attrs);
        for (const PointXY p : points)
            l.AddVertex(p.x, p.y, 0);
        // The first vertex is not repeated here. The writer closes the ring: four vertices come
        // out as five positions.
        l.Closed = closed;
        return l;
    }

    QTemporaryDir dir;
    CmEntities model;
    std::vector<GmlRule> rules;
    GmlWriteRequest request;
    QString path;
    QByteArray bytes;
    QString compact;
};

TEST_F(GmlWriterTest, AnEmptyModelWritesNoFile)
{
    // The rule is a usable one, so it is the lack of elements that keeps the file from being
    // written.
    rules = {TestRule("KOD=A;LA=L", "GM_Curve", "")};
    const GmlWriteResult result = write();
    EXPECT_FALSE(result.written);
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST_F(GmlWriterTest, NamespacesAndSchemasOfTheChosenBases)
{
    polyline("1", "L", "KOD=A", {{0, 0}, {1, 1}});
    rules = {TestRule("KOD=A;LA=L", "GM_Curve", "")};
    request.baseFilter = ",GESUT,";
    request.options.XYGeodeticOrder = true;
    // This and the axis order have no element of their own here; the test finds them in the
    // description, as Ukl.Geod. and Obr.Tekst.90.
    request.options.TextRotZero = 90;
    ASSERT_TRUE(write().written);
    // Cut before the description, so that prefixes declared further down on single elements are
    // not collected.
    const QString header = QString::fromUtf8(bytes.left(bytes.indexOf("<gml:description>")));
    QStringList prefixes;
    for (const QRegularExpressionMatch& m : QRegularExpression("xmlns:(\\w+)=").globalMatch(header))
        prefixes << m.captured(1);
    EXPECT_EQ(prefixes, (QStringList{"gml", "gco", "gmd", "gsr", "gss", "gts", "xlink", "xsi", "ges", "bt"}));
    EXPECT_TRUE(header.contains(
        "xsi:schemaLocation=\"http://www.opengis.net/gml/3.2 http://schemas.opengis.net/gml/3.2.1/gml.xsd "
        "urn:gugik:specyfikacje:gmlas:geodezyjnaEwidencjaSieciUzbrojeniaTerenu:1.0 GESUT.xsd\""));
    EXPECT_TRUE(compact.contains("<gml:description>Ukl.Geod. Obr.Tekst.90</gml:description>"));
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
    // Equal counts mean that each line feed has its carriage return, with no bare one from a value
    // or a template.
    EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n"));

    // The second write names other bases. GESUT is not among them and no rule writes ges, so that
    // prefix must be gone from the file.
    request.baseFilter = ",EGiB,BDOT500,BDSOG,PRPOG,PKP,";
    request.options.BtVersion = 1;
    rules = {TestRule("KOD=A;LA=L", "GM_Curve", "", "egb:EGB_Budynek", "EGiB")};
    ASSERT_TRUE(write().written);
    EXPECT_TRUE(bytes.contains("BDZ_BDOT500.xsd"));
    EXPECT_TRUE(bytes.contains("EGB_EGiB.xsd"));
    // Several bases are listed, yet the same schema file is named a single time.
    EXPECT_EQ(bytes.count("OS_Osnowa.xsd"), 1);
    EXPECT_TRUE(bytes.contains("xmlns:pkp="));
    EXPECT_FALSE(bytes.contains("xmlns:ges="));
    // A prefix a rule writes is declared though no base names it; another in an attribute
    // string is declared where it is written.
    GmlRule own = TestRule("KOD=A;LA=L", "GM_Curve", "ot:nazwa=x;q:inny=y", "ot:OT_Obiekt", "BDOT500");
    rules = {own};
    ASSERT_TRUE(write().written);
    EXPECT_TRUE(bytes.contains("xmlns:ot=\"urn:gugik:specyfikacje:gmlas:bazaDanychObiektowTopograficznych500:1.0\""));
    EXPECT_EQ(XmllintErrors(path), "");
}

TEST_F(GmlWriterTest, EveryGeometry)
{
    polyline("1", "L", "KOD=A", {{0, 0}, {10, 0}, {10, 10}});
    polyline("2", "L", "KOD=A", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
    auto& arcs = add<CmPolyarcEntity>("3", "L", "KOD=A");
    // A bulge of 1 is a half circle. From (0,0) to (10,0) its centre is (5,0) and its radius 5,
    // and a positive bulge runs counter-clockwise, so the middle point expected below is (5,-5).
    arcs.AddVertexB(0, 0, 0, 1.0);
    arcs.AddVertex(10, 0, 0);
    auto& circle = add<CmCircleEntity>("4", "L", "KOD=A");
    circle.radius = 2;
    auto& arc = add<CmArcEntity>("5", "L", "KOD=A");
    arc.radius = 5;
    // Sweeping by -0.5 from 1.0 ends at 0.5, so the file has to say 0.5 to 1.0.
    arc.startAngle = 1.0;
    arc.sweepAngle = -0.5;
    auto& symbol = add<CmSymbolEntity>("6", "L", "KOD=A");
    symbol.x = 3;
    symbol.y = 4;
    // Members follow the order of the rules and then that of the model: elements 2 and 4 as
    // surfaces, 1, 3 and 5 as curves, 6 as a point. The numbers given to member() below rest on
    // this.
    rules = {TestRule("KOD=A;LA=L", "GM_Surface", "a=1"), TestRule("KOD=A;LA=L", "GM_Curve", "a=2"),
             TestRule("KOD=A;LA=L", "GM_Point", "a=3")};
    rules[1].AtFlag = true;
    request.srsName = "EPSG:2180";
    const GmlWriteResult result = write();
    ASSERT_TRUE(result.written);
    EXPECT_EQ(result.features, 6);
    EXPECT_EQ(result.skipped, 0);
    // The generated ids are not what is tested here; without them the rest can be compared as
    // fixed text.
    auto stripIds = [](QString s) { return s.remove(QRegularExpression(" gml:id=\"[^\"]*\"")); };
    // The closed polyline and the circle are surfaces; the open one is a curve.
    EXPECT_TRUE(member(0).contains("<ges:a>1</ges:a><ges:geometria")) << member(0).toStdString();
    EXPECT_TRUE(stripIds(member(0)).contains(
        "<ges:geometria srsName=\"EPSG:2180\"><gml:patches><gml:PolygonPatch><gml:exterior><gml:LinearRing>"
        "<gml:posList>0.0000 0.0000 10.0000 0.0000 10.0000 10.0000 0.0000 10.0000 0.0000 0.0000</gml:posList>"))
        << member(0).toStdString();
    // A circle is a single segment with centre and radius, not a list of points. The centre was
    // not set and comes out as 0,0.
    EXPECT_TRUE(stripIds(member(1)).contains(
        "<gml:exterior><gml:Ring><gml:curveMember><gml:Curve><gml:segments><gml:CircleByCenterPoint numArc=\"1\">"
        "<gml:pos>0.0000 0.0000</gml:pos><gml:radius uom=\"m\">2.0000</gml:radius>"))
        << member(1).toStdString();
    // In a curve the reference system stands on gml:Curve, while for the surface above and the
    // point below it stands on the geometry element itself.
    EXPECT_TRUE(stripIds(member(2)).contains(
        "<ges:geometria><gml:Curve srsName=\"EPSG:2180\"><gml:segments><gml:LineStringSegment><gml:posList>"
        "0.0000 0.0000 10.0000 0.0000 10.0000 10.0000</gml:posList></gml:LineStringSegment>"))
        << member(2).toStdString();
    EXPECT_TRUE(member(3).contains("<gml:ArcString numArc=\"1\"><gml:posList>0.0000 0.0000 5.0000 -5.0000 "
                                   "10.0000 0.0000</gml:posList></gml:ArcString>"))
        << member(3).toStdString();
    // An arc of negative sweep starts where its sweep ends.
    EXPECT_TRUE(member(4).contains("<gml:startAngle uom=\"rad\">0.50000000</gml:startAngle>"
                                   "<gml:endAngle uom=\"rad\">1.00000000</gml:endAngle>"))
        << member(4).toStdString();
    EXPECT_TRUE(stripIds(member(5)).contains(
        "<ges:geometria srsName=\"EPSG:2180\"><gml:pos>3.0000 4.0000</gml:pos></ges:geometria>"))
        << member(5).toStdString();
    EXPECT_EQ(XmllintErrors(path), "");
}

TEST_F(GmlWriterTest, IdentifiersValidUniqueAndCounted)
{
    // The version holds colons, which an XML id may not contain. The gml:id expected below has
    // hyphens in their place, and gml:identifier keeps the colons.
    const QString ids = "bt:BT_Identyfikator=(bt:lokalnyId=abc;bt:przestrzenNazw=PL.X;bt:wersjaId=2020-01-01T10:00:00)";
    polyline("1", "L", "KOD=A;" + ids, {{0, 0}, {1, 0}});
    polyline("2", "L", "KOD=A;" + ids, {{0, 0}, {2, 0}}); // a copy made in the CAD
    // The blank in the local id cannot stand in an XML id, so this line is expected under a
    // generated one.
    polyline("3", "L", "KOD=A;bt:lokalnyId=1 2;bt:przestrzenNazw=PL.X", {{0, 0}, {3, 0}});
    // No handle and no identifier: there is nothing lasting to build an id from, so the writer
    // falls back on the run's prefix and leaves gml:identifier out.
    polyline("", "L", "KOD=A", {{0, 0}, {4, 0}});
    polyline("5", "L", "KOD=B", {{0, 0}, {5, 0}}); // no rule for it
    add<CmTextEntity>("6", "L", "KOD=A").Text = "sam";
    rules = {TestRule("KOD=A;LA=L", "GM_Curve", "nazwa=$attr(x)")};
    const GmlWriteResult result = write();
    ASSERT_TRUE(result.written);
    EXPECT_EQ(result.features, 4);
    // The line with KOD=B and the text, which the curve rule does not take although its attributes
    // match.
    EXPECT_EQ(result.skipped, 2);
    // A run of its own with the same moment as the request, so its prefix and guids agree with
    // those in the file.
    const GmlRunState run(TestMoment());
    EXPECT_TRUE(member(0).startsWith("<ges:GES_PrzewodWodociagowy gml:id=\"PL.X_abc_2020-01-01T10-00-00\">"
                                     "<gml:identifier codeSpace=\"http://rejestr.example/id\">"
                                     "urn:pzgik:id:PL.X:abc:2020-01-01T10:00:00</gml:identifier>"))
        << member(0).toStdString();
    // The first holder of an identifier keeps it. The second gets a new one made of the base, the
    // guid of its handle and the moment of the run, with hyphens for colons.
    const QString copy = "PL.PZGiK.0.GESUT_" + HandleToGuidForTest(run, "2") + "_2024-03-07T09-05-04";
    EXPECT_TRUE(member(1).startsWith("<ges:GES_PrzewodWodociagowy gml:id=\"" + copy + "\">")) << member(1).toStdString();
    EXPECT_TRUE(member(2).startsWith("<ges:GES_PrzewodWodociagowy gml:id=\"PL.PZGiK.0.GESUT_")) << member(2).toStdString();
    EXPECT_TRUE(member(3).startsWith("<ges:GES_PrzewodWodociagowy gml:id=\"ID-" + run.IdPrefix())) << member(3).toStdString();
    EXPECT_FALSE(member(3).contains("gml:identifier"));
    EXPECT_TRUE(OracleFeatures(path)["uniqueIds"].toBool());
    EXPECT_EQ(XmllintErrors(path), "");
}

TEST_F(GmlWriterTest, LabelsAndPresentationObjects)
{
    auto& building = polyline("B1", "BUD", "KOD=BUD;", {{0, 0}, {20, 0}, {20, 20}, {0, 20}}, true);
    (void)building;
    // This text has no LINK. It belongs to the building because it lies inside it, at (5,5), on
    // the layer that the rule's LA_ names.
    auto& inside = add<CmTextEntity>("T1", "BUD_OPIS", "");
    inside.Text = "mj";
    inside.x = 5;
    inside.y = 5;
    inside.FontHeight = 2;
    // Width over height is written as the proportion: 1.5 / 2 gives prop:0.75.
    inside.FontWidith = 1.5;
    // Clockwise in the model: 10 degrees counter-clockwise.
    inside.rotation = -10 * std::numbers::pi / 180;
    inside.alignment = 25;
    // Tied by LINK to the handle P1, on a layer no rule names. The symbol is added to the model
    // after this text, so the link must be found whatever the order of the elements.
    auto& linked = add<CmTextEntity>("T2", "INNE", "LINK=P1");
    linked.Text = "12,5";
    linked.x = 50;
    linked.y = 50;
    // Alignment 30 comes out as justyfikacja 5, and the 25 above as 1 with just:L.
    linked.alignment = 30;
    linked.Leader = std::make_unique<CmPolylineEntity>();
    linked.Leader->AddVertex(40, 40, 0); // a leader of one vertex has no line to write
    auto& pole = add<CmSymbolEntity>("P1", "SLUPY", "KOD=SLUP");
    pole.x = 48;
    pole.y = 48;
    // 0.5 rad is 28.648 degrees, and the symbol's own rotation is written as just that, without
    // the 90 of the text option.
    pole.rotation = 0.5;
    rules = {TestRule("KOD=BUD;LA=BUD;LA_=BUD_OPIS", "GM_Surface", "idIIP=($idiip);a=1", "egb:EGB_Budynek", "EGiB"),
             TestRule("KOD=SLUP;LA=SLUPY", "GM_Point", "b=2")};
    request.options.ExportEditorial = true;
    // The label turned by 10 degrees is expected as 90 - 10 = 80.000.
    request.options.TextRotZero = 90;
    request.scaleText = "500";
    const GmlWriteResult result = write();
    ASSERT_TRUE(result.written);
    EXPECT_EQ(result.features, 2);
    // Each presentation object follows its feature: member 0 is the building, 1 its label, 2 the
    // pole, 3 the pole's label. The two texts count here and not as skipped.
    EXPECT_EQ(result.presentations, 2);
    EXPECT_EQ(result.skipped, 0);
    const QString label = member(1).remove(QRegularExpression(" gml:id=\"[^\"]*\""));
    EXPECT_TRUE(label.startsWith("<bt:KR_ObiektKarto><bt:mianownikSkali>500</bt:mianownikSkali>"
                                 "<bt:kodKarto>BUD</bt:kodKarto><bt:geometriaKarto></bt:geometriaKarto>"
                                 "<bt:etykieta><bt:KR_Etykieta><bt:tekst>mj</bt:tekst><bt:geometriaKarto><gml:Point>"
                                 "<gml:description>prop:0.75 just:L x:5.0000 y:5.0000</gml:description>"
                                 "<gml:pos>5.0000 5.0000</gml:pos></gml:Point></bt:geometriaKarto>"
                                 "<bt:katObrotu>80.000</bt:katObrotu><bt:justyfikacja>1</bt:justyfikacja>"
                                 "</bt:KR_Etykieta></bt:etykieta><bt:parametr>0</bt:parametr><bt:warstwa>BUD</bt:warstwa>"
                                 "<bt:obiektPrzedstawiany><bt:BT_ReferencjaDoObiektu><bt:idIIP><bt:BT_Identyfikator>"))
        << label.toStdString() << "\n" << bytes.toStdString();
    const QString symbol = member(3).remove(QRegularExpression(" gml:id=\"[^\"]*\""));
    EXPECT_TRUE(symbol.contains("<bt:tekst>12,5</bt:tekst>")) << symbol.toStdString();
    EXPECT_FALSE(symbol.contains("odnosnik"));
    EXPECT_TRUE(symbol.contains("<bt:justyfikacja>5</bt:justyfikacja></bt:KR_Etykieta></bt:etykieta>"
                                "<bt:parametr>0</bt:parametr><bt:warstwa>SLUPY</bt:warstwa>"
                                "<bt:katObrotu>28.648</bt:katObrotu><bt:obiektPrzedstawiany>"))
        << symbol.toStdString();
    EXPECT_EQ(XmllintErrors(path), "");

    // An unrotated label has no rotation, whatever "Rot. 90" adds.
    inside.rotation = 0;
    // The same model is written once more, so the flag is cleared on every element and the second
    // run does not depend on what the first left there.
    for (const auto& e : model.EntList())
        e->Selected = false;
    ASSERT_TRUE(write().written);
    EXPECT_FALSE(member(1).contains("<bt:etykieta><bt:KR_Etykieta><bt:tekst>mj</bt:tekst><bt:katObrotu>"));
    // Looks at the label alone, up to its closing tag, because a rotation of the object itself
    // would come after it.
    EXPECT_FALSE(member(1).section("</bt:etykieta>", 0, 0).contains("katObrotu"));
}

TEST_F(GmlWriterTest, LabelsOfVersionOneWithTheirLeaders)
{
    polyline("B1", "BUD", "KOD=BUD;", {{0, 0}, {20, 0}, {20, 20}, {0, 20}}, true);
    auto& text = add<CmTextEntity>("T1", "BUD", "LINK=B1");
    text.Text = "1";
    text.x = 30;
    text.y = 30;
    // The height 2 shows up twice below, as wysCzcionki 200 and as wys:2.00, and the equal width
    // gives prop:1.00. The alignment is left at its default, which is written as just:LG.
    text.FontHeight = 2;
    text.FontWidith = 2;
    text.Leader = std::make_unique<CmPolylineEntity>();
    // Drawn from the building towards the text. The file has the positions the other way round,
    // beginning at (31,29) by the text and ending at (10,10).
    for (const PointXY p : {PointXY{10, 10}, PointXY{29, 29}, PointXY{31, 29}})
        text.Leader->AddVertex(p.x, p.y, 0);
    rules = {TestRule("KOD=BUD;LA=BUD", "GM_Surface", "a=1", "egb:EGB_Budynek", "EGiB")};
    request.options.ExportEditorial = true;
    request.options.BtVersion = 1;
    ASSERT_TRUE(write().written);
    const QString label = member(1).remove(QRegularExpression(" gml:id=\"[^\"]*\""));
    EXPECT_TRUE(label.contains("<bt:etykieta><bt:tekst>1</bt:tekst><bt:czcionka><bt:KR_KrojPisma>"
                               "<bt:nazwaCzcionki>Arial</bt:nazwaCzcionki><bt:wysCzcionki>200</bt:wysCzcionki>"))
        << label.toStdString();
    EXPECT_TRUE(label.contains("<gml:description>wys:2.00 prop:1.00 just:LG x:30.0000 y:30.0000</gml:description>"))
        << label.toStdString();
    EXPECT_TRUE(label.contains("<bt:odnosnik><bt:KR_Odnosnik><bt:polozenie><gml:pos>31.0000 29.0000</gml:pos></bt:polozenie>"
                               "<bt:polozenie><gml:pos>29.0000 29.0000</gml:pos></bt:polozenie><bt:polozenie>"
                               "<gml:pos>10.0000 10.0000</gml:pos></bt:polozenie></bt:KR_Odnosnik></bt:odnosnik>"))
        << label.toStdString();
    // This version of the schema has a numbered name for the reference to the object, unlike the
    // one in the test before.
    EXPECT_TRUE(label.contains("<bt:obiektPrzedstawiany1>"));
    EXPECT_EQ(XmllintErrors(path), "");
}

TEST_F(GmlWriterTest, LandCoverSurfacesWithHoles)
{
    // The value of OFU comes from the INFO symbol's attributes, so finding Ł in the surface shows
    // that the symbol was matched to the ring around it.
    rules = landCover("idIIP=($idiip);OFU=$attr(R)");
    request.options.CoverDetection = true;
    request.options.ExportEditorial = true;
    const GmlWriteResult result = write();
    ASSERT_TRUE(result.written);
    // One surface for two rings: the inner one becomes a hole and not a second surface.
    EXPECT_EQ(result.coverSurfaces, 1);
    EXPECT_EQ(result.features, 1);
    EXPECT_EQ(result.skipped, 0);
    EXPECT_TRUE(member(0).contains("<egb:OFU>Ł</egb:OFU>")) << member(0).toStdString();
    EXPECT_TRUE(member(0).contains("<gml:interior><gml:LinearRing>")) << member(0).toStdString();
    EXPECT_TRUE(member(1).contains("<bt:tekst>Ł</bt:tekst>")) << member(1).toStdString();
    EXPECT_EQ(XmllintErrors(path), "");

    const QJsonArray features = OracleFeatures(path)["features"].toArray();
    // The outside reader counts members, so the label is there beside the surface, while the
    // result's features counted the surface alone.
    ASSERT_EQ(features.size(), 2);
    const QJsonObject surface = features[0].toObject();
    EXPECT_EQ(surface["holes"].toInt(), 1);
    EXPECT_TRUE(surface["valid"].toBool());
    // The outer square less the hole: 10000 - 400 = 9600.
    EXPECT_NEAR(surface["area"].toDouble(), 100 * 100 - 20 * 20, 1e-6);
}

// A land-cover surface is written after the features: a name of its template that XML readers
// would refuse leaves the file there as it was all the same.
TEST_F(GmlWriterTest, ARefusedNameOfALandCoverSurfaceWritesNoFile)
{
    rules = landCover(QStringLiteral("idIIP=($idiip);srednica\u050Aom=$attr(R)"));
    request.options.CoverDetection = true;
    // The same path that write() will choose, so the export meets a file that is already there.
    path = dir.filePath("out.gml");
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("earlier");
    old.close();
    const GmlWriteResult result = write();
    EXPECT_FALSE(result.written);
    // A refusal is an error and not a stop by the user, and the result keeps the two apart.
    EXPECT_FALSE(result.stopped);
    // The name in the message has the prefix egb, though the template wrote none: a bare name
    // takes that of the rule. No element of the drawing is named, in contrast to the test of
    // refused names further down.
    EXPECT_EQ(result.error, QStringLiteral("Nazwa „egb:srednica\u050Aom” nie jest nazwą XML."));
    EXPECT_EQ(bytes, "earlier");
    // The folder holds the old file and nothing else, so no partly written file stays beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"out.gml"});
}

TEST_F(GmlWriterTest, SurfaceAreasAreThoseOfTheDrawing)
{
    auto& rounded = add<CmPolyarcEntity>("1", "L", "KOD=A");
    // A 20 x 10 rectangle whose right side bulges out by a half circle of radius 5.
    rounded.AddVertex(0, 0, 0);
    // The bulge belongs to the side that starts at this vertex, from (20,0) to (20,10). Running
    // counter-clockwise it swings out to the right of x = 20 and adds half of a circle of radius 5
    // to the area.
    rounded.AddVertexB(20, 0, 0, 1.0);
    rounded.AddVertex(20, 10, 0);
    rounded.AddVertex(0, 10, 0);
    rounded.Closed = true;
    auto& disc = add<CmCircleEntity>("2", "L", "KOD=A");
    disc.x = 100;
    disc.radius = 3;
    polyline("3", "L", "KOD=A", {{0, 50}, {10, 50}, {10, 60}, {0, 60}, {0, 50}}); // closed by its ends
    rules = {TestRule("KOD=A;LA=L", "GM_Surface", "")};
    rules[0].AtFlag = true;
    // The file now has the northing first, together with the urn form of the reference system. The
    // areas and bounds must come out as if nothing had been swapped.
    request.options.XYGeodeticOrder = true;
    request.srsName = "urn:ogc:def:crs:EPSG::2180";
    ASSERT_TRUE(write().written);
    EXPECT_EQ(XmllintErrors(path), "");
    const QJsonArray features = OracleFeatures(path)["features"].toArray();
    ASSERT_EQ(features.size(), 3);
    // 200 + 39.27 = 239.27. The curved surfaces are compared to within 0.01, the square of
    // straight sides to within 1e-9.
    EXPECT_NEAR(features[0].toObject()["area"].toDouble(), 200 + std::numbers::pi * 25 / 2, 0.01);
    EXPECT_NEAR(features[1].toObject()["area"].toDouble(), std::numbers::pi * 9, 0.01);
    EXPECT_NEAR(features[2].toObject()["area"].toDouble(), 100, 1e-9);
    // The disc has its centre at (100,0) and radius 3, so its lowest corner is (97,-3). Swapped
    // axes would give -3 first.
    const QJsonArray bounds = features[1].toObject()["bounds"].toArray();
    EXPECT_NEAR(bounds[0].toDouble(), 97, 1e-6); // the easting, whatever order the file has
    EXPECT_NEAR(bounds[1].toDouble(), -3, 1e-6);
}

TEST_F(GmlWriterTest, HostileValuesComeOutWellFormedAndUnchanged)
{
    // Quotes, an ampersand, angle brackets and parentheses, but no semicolon, which would end the
    // item in the attribute string.
    const QString value = "Zażółć \"gęślą\" & <jaźń> 'x' (stara)";
    const QString longValue = QString(4000, u'ą');
    // The literal is split after \x01 because a b right behind it would be read as another
    // hexadecimal digit of the escape.
    polyline("1", "L", "KOD=A;nazwa=" + value + ";opis=" + longValue + ";ctrl=a\x01" "b", {{0, 0}, {1, 0}});
    auto& text = add<CmTextEntity>("2", "L", "LINK=1");
    // Semicolons and unbalanced parentheses are allowed here, as this is the text of an element
    // and not a parameter string. It has to come through without being parsed as one.
    text.Text = "(125.34);a|b=c \"q\" <&> ;; ))";
    // $attr() with nothing in it takes the attribute of the item's own name, as the values found
    // below show. The last item puts special characters into an XML attribute.
    rules = {TestRule("KOD=A;LA=L", "GM_Curve", "nazwa=$attr();opis=$attr();ctrl=$attr();atr(x='a<&\"b')=1")};
    request.options.ExportEditorial = true;
    ASSERT_TRUE(write().written);
    EXPECT_EQ(XmllintErrors(path), "");
    const QJsonObject texts = OracleFeatures(path)["features"].toArray()[0].toObject()["texts"].toObject();
    EXPECT_EQ(texts["nazwa"].toArray()[0].toString(), value);
    EXPECT_EQ(texts["opis"].toArray()[0].toString(), longValue);
    // XML 1.0 has no way to write the character 0x01, so it is dropped and its neighbours close
    // up.
    EXPECT_EQ(texts["ctrl"].toArray()[0].toString(), "ab");
    const QJsonObject label = OracleFeatures(path)["features"].toArray()[1].toObject()["texts"].toObject();
    EXPECT_EQ(label["tekst"].toArray()[0].toString(), text.Text);
    // Checked on the raw bytes, since compact holds the decoded value.
    EXPECT_TRUE(bytes.contains("x=\"a&lt;&amp;&quot;b\""));
}

TEST_F(GmlWriterTest, AFailedExportKeepsTheOldFile)
{
    polyline("1", "L", "KOD=A", {{0, 0}, {1, 0}});
    rules = {TestRule("KOD=A;LA=L", "GM_Curve", "")};
    path = dir.filePath("out.gml");
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("earlier");
    old.close();
    request.cancelled = [] { return true; };
    // Enough elements for the run to come to asking whether it is cancelled. The handles begin at
    // 10 and so do not repeat the 1 above.
    for (int i = 0; i < 600; ++i)
        polyline(QString::number(i + 10), "L", "KOD=A", {{0, 0}, {1, 0}});
    const GmlWriteResult stopped = write();
    EXPECT_TRUE(stopped.stopped);
    EXPECT_FALSE(stopped.written);
    EXPECT_EQ(bytes, "earlier");
    // Neither a stopped run nor its partial output may leave a second file behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"out.gml"});

    // A folder that is not there: the file system's error.
    request.cancelled = {};
    // write() would put its own path back, so WriteGml is called directly. The rules and the code
    // space are still in the request from the call above.
    request.fileName = dir.filePath("brak/out.gml");
    request.model = &model;
    const GmlWriteResult failed = WriteGml(request);
    EXPECT_FALSE(failed.written);
    EXPECT_FALSE(failed.error.isEmpty());
    // The writer does not create the missing folder.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("brak")));
}

// A name XML readers would refuse writes no file: the result says which name and which element
// of the drawing holds it, and the file there was stays as it was. A blank kept in a rule's
// name, a prefix without a name, a letter outside XML's classes in a template, and a structure
// of an element's attribute whose name holds a blank.
TEST_F(GmlWriterTest, ANameReadersRefuseWritesNoFile)
{
    // The element name of the rule, its template, and the name that the error must quote, blanks
    // included.
    struct Case
    {
        const char* element;
        const char* childs;
        const char* refused;
    };
    const Case cases[] = {
        {"ges:GES_Przewod ", "", "ges:GES_Przewod "},
        {"ges:", "", "ges:"},
        {"ges:GES_Przewod", "srednica\u050Aom=1", "ges:srednica\u050Aom"},
        {"ges:GES_Przewod", "nazwa=$attr()", "ges:imie nazwisko"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refused);
        // The old file is written afresh in each round, so each case shows by itself that the file
        // is kept.
        QFile old(dir.filePath("out.gml"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
        old.write("earlier");
        old.close();
        // Empties the model from the front, so that each case has the single element 1A for the
        // message to name.
        while (model.Count() > 0)
            model.TakeEntity(0);
        // The structure's inner name holds a blank. It matters in the last case alone, where the
        // template asks for nazwa; the other three are refused for names of the rule.
        polyline("1A", "L", "KOD=A;nazwa=(imie nazwisko=Jan)", {{0, 0}, {1, 0}});
        rules = {TestRule("KOD=A;LA=L", "GM_Curve", QString::fromUtf8(c.childs), QString::fromUtf8(c.element))};
        const GmlWriteResult result = write();
        EXPECT_FALSE(result.written);
        EXPECT_FALSE(result.stopped);
        // The message leads the user to the element by its handle and layer, 1A on L.
        EXPECT_EQ(result.error, QStringLiteral("Nazwa „%1” nie jest nazwą XML. Występuje w atrybutach elementu 1A na "
                                               "warstwie „L”.")
                                    .arg(QString::fromUtf8(c.refused)));
        EXPECT_EQ(bytes, "earlier");
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"out.gml"});
    }
}

TEST_F(GmlWriterTest, DifferenceFilesEndChangedAndRemovedObjects)
{
    // A named local, so it lives until the end of the test and covers the write below.
    const ScopedDictionaries dictionaries("BAZA\t\todniesienieDoBazy\n\t\t\tGESUT\tges\n");
    // The old and the new model build their attributes with the same function, so L1 and L2 can
    // differ from their old selves in geometry alone.
    auto feature = [](const QString& local) {
        return "bt:BT_Identyfikator=(bt:lokalnyId=" + local +
               ";bt:przestrzenNazw=PL.X;bt:wersjaId=2020-01-01T00:00:00);$geom;"
               "bt:cyklZyciaObiektu=(bt:BT_CyklZyciaInfo=(bt:poczatekWersjiObiektu=2020-01-01T00:00:00))";
    };
    polyline("1", "SIEC", "KOD=A;" + feature("L1"), {{0, 0}, {1, 0}});
    polyline("2", "SIEC", "KOD=A;" + feature("L2"), {{0, 0}, {2, 0}}); // moved since
    CmEntities old;
    // An element as an import of an earlier file leaves it: its handle is the feature's gml:id,
    // with hyphens in the time, and its attributes begin with the import's own items. The x of the
    // second vertex decides whether the geometry has changed.
    auto oldFeature = [&](const QString& local, const QString& attrs, double x) {
        auto& e = old.Add<CmPolylineEntity>();
        e.Layer = "_nierozpoznane";
        e.XDataString = "GPt=0;GNt=ges;GOn=GES_PrzewodWodociagowy;" + attrs;
        e.Handle = "PL.X_" + local + "_2020-01-01T00-00-00";
        e.AddVertex(0, 0, 0);
        e.AddVertex(x, 0, 0);
    };
    oldFeature("L1", feature("L1"), 1);
    // The length was 1.5 and is now 2, which makes L2 the changed object; L1 is 1 in both models.
    oldFeature("L2", feature("L2"), 1.5);
    // L3 and L4 have no counterpart in the new model, so they count as removed.
    oldFeature("L3", feature("L3"), 3);
    // Without a life cycle, and with a version that is no time. Nothing of it is expected in the
    // file.
    oldFeature("L4", "bt:BT_Identyfikator=(bt:lokalnyId=L4;bt:przestrzenNazw=PL.X;bt:wersjaId=x);$geom", 4);
    rules = {TestRule("KOD=A;LA=SIEC", "GM_Curve", "")};
    // Giving an old model is what turns the export into a difference file.
    request.oldModel = &old;
    request.baseFilter = ",GESUT,";
    request.options.ExportEditorial = true; // no editorial elements in a difference file
    const GmlWriteResult result = write();
    ASSERT_TRUE(result.written);
    // L1 once, L2 twice as its new and its old version, and L3 ended. The count of ended versions
    // is one, although both L2 and L3 get an end.
    EXPECT_EQ(result.features, 4);
    EXPECT_EQ(result.endedVersions, 1);
    EXPECT_EQ(result.presentations, 0);
    EXPECT_EQ(XmllintErrors(path), "");
    // The changed object: its new version, then the old one ended.
    EXPECT_TRUE(member(0).contains("<bt:lokalnyId>L1</bt:lokalnyId>"));
    // The new version of L2 takes the moment of the run in place of the 2020 one, both as its
    // version id and as its beginning.
    EXPECT_TRUE(member(1).contains("<bt:wersjaId>2024-03-07T09:05:04</bt:wersjaId>")) << member(1).toStdString();
    EXPECT_TRUE(member(1).contains("<bt:poczatekWersjiObiektu>2024-03-07T09:05:04</bt:poczatekWersjiObiektu>"));
    EXPECT_TRUE(member(2).contains("<bt:lokalnyId>L2</bt:lokalnyId>"));
    EXPECT_TRUE(member(2).contains("<bt:koniecWersjiObiektu>2024-03-07T09:05:04</bt:koniecWersjiObiektu>"))
        << member(2).toStdString();
    EXPECT_TRUE(member(3).contains("<bt:lokalnyId>L3</bt:lokalnyId>"));
    // A removed object ends with a date alone, while the ended version above has the time as well.
    EXPECT_TRUE(member(3).contains("<ges:koniecObiekt>2024-03-07</ges:koniecObiekt>")) << member(3).toStdString();
    EXPECT_FALSE(compact.contains("<bt:lokalnyId>L4</bt:lokalnyId>"));
    // The import's names of an unrecognised feature are no items of it.
    for (const char* item : {"GPt", "GNt", "GOn"})
        EXPECT_FALSE(compact.contains(item)) << item;
}

TEST_F(GmlWriterTest, OutsideReadersCountTypesAndExtents)
{
    polyline("1", "L", "KOD=A", {{7000000, 5600000}, {7000100, 5600000}, {7000100, 5600050}});
    polyline("2", "L", "KOD=A", {{7000000, 5600000}, {7000010, 5600000}, {7000010, 5600010}, {7000000, 5600010}}, true);
    auto& point = add<CmSymbolEntity>("3", "L", "KOD=A");
    point.x = 7000050;
    point.y = 5600020;
    rules = {TestRule("KOD=A;LA=L", "@GM_Surface", "", "egb:EGB_Budynek", "EGiB"),
             TestRule("KOD=A;LA=L", "GM_Curve", "", "ges:GES_PrzewodWodociagowy"),
             TestRule("KOD=A;LA=L", "GM_Point", "", "bdz:OT_Drzewo", "BDOT500")};
    for (GmlRule& r : rules) {
        r.AtFlag = true;
        // The rules get the flag and a target without the @ sign, so the first rule ends up in the
        // same form as the other two.
        r.Target.remove('@');
    }
    // The easting comes first in the file, so the extents that ogrinfo prints can be compared
    // directly with the coordinates above.
    request.options.XYGeodeticOrder = false;
    request.srsName = "EPSG:2180";
    ASSERT_TRUE(write().written);
    EXPECT_EQ(XmllintErrors(path), "");
    // One layer for each element type, here in the order of the rules. The single point has an
    // extent whose two corners are the same.
    EXPECT_EQ(OgrLayers(path),
              (QStringList{"EGB_Budynek: Polygon, 1, (7000000.000000, 5600000.000000) - (7000010.000000, 5600010.000000)",
                           "GES_PrzewodWodociagowy: Line String, 1, (7000000.000000, 5600000.000000) - (7000100.000000, 5600050.000000)",
                           "OT_Drzewo: Point, 1, (7000050.000000, 5600020.000000) - (7000050.000000, 5600020.000000)"}));
}

} // namespace
