// The GML reader: our own files read back as they were drawn, files written by GDAL in GML 2 and
// 3.2 with other prefixes, the import rules and labels, the order of the axes, and what a broken
// file says.

#include "exchange/gml/gmlreader.h"

#include "coordsys/systemtable.h"
#include "exchange/gml/gmlwriter.h"
#include "common/paramstring.h"
#include "model/cadmodel.h"
#include "tests/exchange/gmltestsupport.h"
#include "tests/support/sandbox.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// 1992 system: easting 450 000, northing 300 000 (both readings lie in the system).
constexpr double kReadE = 450000;
constexpr double kReadN = 300000;

class GmlReaderTest : public ::testing::Test
{
protected:
    GmlReaderTest()
    {
        // The table of systems is looked for in the program's folder.
        EXPECT_TRUE(QFile::copy(QStringLiteral(VELMAR_DATA_DIR "/proj.txt"), sandbox.programFolder() + "/proj.txt"));
        request.now = TestMoment();
    }

    template <class T>
    T& add(const QString& handle, const QString& layer, const QString& attrs)
    {
        T& e = written.Add<T>();
        e.Handle = handle;
        e.Layer = layer;
        e.XDataString = attrs;
        return e;
    }

    QString write(const std::vector<GmlRule>& rules)
    {
        const QString path = dir.filePath("zapis.gml");
        request.fileName = path;
        request.model = &written;
        request.rules = &rules;
        request.baseFilter = QStringLiteral(",GESUT,EGiB,BDOT500,");
        request.identifierCodeSpace = QStringLiteral("http://rejestr.example/id");
        const GmlWriteResult result = WriteGml(request);
        EXPECT_TRUE(result.written) << result.error.toStdString();
        return path;
    }

    GmlReadResult read(const QString& path, const std::vector<GmlRule>* rules = nullptr)
    {
        GmlReadRequest r;
        r.fileName = path;
        r.rules = rules;
        r.options = &options;
        r.systems = &systems;
        r.askGeodetic = [this] {
            ++questions;
            return answer;
        };
        return ReadGmlFile(r, *model);
    }

    QString writeText(const QString& name, const QByteArray& text)
    {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return file.fileName();
    }

    // ogr2ogr's GML of a CSV of WKT geometries in its column "geometria" (GDAL names the
    // geometry property by it), with its creation options.
    QString ogrFile(const QString& name, const QByteArray& csv, const QStringList& options)
    {
        const QString source = writeText(name + ".csv", csv);
        const QString target = dir.filePath(name + ".gml");
        QStringList args{"-f", "GML", target, source, "-oo", "GEOM_POSSIBLE_NAMES=geometria", "-oo", "KEEP_GEOM_COLUMNS=NO",
                         "-a_srs", "EPSG:2180", "-nln", "dzialki"};
        for (const QString& o : options)
            args << "-dsco" << o;
        QProcess ogr;
        ogr.start("ogr2ogr", args);
        EXPECT_TRUE(ogr.waitForFinished(60000));
        EXPECT_EQ(ogr.exitCode(), 0) << ogr.readAllStandardError().toStdString();
        return target;
    }

    // A network line with its identifier, and its label "wA 110" at (dx, dy) from the origin of
    // the reading; and the export rule that writes the line's identifier.
    CmTextEntity& labelledLine(double dx, double dy)
    {
        auto& line = add<CmPolylineEntity>("10", "SIEC", "KOD=W;bt:lokalnyId=abc;bt:przestrzenNazw=PL.X");
        line.AddVertex(kReadE, kReadN, 0);
        line.AddVertex(kReadE + 40, kReadN, 0);
        auto& label = add<CmTextEntity>("11", "OPISY", "LINK=10");
        label.Text = "wA 110";
        label.x = kReadE + dx;
        label.y = kReadN + dy;
        label.FontHeight = 1.5;
        label.FontWidith = 1.5;
        label.alignment = 25;
        return label;
    }
    static std::vector<GmlRule> lineRules()
    {
        return {TestRule("KOD=W;LA=SIEC", "GM_Curve", "idIIP=(bt:BT_Identyfikator=(bt:lokalnyId=abc;bt:przestrzenNazw=PL.X))")};
    }

    CmEntity* entity(int i) const { return model->GetEntity(i); }
    // Reads go into an empty model again.
    void emptyModel() { model = std::make_unique<CmEntities>(); }

    Sandbox sandbox;
    QTemporaryDir dir;
    CoordinateSystemTable systems;
    CmEntities written;
    GmlWriteRequest request;
    std::unique_ptr<CmEntities> model = std::make_unique<CmEntities>();
    GmlOptions options;
    int questions = 0;
    bool answer = true;
};

TEST_F(GmlReaderTest, OurOwnFileReadsBackAsDrawn)
{
    const QString hostile = "Zażółć \"gęślą\" & <jaźń> 'x' (stara) róg x=1";
    auto& building = add<CmPolylineEntity>("1A", "BUD", "KOD=A;nazwa=" + hostile);
    for (const PointXY p : {PointXY{0, 0}, {20, 0}, {20, 20}, {0, 20}})
        building.AddVertex(kReadE + p.x, kReadN + p.y, 0);
    building.Closed = true;
    auto& road = add<CmPolyarcEntity>("2B", "DRO", "KOD=B");
    road.AddVertexB(kReadE, kReadN + 100, 0, 1.0);
    road.AddVertexB(kReadE + 10, kReadN + 100, 0, 0.0);
    road.AddVertex(kReadE + 10, kReadN + 130, 0);
    auto& arc = add<CmArcEntity>("3C", "DRO", "KOD=B");
    arc.x = kReadE + 50;
    arc.y = kReadN + 50;
    arc.radius = 5;
    arc.startAngle = 1.0;
    arc.sweepAngle = -0.5;
    auto& circle = add<CmCircleEntity>("4D", "DRO", "KOD=B");
    circle.x = kReadE + 70;
    circle.y = kReadN + 70;
    circle.radius = 2;
    auto& point = add<CmSymbolEntity>("5E", "PKT", "KOD=C");
    point.x = kReadE + 3;
    point.y = kReadN + 4;
    std::vector<GmlRule> rules{TestRule("KOD=A;LA=BUD", "GM_Surface", "nazwa=$attr();powtorzenie=x|y", "egb:EGB_Budynek", "EGiB"),
                               TestRule("KOD=B;LA=DRO", "GM_Curve", "rodzaj=droga", "bdz:BDZ_KrawedzJezdni", "BDOT500"),
                               TestRule("KOD=C;LA=PKT", "GM_Point", "obiekt=1A", "egb:EGB_ObiektTrwaleZwiazanyZBudynkiem", "EGiB")};
    rules[1].AtFlag = true;
    request.srsName = QStringLiteral("urn:ogc:def:crs:EPSG::2180");
    request.options.XYGeodeticOrder = true;
    const QString path = write(rules);

    options.XYGeodeticOrder = false;
    const GmlReadResult result = read(path);
    EXPECT_TRUE(result.complete) << result.error.toStdString();
    EXPECT_EQ(result.error, "");
    ASSERT_EQ(result.features, 5);
    ASSERT_EQ(model->Count(), 5);
    EXPECT_EQ(questions, 0);
    EXPECT_TRUE(options.XYGeodeticOrder); // the file's description says so

    const auto* surface = ExactlyAs<CmPolylineEntity>(entity(0));
    ASSERT_NE(surface, nullptr);
    EXPECT_TRUE(surface->Closed);
    ASSERT_EQ(surface->Vertices.Count(), 4);
    EXPECT_EQ(surface->Vertices.at(2).x, kReadE + 20);
    EXPECT_EQ(surface->Vertices.at(2).y, kReadN + 20);
    EXPECT_EQ(surface->Layer, "_nierozpoznane_EGB_Budynek");
    const QString attrs = surface->XDataString;
    EXPECT_TRUE(attrs.startsWith("GNt=egb;GOn=EGB_Budynek;")) << attrs.toStdString();
    EXPECT_EQ(GetParam(attrs, "egb:nazwa"), hostile);
    EXPECT_EQ(GetParam(attrs, "egb:powtorzenie"), "x|y");
    EXPECT_FALSE(attrs.contains("gml:identifier"));
    EXPECT_TRUE(attrs.contains(";$geom")) << attrs.toStdString();
    EXPECT_FALSE(surface->Handle.isEmpty());

    // The arcs come back with their bulges, the arc and the circle as they were.
    const auto* arcs = ExactlyAs<CmPolyarcEntity>(entity(1));
    ASSERT_NE(arcs, nullptr);
    ASSERT_EQ(arcs->Vertices.Count(), 3);
    EXPECT_NEAR(arcs->BulgeAt(0), 1.0, 1e-6);
    EXPECT_NEAR(arcs->BulgeAt(1), 0.0, 1e-9);
    EXPECT_NEAR(arcs->Vertices.at(2).y, kReadN + 130, 1e-9);
    EXPECT_TRUE(entity(1)->XDataString.startsWith("GPt=1;GNt=bdz;")) << entity(1)->XDataString.toStdString();
    const auto* readArc = ExactlyAs<CmArcEntity>(entity(2));
    ASSERT_NE(readArc, nullptr);
    EXPECT_NEAR(readArc->radius, 5, 1e-4);
    EXPECT_NEAR(readArc->startAngle, 0.5, 1e-8);
    EXPECT_NEAR(readArc->sweepAngle, 0.5, 1e-8);
    const auto* readCircle = ExactlyAs<CmCircleEntity>(entity(3));
    ASSERT_NE(readCircle, nullptr);
    EXPECT_NEAR(readCircle->radius, 2, 1e-4);
    EXPECT_NEAR(readCircle->x, kReadE + 70, 1e-4);
    const auto* readPoint = ExactlyAs<CmSymbolEntity>(entity(4));
    ASSERT_NE(readPoint, nullptr);
    EXPECT_EQ(readPoint->x, kReadE + 3);
    EXPECT_EQ(readPoint->y, kReadN + 4);

    // With import rules the features take their definitions' styles.
    emptyModel();
    std::vector<GmlRule> import{TestRule("KOD=A;LA=BUDYNKI;LS=0;CO=3;LW=2", "GM_Surface", "", "egb:EGB_Budynek", "EGiB"),
                                TestRule("KOD=B;LA=DROGI;LS=DASH;CO=5;LW=1", "GM_Curve", "rodzaj=droga", "bdz:BDZ_KrawedzJezdni", "BDOT500"),
                                TestRule("KOD=C;LA=UZBR;SN=HYDR;CO=1", "GM_Point", "", "egb:EGB_ObiektTrwaleZwiazanyZBudynkiem", "EGiB")};
    const GmlReadResult ruled = read(path, &import);
    EXPECT_EQ(ruled.recognised, 5);
    EXPECT_EQ(entity(0)->Layer, "BUDYNKI");
    EXPECT_EQ(entity(0)->Color, 3);
    EXPECT_TRUE(entity(0)->XDataString.startsWith("KOD=A;nazwa=" + hostile + ";")) << entity(0)->XDataString.toStdString();
    EXPECT_FALSE(entity(0)->XDataString.contains("GNt="));
    EXPECT_EQ(static_cast<CmGraphicEntity*>(entity(1))->LineStyle, "DASH");
    EXPECT_EQ(entity(2)->Layer, "DROGI"); // an arc of a curve rule
    EXPECT_EQ(ExactlyAs<CmSymbolEntity>(entity(4))->SymbolName, "HYDR");
    EXPECT_EQ(GetParam(entity(4)->XDataString, "obiekt"), entity(0)->Handle);
}

TEST_F(GmlReaderTest, LabelsBecomeTextsOfTheirObjects)
{
    auto& label = labelledLine(10, 2);
    label.Text = "wA 110; (Dąb)|x=1";
    label.FontWidith = 1.2;
    label.rotation = 10 * std::numbers::pi / 180;
    request.options.ExportEditorial = true;
    request.options.XYGeodeticOrder = true;
    request.options.TextRotZero = 90;
    const QString path = write(lineRules());

    const std::vector<GmlRule> import{TestRule("KOD=W;LA=SIEC;LA_=SIEC_O;CO_=4;TH_=1.80", "GM_Curve", "")};
    const GmlReadResult result = read(path, &import);
    EXPECT_TRUE(result.complete) << result.error.toStdString();
    EXPECT_EQ(result.labels, 1);
    ASSERT_EQ(model->Count(), 2);
    const auto* text = ExactlyAs<CmTextEntity>(entity(1));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Text, label.Text); // a text is no parameter string: it stays as it was
    EXPECT_EQ(text->XDataString, "LINK=" + entity(0)->Handle);
    EXPECT_EQ(text->Layer, "SIEC_O");
    EXPECT_EQ(text->Color, 4);
    EXPECT_NEAR(text->x, kReadE + 10, 1e-4);
    EXPECT_NEAR(text->y, kReadN + 2, 1e-4);
    EXPECT_EQ(text->alignment, 25);
    EXPECT_NEAR(text->rotation, label.rotation, 1e-4); // the file's "Obr.Tekst.90" taken off
    EXPECT_NEAR(text->FontHeight, 1.8, 1e-9);
    EXPECT_EQ(options.TextRotZero, 0.0); // restored after the read
}

// A label's leader comes back as it was drawn, from the object through the bend to the text:
// in version 1 on the label's layer, in later versions on its object's.
TEST_F(GmlReaderTest, LeadersOfLabelsComeBackFromTheObjectToTheText)
{
    for (const int version : {1, 2}) {
        SCOPED_TRACE(version);
        while (written.Count() > 0)
            written.TakeEntity(0);
        emptyModel();
        auto& label = labelledLine(20, 10);
        label.Leader = std::make_unique<CmPolylineEntity>();
        const std::vector<PointXY> drawn{{kReadE + 10, kReadN}, {kReadE + 19, kReadN + 9.5}, {kReadE + 29, kReadN + 9.5}};
        for (const PointXY p : drawn)
            label.Leader->AddVertex(p.x, p.y, 0);
        request.options.ExportEditorial = true;
        request.options.XYGeodeticOrder = true;
        request.options.BtVersion = version;
        const QString path = write(lineRules());

        options.BtVersion = version;
        const std::vector<GmlRule> import{TestRule("KOD=W;LA=SIEC;CO=3;LA_=SIEC_O;CO_=4", "GM_Curve", "")};
        const GmlReadResult result = read(path, &import);
        ASSERT_TRUE(result.complete) << result.error.toStdString();
        ASSERT_EQ(model->Count(), 2);
        const auto* text = ExactlyAs<CmTextEntity>(entity(1));
        ASSERT_NE(text, nullptr);
        ASSERT_NE(text->Leader, nullptr);
        const TPointList& read = text->Leader->Vertices;
        ASSERT_EQ(read.Count(), 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(read.at(i).x, drawn[std::size_t(i)].x, 1e-4) << i;
            EXPECT_NEAR(read.at(i).y, drawn[std::size_t(i)].y, 1e-4) << i;
        }
        EXPECT_EQ(text->Leader->Layer, version == 1 ? "SIEC_O" : "SIEC");
        EXPECT_EQ(text->Leader->Color, version == 1 ? 4 : 3);
        EXPECT_EQ(text->Leader->LineStyle, "0");
    }
}

// The features of the srsName table as GDAL writes them come back where they belong without a
// question: GML 3.2 under the registry's urn and http forms (northing first) and under the short
// form, GML 2 under the short form and under the older http form (easting first); in the 1992
// system, where both readings of a point lie in the system, and in zone 6 of 2000.
TEST_F(GmlReaderTest, FilesOfGdalOfTheSameFeaturesComeBackInPlace)
{
    struct System
    {
        const char* code;
        double e, n;
    };
    struct Form
    {
        const char* format;
        const char* srsNameFormat; // GDAL's creation option; empty: its default
        const char* written;       // the srsName GDAL writes, the code after it
        const char* edited;        // the srsName it is turned into; empty: none
    };
    const Form forms[] = {
        {"GML3.2", "", "urn:ogc:def:crs:EPSG::", ""},
        {"GML3.2", "OGC_URL", "http://www.opengis.net/def/crs/EPSG/0/", ""},
        {"GML3.2", "SHORT", "EPSG:", ""},
        {"GML2", "", "EPSG:", ""},
        {"GML2", "", "EPSG:", "http://www.opengis.net/gml/srs/epsg.xml#"},
    };
    for (const System& system : {System{"2180", 600000, 500000}, System{"2177", 6500000, 5800000}}) {
        const QByteArray csv = QStringLiteral("geometria,nr\n\"POINT (%1 %2)\",1\n\"LINESTRING (%1 %2,%3 %4)\",2\n")
                                   .arg(system.e, 0, 'f', 0)
                                   .arg(system.n, 0, 'f', 0)
                                   .arg(system.e + 40, 0, 'f', 0)
                                   .arg(system.n + 10, 0, 'f', 0)
                                   .toUtf8();
        for (const Form& form : forms) {
            SCOPED_TRACE(std::string(system.code) + " " + form.format + " " + form.srsNameFormat + " " + form.edited);
            const QString name = QStringLiteral("gdal_%1_%2_%3%4")
                                     .arg(system.code, form.format, form.srsNameFormat, *form.edited ? "old" : "");
            QStringList args{"-f", "GML", dir.filePath(name + ".gml"), writeText(name + ".csv", csv),
                             "-oo", "GEOM_POSSIBLE_NAMES=geometria", "-oo", "KEEP_GEOM_COLUMNS=NO",
                             "-a_srs", QStringLiteral("EPSG:") + system.code, "-nln", "obiekty",
                             "-dsco", QStringLiteral("FORMAT=") + form.format};
            if (*form.srsNameFormat)
                args << "-dsco" << QStringLiteral("SRSNAME_FORMAT=") + form.srsNameFormat;
            QProcess ogr;
            ogr.start("ogr2ogr", args);
            ASSERT_TRUE(ogr.waitForFinished(60000));
            ASSERT_EQ(ogr.exitCode(), 0) << ogr.readAllStandardError().toStdString();
            QFile file(dir.filePath(name + ".gml"));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            QByteArray text = file.readAll();
            file.close();
            const QByteArray written = QByteArray("srsName=\"") + form.written + system.code + '"';
            ASSERT_TRUE(text.contains(written)) << text.toStdString();
            if (*form.edited) {
                text.replace(written, QByteArray("srsName=\"") + form.edited + system.code + '"');
                ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
                file.write(text);
                file.close();
            }
            for (const bool before : {false, true}) {
                emptyModel();
                questions = 0;
                options.XYGeodeticOrder = before;
                const GmlReadResult result = read(file.fileName());
                ASSERT_TRUE(result.complete) << result.error.toStdString();
                EXPECT_EQ(questions, 0);
                ASSERT_EQ(model->Count(), 2);
                const auto* point = ExactlyAs<CmSymbolEntity>(entity(0));
                const auto* line = ExactlyAs<CmPolylineEntity>(entity(1));
                ASSERT_NE(point, nullptr);
                ASSERT_NE(line, nullptr);
                EXPECT_EQ(point->x, system.e);
                EXPECT_EQ(point->y, system.n);
                ASSERT_EQ(line->Vertices.Count(), 2);
                EXPECT_EQ(line->Vertices.at(1).x, system.e + 40);
                EXPECT_EQ(line->Vertices.at(1).y, system.n + 10);
            }
        }
    }
}

TEST_F(GmlReaderTest, FilesOfGdalInGml2And32WithTheirOwnPrefixes)
{
    const QByteArray csv = "geometria,nr\n"
                           "\"POLYGON ((300000 450000,300000 450100,300100 450100,300100 450000,300000 450000),"
                           "(300020 450020,300040 450020,300040 450040,300020 450040,300020 450020))\",1/2\n"
                           "\"LINESTRING (300000 450000,300050 450050)\",3\n"
                           "\"POINT (300010 450010)\",4\n"
                           "\"MULTIPOLYGON (((300200 450000,300200 450010,300210 450010,300200 450000)),"
                           "((300300 450000,300300 450010,300310 450010,300300 450000)))\",5\n";
    struct Case
    {
        const char* name;
        QStringList options;
    };
    for (const Case& c : {Case{"gml2", {"FORMAT=GML2"}}, Case{"gml32", {"FORMAT=GML3.2", "PREFIX=obce"}},
                          Case{"gml3", {"FORMAT=GML3", "PREFIX=inne", "TARGET_NAMESPACE=urn:inne"}}}) {
        SCOPED_TRACE(c.name);
        emptyModel();
        questions = 0;
        const GmlReadResult result = read(ogrFile(c.name, csv, c.options));
        EXPECT_TRUE(result.complete) << result.error.toStdString();
        // The hole and the second polygon of the multipolygon are rings of their own, after
        // the features.
        ASSERT_EQ(model->Count(), 6);
        EXPECT_EQ(result.features, 4);
        const auto* outline = ExactlyAs<CmPolylineEntity>(entity(0));
        ASSERT_NE(outline, nullptr);
        EXPECT_TRUE(outline->Closed);
        EXPECT_EQ(outline->Vertices.Count(), 4);
        EXPECT_NE(ExactlyAs<CmPolylineEntity>(entity(1)), nullptr);
        EXPECT_NE(ExactlyAs<CmSymbolEntity>(entity(2)), nullptr);
        const auto* hole = ExactlyAs<CmPolylineEntity>(entity(4));
        ASSERT_NE(hole, nullptr);
        EXPECT_TRUE(hole->Closed);
        EXPECT_EQ(hole->Layer, outline->Layer);
        const auto* second = ExactlyAs<CmPolylineEntity>(entity(5));
        ASSERT_NE(second, nullptr);
        EXPECT_TRUE(second->Closed);
        EXPECT_NEAR(second->Vertices.at(0).x, 300300, 1e-6);
        EXPECT_TRUE(second->XDataString.isEmpty());
        ASSERT_EQ(result.parts.size(), 2u);
        EXPECT_EQ(result.parts[0].feature, entity(0));
        EXPECT_EQ(result.parts[1].part, entity(5));
        EXPECT_EQ(result.parts[1].feature, entity(3));
        EXPECT_TRUE(entity(3)->XDataString.contains(":nr=5")) << entity(3)->XDataString.toStdString();
        EXPECT_TRUE(outline->XDataString.contains(":nr=1/2")) << outline->XDataString.toStdString();
        EXPECT_TRUE(outline->XDataString.contains("GOn=dzialki;")) << outline->XDataString.toStdString();
        // EPSG:2180 reads easting first: its points lie in the system read so.
        EXPECT_EQ(questions, 0);
        EXPECT_NEAR(ExactlyAs<CmSymbolEntity>(entity(2))->x, 300010, 1e-6);
    }
    // featureMembers hold every feature, a comment or blank lines among them.
    const QString members = writeText("members.gml",
        "<gml:FeatureCollection xmlns:gml=\"http://www.opengis.net/gml/3.2\" xmlns:x=\"urn:x\">\n"
        " <gml:featureMembers>\n  <!-- a -->\n"
        "  <x:A gml:id=\"a1\"><x:v>1</x:v><x:geometria><gml:Point gml:id=\"p1\" srsName=\"EPSG:2180\"><gml:pos>450000 300000</gml:pos></gml:Point></x:geometria></x:A>\n"
        "  <x:A gml:id=\"a2\"><x:v>2</x:v><x:geometria><gml:Point gml:id=\"p2\"><gml:pos>450001 300001</gml:pos></gml:Point></x:geometria></x:A>\n"
        " </gml:featureMembers>\n</gml:FeatureCollection>\n");
    emptyModel();
    EXPECT_TRUE(read(members).complete);
    ASSERT_EQ(model->Count(), 2);
    EXPECT_EQ(entity(1)->Handle, "a2");
    EXPECT_EQ(entity(1)->XDataString, "GPt=1;GNt=x;GOn=A;x:v=2;$geom");
}

// The order of a file's axes: the srsName's form where both readings of a point lie in its
// system, the system's extent where only one does, the person's answer where nothing tells.
// EPSG's registry forms are northing first, the older short forms easting first.
TEST_F(GmlReaderTest, TheOrderOfTheAxes)
{
    auto file = [&](const QString& srs, const QString& pos) {
        return writeText("osie.gml",
                         ("<gml:FeatureCollection xmlns:gml=\"http://www.opengis.net/gml/3.2\" xmlns:x=\"urn:x\">"
                          "<gml:featureMember><x:A><x:geometria><gml:Point" +
                          (srs.isEmpty() ? QString() : " srsName=\"" + srs + "\"") + "><gml:pos>" + pos +
                          "</gml:pos></gml:Point></x:geometria></x:A></gml:featureMember></gml:FeatureCollection>")
                             .toUtf8());
    };
    struct Case
    {
        const char* srs;
        const char* pos;
        double easting, northing; // where the point belongs
        int questions;
    };
    // 1992 (2180): both readings of 600 000, 500 000 lie in it. Zone 6 of the 2000 system
    // (2177): only northing 5 800 000, easting 6 500 000 does.
    const Case cases[] = {
        {"urn:ogc:def:crs:EPSG::2180", "500000 600000", 600000, 500000, 0},
        {"http://www.opengis.net/def/crs/EPSG/0/2180", "500000 600000", 600000, 500000, 0},
        {"EPSG:2180", "600000 500000", 600000, 500000, 0},
        {"http://www.opengis.net/gml/srs/epsg.xml#2180", "600000 500000", 600000, 500000, 0},
        {"urn:ogc:def:crs:EPSG::2177", "5800000 6500000", 6500000, 5800000, 0},
        {"http://www.opengis.net/def/crs/EPSG/0/2177", "5800000 6500000", 6500000, 5800000, 0},
        {"EPSG:2177", "6500000 5800000", 6500000, 5800000, 0},
        {"http://www.opengis.net/gml/srs/epsg.xml#2177", "6500000 5800000", 6500000, 5800000, 0},
        // Against its form, a point that lies in the system only the other way round.
        {"EPSG:2177", "5800000 6500000", 6500000, 5800000, 0},
        {"urn:ogc:def:crs:EPSG::2177", "6500000 5800000", 6500000, 5800000, 0},
        // No srsName: the extent alone, asked where both readings lie in a system.
        {"", "5800000 6500000", 6500000, 5800000, 0},
        {"", "6500000 5800000", 6500000, 5800000, 0},
        {"", "600000 500000", 600000, 500000, 1},
    };
    for (const Case& c : cases) {
        for (const bool before : {false, true}) {
            SCOPED_TRACE(std::string(c.srs) + " " + c.pos + (before ? " northing first before" : ""));
            emptyModel();
            questions = 0;
            options.XYGeodeticOrder = before;
            answer = false; // asked: easting first
            read(file(QString::fromLatin1(c.srs), QString::fromLatin1(c.pos)));
            ASSERT_EQ(model->Count(), 1);
            EXPECT_EQ(questions, c.questions);
            const auto* point = ExactlyAs<CmSymbolEntity>(entity(0));
            ASSERT_NE(point, nullptr);
            EXPECT_EQ(point->x, c.easting);
            EXPECT_EQ(point->y, c.northing);
        }
    }
}

// An arc of three points runs from the first through the second to the third, also where the
// third lies as far from the first as from the second (an arc of 240 degrees drawn from its
// middle point): the angles are not taken from the points in another order.
TEST_F(GmlReaderTest, AnArcOfThreePointsRunsThroughItsMiddlePoint)
{
    const struct
    {
        double start, middle, end; // degrees on a circle of radius 10
        double sweep;
    } cases[] = {{0, 45, 90, 90}, {0, 120, 240, 240}, {30, 90, 150, 120}, {90, 0, -90, 180}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sweep);
        QString posList;
        for (const double a : {c.start, c.middle, c.end})
            posList += QStringLiteral("%1 %2 ").arg(kReadE + 10 * std::cos(a * std::numbers::pi / 180), 0, 'f', 6)
                           .arg(kReadN + 10 * std::sin(a * std::numbers::pi / 180), 0, 'f', 6);
        const QString path = writeText("luk.gml",
            "<gml:FeatureCollection xmlns:gml=\"http://www.opengis.net/gml/3.2\" xmlns:x=\"urn:x\">"
            "<gml:description>Ukl.Mat.</gml:description><gml:featureMember><x:A><x:geometria><gml:Curve>"
            "<gml:segments><gml:Arc><gml:posList>" + posList.trimmed().toUtf8() + "</gml:posList></gml:Arc>"
            "</gml:segments></gml:Curve></x:geometria></x:A></gml:featureMember></gml:FeatureCollection>");
        emptyModel();
        ASSERT_TRUE(read(path).complete);
        ASSERT_EQ(model->Count(), 1);
        const auto* arc = ExactlyAs<CmArcEntity>(entity(0));
        ASSERT_NE(arc, nullptr);
        EXPECT_NEAR(arc->radius, 10, 1e-5);
        EXPECT_NEAR(arc->sweepAngle * 180 / std::numbers::pi, c.sweep, 1e-4);
        // Counter-clockwise from the start, or from the end for an arc drawn clockwise.
        const double from = c.middle > c.start ? c.start : c.end;
        EXPECT_NEAR(std::remainder(arc->startAngle * 180 / std::numbers::pi - from, 360.0), 0, 1e-4);
    }
}

// The end of an object's life or version ends what is read of it: one that ends before its
// geometry is history and not imported, one whose end stands after its geometry is imported as
// it stood.
TEST_F(GmlReaderTest, EndedObjectsRepeatsAndReferences)
{
    const QString path = writeText("wersje.gml", R"(<?xml version="1.0" encoding="UTF-8"?>
<gml:FeatureCollection xmlns:gml="http://www.opengis.net/gml/3.2" xmlns:bt="urn:gugik:specyfikacje:gmlas:modelPodstawowy:1.0"
  xmlns:g="urn:gugik:specyfikacje:gmlas:geodezyjnaEwidencjaSieciUzbrojeniaTerenu:1.0" xmlns:xlink="http://www.w3.org/1999/xlink">
 <gml:description>Ukl.Mat.</gml:description>
 <gml:featureMember><g:GES_PrzewodWodociagowy gml:id="PL.X_1_v1">
  <g:rodzajSieci>w</g:rodzajSieci><g:rodzajSieci>k</g:rodzajSieci>
  <g:obiekt xlink:href="urn:pzgik:id:PL.X:2:v1"/><g:inny xlink:href="urn:pzgik:id:PL.X:2:v1"/>
  <g:opis xlink:href="http://a.example/?a=1&amp;b=2"/>
  <g:geometria gml:id="g1"><gml:segments><gml:LineStringSegment><gml:posList>0 0 1 1</gml:posList></gml:LineStringSegment></gml:segments></g:geometria>
 </g:GES_PrzewodWodociagowy></gml:featureMember>
 <gml:featureMember><g:GES_UrzadzenieTechniczne gml:id="PL.X_2_v1"><g:geometria gml:id="g2"><gml:pos>5 5</gml:pos></g:geometria>
  <bt:cyklZycia><bt:BT_CyklZyciaInfo><bt:koniecWersjiObiektu>2020-01-01</bt:koniecWersjiObiektu></bt:BT_CyklZyciaInfo></bt:cyklZycia>
  <g:uwagi>po końcu</g:uwagi>
 </g:GES_UrzadzenieTechniczne></gml:featureMember>
 <gml:featureMember><g:GES_UrzadzenieTechniczne gml:id="PL.X_4_v1"><g:koniecObiekt>2020-01-01</g:koniecObiekt>
  <g:geometria gml:id="g4"><gml:pos>7 7</gml:pos></g:geometria></g:GES_UrzadzenieTechniczne></gml:featureMember>
 <gml:featureMember><g:GES_UrzadzenieTechniczne gml:id="PL.X_3_v1"><g:geometria gml:id="g3"><gml:pos>6 6</gml:pos></g:geometria>
  <g:koniecObiekt>2021-02-02</g:koniecObiekt><g:uwagi>po końcu</g:uwagi></g:GES_UrzadzenieTechniczne></gml:featureMember>
</gml:FeatureCollection>
)");
    const GmlReadResult result = read(path);
    EXPECT_TRUE(result.complete) << result.error.toStdString();
    EXPECT_EQ(result.skipped, 1); // ended before its geometry
    ASSERT_EQ(model->Count(), 3);
    EXPECT_EQ(entity(1)->Handle, "PL.X_2_v1");
    EXPECT_EQ(entity(1)->XDataString, "GNt=ges;GOn=GES_UrzadzenieTechniczne;$geom") << "nothing from its end on";
    const QString attrs = entity(0)->XDataString;
    EXPECT_EQ(GetParam(attrs, "ges:rodzajSieci"), "w|k");
    // A reference by identifier names the handle; the second feature is not in the model.
    EXPECT_EQ(GetParam(attrs, "ges:obiekt"), "urn:pzgik:id:PL.X:2:v1");
    EXPECT_TRUE(attrs.contains("ges:inny(xlink:href='urn:pzgik:id:PL.X:2:v1')=")) << attrs.toStdString();
    EXPECT_TRUE(attrs.contains("href='http://a.example/?a=1&b=2'")) << attrs.toStdString();
    EXPECT_EQ(entity(2)->Handle, "PL.X_3_v1");
    EXPECT_EQ(entity(2)->XDataString, "GNt=ges;GOn=GES_UrzadzenieTechniczne;$geom") << "nothing from its end on";
    EXPECT_EQ(questions, 0);
    EXPECT_FALSE(options.XYGeodeticOrder);
}

// A reference to a feature of the file becomes its handle as a whole: the identifier ending
// in ":1" is not taken inside the one ending in ":12", and a feature without an identifier
// changes no reference.
TEST_F(GmlReaderTest, ReferencesBecomeTheHandlesTheyNameWhole)
{
    const auto feature = [](const QByteArray& id, const QByteArray& children) {
        return "<gml:featureMember><g:GES_UrzadzenieTechniczne" + (id.isEmpty() ? QByteArray() : " gml:id=\"" + id + "\"") +
               ">" + children + "<g:geometria><gml:Point><gml:pos>5 5</gml:pos></gml:Point></g:geometria>"
               "</g:GES_UrzadzenieTechniczne></gml:featureMember>";
    };
    const QString path = writeText("odniesienia.gml",
        "<gml:FeatureCollection xmlns:gml=\"http://www.opengis.net/gml/3.2\" xmlns:xlink=\"http://www.w3.org/1999/xlink\""
        " xmlns:g=\"urn:gugik:specyfikacje:gmlas:geodezyjnaEwidencjaSieciUzbrojeniaTerenu:1.0\">"
        "<gml:description>Ukl.Mat.</gml:description>" +
        feature("PL.PZGiK.1_1_2020", "") + feature("PL.PZGiK.1_12_2020", "") + feature("", "") +
        feature("PL.PZGiK.1_3_2020",
                "<g:obiekt xlink:href=\"urn:pzgik:id:PL.PZGiK.1:12\"/><g:obiekt xlink:href=\"urn:pzgik:id:PL.PZGiK.1:1\"/>"
                "<g:inny xlink:href=\"urn:pzgik:id:PL.PZGiK.1:12\"/><g:opis xlink:href=\"http://a.example/x\"/>"
                "<g:uwagi>urn:pzgik:id:PL.PZGiK.1:123</g:uwagi>") +
        "</gml:FeatureCollection>");
    ASSERT_TRUE(read(path).complete);
    ASSERT_EQ(model->Count(), 4);
    const QString attrs = entity(3)->XDataString;
    EXPECT_EQ(GetParam(attrs, "ges:obiekt"), "PL.PZGiK.1_12_2020|PL.PZGiK.1_1_2020") << attrs.toStdString();
    EXPECT_TRUE(attrs.contains("ges:inny(xlink:href='#PL.PZGiK.1_12_2020')=")) << attrs.toStdString();
    EXPECT_TRUE(attrs.contains("href='http://a.example/x'")) << attrs.toStdString();
    EXPECT_EQ(GetParam(attrs, "ges:uwagi"), "urn:pzgik:id:PL.PZGiK.1:123");
}

// Every feature loses the first gml:identifier item of its string, found as any item is found,
// after the rules have been tried with it there; the recognised lose GNt and GOn, which the
// rules may have looked at too.
TEST_F(GmlReaderTest, TheIdentifierAndTheFeatureNamesGoAsTheRulesLeaveThem)
{
    const QByteArray id = "<gml:identifier codeSpace=\"\">urn:pzgik:id:PL.A:1</gml:identifier>";
    const QByteArray geometry = "<g:geometria gml:id=\"g\"><gml:pos>5 5</gml:pos></g:geometria>";
    const QByteArray code = "<g:kod>K</g:kod>";
    const GmlRule plain = TestRule("KOD=P;LA=L", "GM_Point", "", "ges:GES_Obiekt");
    GmlRule gmlPrefix = plain;
    gmlPrefix.NsId = "gml";
    gmlPrefix.ElementName = "gml:GES_Obiekt";
    const struct
    {
        const char* what;
        QByteArray children;
        std::vector<GmlRule> rules;
        QString attributes;
    } cases[] = {
        {"first", id + code + geometry, {}, "GNt=ges;GOn=GES_Obiekt;ges:kod=K;$geom"},
        {"first, recognised", id + code + geometry, {plain}, "KOD=P;kod=K;$geom"},
        {"last: its separator stays", code + geometry + id, {}, "GNt=ges;GOn=GES_Obiekt;ges:kod=K;$geom;"},
        {"last, recognised", code + geometry + id, {plain}, "KOD=P;kod=K;$geom;"},
        {"repeated: the whole item goes",
         id + "<gml:identifier codeSpace=\"\">urn:pzgik:id:PL.A:2</gml:identifier>" + geometry, {plain}, "KOD=P;$geom"},
        {"a second of other attributes stays",
         id + "<gml:identifier codeSpace=\"b\">urn:pzgik:id:PL.A:2</gml:identifier>" + geometry, {},
         "GNt=ges;GOn=GES_Obiekt;gml:identifier(codeSpace='b')=urn:pzgik:id:PL.A:2;$geom"},
        {"one inside an earlier item goes first",
         "<g:x><g:y>1</g:y><gml:identifier>w</gml:identifier></g:x>" + id + geometry, {plain},
         "KOD=P;x=(y=1;);gml:identifier(codeSpace='')=urn:pzgik:id:PL.A:1;$geom"},
        {"without codeSpace", "<gml:identifier>urn:pzgik:id:PL.A:1</gml:identifier>" + code + geometry, {plain},
         "KOD=P;kod=K;$geom"},
        {"a rule of the gml prefix keeps it, unprefixed", id + code + geometry, {gmlPrefix},
         "KOD=P;identifier(codeSpace='')=urn:pzgik:id:PL.A:1;ges:kod=K;$geom"},
        {"a rule that fixes it takes the feature by it", id + code + geometry,
         {TestRule("KOD=I;LA=L", "GM_Point", "gml:identifier=urn:pzgik:id:PL.A:1", "ges:GES_Obiekt")}, "KOD=I;kod=K;$geom"},
        {"a rule that fixes another is passed by", id + code + geometry,
         {TestRule("KOD=I;LA=L", "GM_Point", "gml:identifier=urn:pzgik:id:PL.A:2", "ges:GES_Obiekt"), plain},
         "KOD=P;kod=K;$geom"},
        {"a rule that fixes the local name takes it", id + code + geometry,
         {TestRule("KOD=N;LA=L", "GM_Point", "GOn=GES_Obiekt", "ges:GES_Obiekt")}, "KOD=N;kod=K;$geom"},
        {"a rule that fixes another local name is passed by", id + code + geometry,
         {TestRule("KOD=N;LA=L", "GM_Point", "GOn=GES_Inny", "ges:GES_Obiekt")}, "GNt=ges;GOn=GES_Obiekt;ges:kod=K;$geom"},
    };
    // A rule of GES height points, which looks at other features, has every feature wait for
    // the last pass: the same comes of it.
    const GmlRule heightPoints = TestRule("KOD=H;LA=L", "GM_Point", "", "ges:GES_PunktOOkreslonejWysokosci");
    for (const auto& c : cases) {
        for (const bool waiting : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (waiting ? ", waiting" : ""));
            emptyModel();
            const QString path = writeText("identyfikatory.gml",
                "<gml:FeatureCollection xmlns:gml=\"http://www.opengis.net/gml/3.2\""
                " xmlns:g=\"urn:gugik:specyfikacje:gmlas:geodezyjnaEwidencjaSieciUzbrojeniaTerenu:1.0\">"
                "<gml:description>Ukl.Mat.</gml:description><gml:featureMember><g:GES_Obiekt gml:id=\"F1\">" +
                c.children + "</g:GES_Obiekt></gml:featureMember></gml:FeatureCollection>");
            std::vector<GmlRule> rules = c.rules;
            if (waiting)
                rules.push_back(heightPoints);
            ASSERT_TRUE(read(path, &rules).complete);
            ASSERT_EQ(model->Count(), 1);
            EXPECT_EQ(entity(0)->XDataString, c.attributes);
        }
    }
}

// The elements of one feature carry nothing of those read before them: attributes, texts and
// children of a feature of the same shape stay with it.
TEST_F(GmlReaderTest, EachFeatureHoldsOnlyWhatItsOwnElementsHold)
{
    const QString path = writeText("kolejne.gml",
        "<gml:FeatureCollection xmlns:gml=\"http://www.opengis.net/gml/3.2\""
        " xmlns:g=\"urn:gugik:specyfikacje:gmlas:geodezyjnaEwidencjaSieciUzbrojeniaTerenu:1.0\">"
        "<gml:description>Ukl.Mat.</gml:description>"
        "<gml:featureMember><g:GES_Obiekt gml:id=\"F1\"><g:a x=\"1\">  pierwszy  </g:a><g:b><g:c>2</g:c><g:d>3</g:d></g:b>"
        "<g:geometria gml:id=\"g1\"><gml:pos>5 5</gml:pos></g:geometria></g:GES_Obiekt></gml:featureMember>"
        "<gml:featureMember><g:GES_Obiekt gml:id=\"F2\"><g:a/><g:b><g:c/></g:b>"
        "<g:geometria gml:id=\"g2\"><gml:pos>6 6</gml:pos></g:geometria></g:GES_Obiekt></gml:featureMember>"
        "<gml:featureMember><g:GES_Obiekt><g:a>trzeci</g:a>"
        "<g:geometria gml:id=\"g3\"><gml:pos>7 7</gml:pos></g:geometria></g:GES_Obiekt></gml:featureMember>"
        "</gml:FeatureCollection>");
    ASSERT_TRUE(read(path).complete);
    ASSERT_EQ(model->Count(), 3);
    EXPECT_EQ(entity(0)->XDataString, "GNt=ges;GOn=GES_Obiekt;ges:a(x='1')=pierwszy;ges:b=(ges:c=2;ges:d=3);$geom");
    EXPECT_EQ(entity(1)->XDataString, "GNt=ges;GOn=GES_Obiekt;ges:a=;ges:b=(ges:c=);$geom");
    EXPECT_EQ(entity(1)->Handle, "F2");
    EXPECT_EQ(entity(2)->XDataString, "GNt=ges;GOn=GES_Obiekt;ges:a=trzeci;$geom");
    EXPECT_EQ(entity(2)->Handle, "");
}

TEST_F(GmlReaderTest, ABrokenFileSaysWhyAndKeepsWhatWasRead)
{
    const QByteArray start = "<gml:FeatureCollection xmlns:gml=\"http://www.opengis.net/gml/3.2\" xmlns:x=\"urn:x\">"
                             "<gml:description>Ukl.Mat.</gml:description>"
                             "<gml:featureMember><x:A><x:geometria><gml:Point><gml:pos>1 2</gml:pos></gml:Point>"
                             "</x:geometria></x:A></gml:featureMember><gml:featureMember><x:A><x:geom";
    GmlReadResult result = read(writeText("ucięty.gml", start));
    EXPECT_FALSE(result.complete);
    EXPECT_TRUE(result.error.startsWith("Błąd w pliku GML (wiersz 1)")) << result.error.toStdString();
    EXPECT_EQ(model->Count(), 1);

    result = read(writeText("inny.xml", "<a><b/></a>"));
    EXPECT_FALSE(result.complete);
    EXPECT_EQ(result.error, "Plik nie jest kolekcją obiektów GML.");
    result = read(writeText("tekst.gml", "to nie jest XML"));
    EXPECT_FALSE(result.complete);
    EXPECT_FALSE(result.error.isEmpty());
    result = read(dir.filePath("brak.gml"));
    EXPECT_TRUE(result.error.startsWith("Nie można otworzyć pliku")) << result.error.toStdString();
    EXPECT_EQ(model->Count(), 1);
}

// An entity the file declares from outside it is never fetched: nothing of the file it names
// comes into the attributes.
TEST_F(GmlReaderTest, AnEntityFromOutsideTheFileIsNotFetched)
{
    const QString secret = writeText("tajne.txt", "TAJNE-HASLO");
    const QString path = writeText("encja.gml",
        "<?xml version=\"1.0\"?>\n<!DOCTYPE gml:FeatureCollection [<!ENTITY obca SYSTEM \"" +
        QUrl::fromLocalFile(secret).toEncoded() + "\">]>\n"
        "<gml:FeatureCollection xmlns:gml=\"http://www.opengis.net/gml/3.2\" xmlns:x=\"urn:x\">"
        "<gml:description>Ukl.Mat.</gml:description><gml:featureMember><x:A><x:v>przed&obca;po</x:v>"
        "<x:geometria><gml:Point><gml:pos>1 2</gml:pos></gml:Point></x:geometria></x:A></gml:featureMember>"
        "</gml:FeatureCollection>");
    const GmlReadResult result = read(path);
    EXPECT_TRUE(result.complete || !result.error.isEmpty());
    for (const auto& e : model->EntList())
        EXPECT_FALSE(e->XDataString.contains("TAJNE")) << e->XDataString.toStdString();
}

// Height points go to the rule their heights suit, a network's height point to the rule of its
// conduit's network, and a presentation's cartographic code chooses the rule of that code for
// the object it presents.
TEST_F(GmlReaderTest, HeightPointsAndCartographicCodesChooseTheirRules)
{
    const auto point = [](const char* type, const char* id, const QByteArray& children) {
        return QByteArray("<gml:featureMember><") + type + " gml:id=\"" + id + "\"><x:geometria><gml:Point><gml:pos>300000 450000"
               "</gml:pos></gml:Point></x:geometria>" + children + "</" + type + "></gml:featureMember>";
    };
    const QString path = writeText("wysokosci.gml",
        "<gml:FeatureCollection xmlns:gml=\"http://www.opengis.net/gml/3.2\" xmlns:xlink=\"http://www.w3.org/1999/xlink\""
        " xmlns:x=\"urn:x\" xmlns:bdz=\"urn:t:bdz\" xmlns:ges=\"urn:t:ges\" xmlns:bt=\"urn:t:bt\">"
        "<gml:boundedBy><gml:Envelope srsName=\"urn:ogc:def:crs:EPSG::2180\"><gml:lowerCorner>300000 450000</gml:lowerCorner>"
        "<gml:upperCorner>300010 450010</gml:upperCorner></gml:Envelope></gml:boundedBy>" +
        point("bdz:BDZ_PunktOOkreslonejWysokosci", "H1", "<bdz:rzednaGory>12.5</bdz:rzednaGory><bdz:rzednaDolu>11</bdz:rzednaDolu>") +
        point("bdz:BDZ_PunktOOkreslonejWysokosci", "H2", "<bdz:wysokosc>3</bdz:wysokosc>") +
        point("bdz:BDZ_PunktOOkreslonejWysokosci", "H3", "<bdz:rzednaDolu>11</bdz:rzednaDolu>") +
        "<gml:featureMember><ges:GES_PrzewodWodociagowy gml:id=\"P1\"><bt:idIIP><bt:BT_Identyfikator><bt:lokalnyId>p1</bt:lokalnyId>"
        "<bt:przestrzenNazw>PL.T</bt:przestrzenNazw></bt:BT_Identyfikator></bt:idIIP><ges:geometria><gml:LineString><gml:posList>"
        "300000 450000 300000 450010</gml:posList></gml:LineString></ges:geometria><ges:rodzajSieci>w</ges:rodzajSieci>"
        "</ges:GES_PrzewodWodociagowy></gml:featureMember>" +
        point("ges:GES_PunktOOkreslonejWysokosci", "G1", "<ges:obiekt2 xlink:href=\"#P1\"/>") +
        "<gml:featureMember><bt:KR_ObiektKarto gml:id=\"K1\"><bt:obiektPrzedstawiany><bt:BT_Identyfikator><bt:lokalnyId>p1"
        "</bt:lokalnyId><bt:przestrzenNazw>PL.T</bt:przestrzenNazw></bt:BT_Identyfikator></bt:obiektPrzedstawiany>"
        "<bt:kodKarto>SUPW_01</bt:kodKarto></bt:KR_ObiektKarto></gml:featureMember></gml:FeatureCollection>");
    const std::vector<GmlRule> rules{
        TestRule("KOD=RT;LA=RZEDNE_T;SN=rtpw01", "GM_Point", "", "bdz:BDZ_PunktOOkreslonejWysokosci", "BDOT500"),
        TestRule("KOD=RG;LA=RZEDNE_G;SN=pkt", "GM_Point", "", "bdz:BDZ_PunktOOkreslonejWysokosci", "BDOT500"),
        TestRule("KOD=PW;LA=GES_W", "GM_Curve", ""),
        TestRule("KOD=SUPW_01;LA=SUP_K;CO=5", "GM_Curve", "rodzajSieci=k"),
        TestRule("KOD=SUPW_01;LA=SUP_W;CO=6", "GM_Curve", "rodzajSieci=w"),
        TestRule("KOD=GK;LA=GES_K_PKT", "GM_Point", "", "ges:GES_PunktOOkreslonejWysokosci"),
        TestRule("KOD=GW;LA=GES_W_PKT", "GM_Point", "", "ges:GES_PunktOOkreslonejWysokosci")};
    const GmlReadResult result = read(path, &rules);
    ASSERT_TRUE(result.complete) << result.error.toStdString();
    EXPECT_EQ(questions, 0);
    ASSERT_EQ(model->Count(), 5);
    const auto code = [&](int i) { return GetParam(entity(i)->XDataString, "KOD"); };
    EXPECT_EQ(code(0), "RG"); // a bottom height: not the terrain point
    EXPECT_EQ(code(1), "RT");
    EXPECT_EQ(code(2), "");   // a bottom alone suits neither
    EXPECT_EQ(entity(2)->Layer, "_nierozpoznane_BDZ_PunktOOkreslonejWysokosci");
    EXPECT_EQ(code(3), "SUPW_01"); // the presentation's code, of the rule of its network
    EXPECT_EQ(entity(3)->Layer, "SUP_W");
    EXPECT_EQ(entity(3)->Color, 6);
    EXPECT_EQ(code(4), "GW");
    EXPECT_EQ(entity(4)->Layer, "GES_W_PKT");
    EXPECT_EQ(result.recognised, 4);
}

// Only the property that GML files name for it holds the geometry: a point in an attribute
// before it stays an attribute, and the building stays a surface.
TEST_F(GmlReaderTest, TheGeometryIsTheNamedPropertyOnly)
{
    const QString path = writeText("budynek.gml",
        "<gml:FeatureCollection xmlns:gml=\"http://www.opengis.net/gml/3.2\""
        " xmlns:egb=\"urn:gugik:specyfikacje:gmlas:ewidencjaGruntowBudynkow:1.0\">"
        "<gml:description>Ukl.Mat.</gml:description><gml:featureMember><egb:EGB_Budynek gml:id=\"b1\">"
        "<egb:punktOdniesienia><gml:Point gml:id=\"p1\"><gml:pos>5 5</gml:pos></gml:Point></egb:punktOdniesienia>"
        "<egb:geometria><gml:Surface gml:id=\"s1\"><gml:patches><gml:PolygonPatch><gml:exterior><gml:LinearRing>"
        "<gml:posList>0 0 10 0 10 10 0 10 0 0</gml:posList></gml:LinearRing></gml:exterior></gml:PolygonPatch>"
        "</gml:patches></gml:Surface></egb:geometria></egb:EGB_Budynek></gml:featureMember>"
        "<gml:featureMember><egb:EGB_Budynek gml:id=\"b2\"><egb:obrys><gml:Point gml:id=\"p2\"><gml:pos>1 1</gml:pos>"
        "</gml:Point></egb:obrys></egb:EGB_Budynek></gml:featureMember></gml:FeatureCollection>");
    const GmlReadResult result = read(path);
    ASSERT_TRUE(result.complete) << result.error.toStdString();
    EXPECT_EQ(result.skipped, 1); // a feature without one
    ASSERT_EQ(model->Count(), 1);
    const auto* outline = ExactlyAs<CmPolylineEntity>(entity(0));
    ASSERT_NE(outline, nullptr);
    EXPECT_TRUE(outline->Closed);
    EXPECT_EQ(outline->Vertices.Count(), 4);
    EXPECT_EQ(outline->XDataString,
              "GPt=1;GNt=egb;GOn=EGB_Budynek;egb:punktOdniesienia=(gml:Point(gml:id='p1')=(gml:pos=5 5));$geom");
}

// A curve whose last point is its first is a closed outline (the stairs drawn closed come back
// closed, not open with their first vertex twice); an open one, or a line there and back, stays.
TEST_F(GmlReaderTest, ACurveEndingWhereItBeganIsClosed)
{
    struct Case
    {
        const char* posList;
        bool closed;
        int vertices;
    };
    const Case cases[] = {
        {"0 0 0 6 3 6 3 0 0 0", true, 4},
        {"0 0 0 6 3 6 3 0", false, 4},
        {"0 0 0 6 0 0", false, 3},
    };
    for (const Case& c : cases) {
        const QString path = writeText("schody.gml",
            QByteArray("<gml:FeatureCollection xmlns:gml=\"http://www.opengis.net/gml/3.2\" xmlns:x=\"urn:x\">"
                       "<gml:description>Ukl.Mat.</gml:description><gml:featureMember><x:A><x:geometria>"
                       "<gml:LineString><gml:posList>") + c.posList +
            "</gml:posList></gml:LineString></x:geometria></x:A></gml:featureMember></gml:FeatureCollection>");
        const GmlReadResult result = read(path);
        ASSERT_TRUE(result.complete) << result.error.toStdString();
        ASSERT_EQ(model->Count(), 1) << c.posList;
        const auto* line = ExactlyAs<CmPolylineEntity>(entity(0));
        ASSERT_NE(line, nullptr) << c.posList;
        EXPECT_EQ(line->Closed, c.closed) << c.posList;
        EXPECT_EQ(line->Vertices.Count(), c.vertices) << c.posList;
        emptyModel();
    }
}

// The values of a file come into the drawing as parameter strings hold them (";" and "|" as ",";
// parentheses, "=", quotes and Polish letters as they stand), with no character of the
// program's own in them, and the attributes go out again as they came.
TEST_F(GmlReaderTest, ValuesAreReadAsParameterStringsHoldThem)
{
    const QString path = writeText("wartosci.gml",
        "<gml:FeatureCollection xmlns:gml=\"http://www.opengis.net/gml/3.2\" xmlns:x=\"urn:x\">"
        "<gml:description>Ukl.Mat.</gml:description><gml:featureMember><x:A>"
        "<x:nazwa>Dom (stary); róg|x=1</x:nazwa><x:opis x:u=\"p(q)&amp;'r' &lt;s&gt;;t\">Żółw</x:opis>"
        "<x:geometria><gml:Point><gml:pos>1 2</gml:pos></gml:Point></x:geometria></x:A></gml:featureMember>"
        "</gml:FeatureCollection>");
    ASSERT_TRUE(read(path).complete);
    ASSERT_EQ(model->Count(), 1);
    const QString attrs = entity(0)->XDataString;
    EXPECT_EQ(attrs, "GPt=1;GNt=x;GOn=A;x:nazwa=Dom (stary), róg,x=1;x:opis(x:u=\"p(q)&'r' <s>,t\")=Żółw;$geom");
    for (const QChar c : attrs)
        EXPECT_FALSE(c.unicode() >= 0xE000 && c.unicode() < 0xF900) << int(c.unicode());
    EXPECT_EQ(GetParam(attrs, "x:nazwa"), "Dom (stary), róg,x=1");
    EXPECT_EQ(GetParam(attrs, "x:opis"), "Żółw");
    const QStringList items = ParamsToStringList(attrs, ";", true);
    ASSERT_EQ(items.size(), 6);
    EXPECT_EQ(ParamTreeXml(items[4], QString(), 2), "<x:opis x:u=\"p(q)&'r' <s>,t\">Żółw</x:opis>");
}

// A point typed as its property, with its rotation described before its position (as model
// version 1 writes an edited symbol), reads back with the other features.
TEST_F(GmlReaderTest, APointWithItsDescriptionFirstReadsBack)
{
    auto& symbol = add<CmSymbolEntity>("5E", "PKT", "KOD=C");
    symbol.x = kReadE + 3;
    symbol.y = kReadN + 4;
    symbol.rotation = 30 * std::numbers::pi / 180;
    auto& line = add<CmPolylineEntity>("6F", "SIEC", "KOD=W");
    line.AddVertex(kReadE, kReadN, 0);
    line.AddVertex(kReadE + 5, kReadN, 0);
    request.options.BtVersion = 1;
    request.options.ExportEditorial = true;
    const QString path = write({TestRule("KOD=C;LA=PKT", "GM_Point", "", "ges:GES_UrzadzenieTechniczne"),
                                TestRule("KOD=W;LA=SIEC", "GM_Curve", "")});
    options.BtVersion = 1;
    const GmlReadResult result = read(path);
    ASSERT_TRUE(result.complete) << result.error.toStdString();
    EXPECT_EQ(result.features, 2);
    EXPECT_EQ(result.skipped, 0);
    const auto* point = ExactlyAs<CmSymbolEntity>(entity(0));
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->x, symbol.x);
    EXPECT_EQ(point->y, symbol.y);
    EXPECT_NEAR(point->rotation, symbol.rotation, 1e-6);
}

// The read tells how far it is: the features, then the editorial elements.
TEST_F(GmlReaderTest, ProgressTellsTheFeaturesAndTheEditorialElements)
{
    // In model version 2 every feature has its presentation object.
    for (int i = 0; i < 12; ++i) {
        auto& line = add<CmPolylineEntity>(QString::number(100 + i), "SIEC", "KOD=W");
        line.AddVertex(kReadE + i, kReadN, 0);
        line.AddVertex(kReadE + i, kReadN + 10, 0);
    }
    request.options.ExportEditorial = true;
    const QString path = write(lineRules());
    QStringList told;
    GmlReadRequest r;
    r.fileName = path;
    r.options = &options;
    r.systems = &systems;
    r.progress = [&](const QString& text, double percent) {
        told << text;
        EXPECT_GE(percent, 0.0);
        EXPECT_LE(percent, 100.0);
        return true;
    };
    ASSERT_TRUE(ReadGmlFile(r, *model).complete);
    ASSERT_FALSE(told.isEmpty());
    EXPECT_EQ(told.first(), "Analizuję plik GML...");
    EXPECT_EQ(told.last(), "Odczyt elementów redakcyjnych...");
}

// Numbers out of range, and shapes made of them out of range, draw nothing: the feature or
// label is left out and counted, and what is drawn has finite coordinates, sizes and angles.
TEST_F(GmlReaderTest, ValuesOutOfRangeLeaveTheirElementOutCounted)
{
    const QString path = QStringLiteral(VELMAR_FIXTURES_DIR "/gml/hostile.gml");
    for (const int version : {1, 2}) {
        SCOPED_TRACE(version);
        emptyModel();
        options.BtVersion = version;
        const GmlReadResult result = read(path);
        ASSERT_TRUE(result.complete) << result.error.toStdString();
        EXPECT_EQ(result.features, 3); // the line, the arc, the labelled point
        // 5 features, the symbol's rotation and 4 labels.
        EXPECT_EQ(result.skipped, 10);
        EXPECT_EQ(result.labels, 1);
        ASSERT_EQ(model->Count(), 4);
        const auto* arc = ExactlyAs<CmArcEntity>(entity(1));
        ASSERT_NE(arc, nullptr);
        // From 10 rad on to 0.5 rad: 3.07 rad counter-clockwise, starting at 10 - 2pi.
        EXPECT_NEAR(arc->startAngle, 10 - 2 * std::numbers::pi, 1e-9);
        EXPECT_NEAR(arc->sweepAngle, 0.5 + 4 * std::numbers::pi - 10, 1e-9);
        const auto* point = ExactlyAs<CmSymbolEntity>(entity(2));
        ASSERT_NE(point, nullptr);
        EXPECT_EQ(point->rotation, 0.0);
        const auto* label = ExactlyAs<CmTextEntity>(entity(3));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->Text, "dobra");
        EXPECT_GE(label->rotation, 0.0);
        EXPECT_LT(label->rotation, 2 * std::numbers::pi);
        EXPECT_NEAR(label->FontWidith, 0.9 * 0.8, 1e-9);
    }
}

// One member cannot take more than its bound: the read ends with a message there, keeping what
// came before it.
TEST_F(GmlReaderTest, AMemberPastItsBoundEndsTheReadWithAMessage)
{
    QByteArray wide;
    for (int i = 0; i < 200; ++i)
        wide += "<x:p/>";
    const QString path = writeText("szeroki.gml",
        "<gml:FeatureCollection xmlns:gml=\"http://www.opengis.net/gml/3.2\" xmlns:x=\"urn:x\">"
        "<gml:description>Ukl.Mat.</gml:description>"
        "<gml:featureMember><x:A><x:geometria><gml:Point><gml:pos>1 2</gml:pos></gml:Point></x:geometria></x:A></gml:featureMember>"
        "<gml:featureMember><x:A>" + wide + "<x:geometria><gml:Point><gml:pos>1 2</gml:pos></gml:Point></x:geometria></x:A>"
        "</gml:featureMember></gml:FeatureCollection>");
    GmlReadRequest r;
    r.fileName = path;
    r.options = &options;
    r.systems = &systems;
    r.memberItemLimit = 100;
    const GmlReadResult result = ReadGmlFile(r, *model);
    EXPECT_FALSE(result.complete);
    EXPECT_TRUE(result.error.contains("więcej niż 100 elementów i atrybutów")) << result.error.toStdString();
    EXPECT_EQ(model->Count(), 1);
    EXPECT_EQ(GmlReadRequest().memberItemLimit, 1'000'000);
}

} // namespace
