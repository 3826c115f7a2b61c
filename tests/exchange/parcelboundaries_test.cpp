// The parts of the parcel download that need no service: the boundaries found between parcels,
// the request's text, and the service's refusal.

#include "cadbridge/selection/pickrectangle.h"
#include "common/appinifile.h"
#include "coordsys/systemtable.h"
#include "exchange/geoportal/parcelanswer.h"
#include "exchange/geoportal/parcelboundaries.h"
#include "exchange/geoportal/parcelrequest.h"
#include "model/cadmodel.h"
#include "tests/support/sandbox.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

CmPolylineEntity& parcel(CmEntities& group, const QString& id, std::initializer_list<PointXY> ring)
{
    auto& p = group.Add<CmPolylineEntity>();
    p.XDataString = "KOD=GPDZI;IDENTYFIKATOR=" + id + ";NUMER=" + id.section('.', -1);
    for (const PointXY v : ring)
        p.AddVertex(v.x, v.y, 0);
    p.Closed = true;
    return p;
}

struct Line
{
    QString layer;
    PointXY a, b;
};

std::vector<Line> linesOf(const CmEntities& bounds)
{
    std::vector<Line> lines;
    for (const auto& e : bounds.EntList()) {
        const auto* l = ExactlyAs<CmPolylineEntity>(e.get());
        EXPECT_NE(l, nullptr);
        EXPECT_EQ(l->Vertices.Count(), 2);
        lines.push_back({l->Layer, l->Vertices.at(0).xy(), l->Vertices.at(1).xy()});
    }
    return lines;
}

// Two neighbours sharing the edge x = 10 give a boundary of the level at which their
// identifiers part, or none.
TEST(ParcelBoundaries, TheLevelIsWhereTheIdentifiersPart)
{
    const struct
    {
        const char* left;
        const char* right;
        const QString* layer; // null: no boundary
    } cases[] = {
        {"146501_8.0001.12", "146502_8.0001.13", &kUnitBoundaryLayer},
        {"146501_8.0001.12", "146501_8.0002.13", &kPrecinctBoundaryLayer},
        {"146501_8.0001.AM-1.12", "146501_8.0001.AM-2.13", &kSheetBoundaryLayer},
        {"146501_8.0001.AM-1.12", "146501_8.0001.13", nullptr}, // a sheet beside no sheet
        {"146501_8.0001.AM-1.12", "146501_8.0001.AM-1.13", nullptr},
        {"146501_8.0001.12", "146501_8.0001.13", nullptr},
        {"146501_8.0001.12", "146501_8.0001.12", nullptr}, // two parts of one parcel
        {"146501_8.0001.12", "", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.left) + " | " + c.right);
        CmEntities parcels, bounds;
        parcel(parcels, c.left, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
        parcel(parcels, c.right, {{10, 0}, {20, 0}, {20, 10}, {10, 10}});
        FindParcelBoundaries(parcels, nullptr, bounds);
        const std::vector<Line> lines = linesOf(bounds);
        if (!c.layer) {
            EXPECT_TRUE(lines.empty());
            continue;
        }
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].layer, *c.layer);
        EXPECT_EQ(lines[0].a, (PointXY{10, 0}));
        EXPECT_EQ(lines[0].b, (PointXY{10, 10}));
        const auto* line = static_cast<const CmPolylineEntity*>(bounds.GetEntity(0));
        const int color = *c.layer == kUnitBoundaryLayer ? 3 : *c.layer == kPrecinctBoundaryLayer ? 4 : 5;
        EXPECT_EQ(line->Color, color);
        EXPECT_EQ(line->Weight, color == 3 ? 5.0f : color == 4 ? 4.0f : 3.0f);
    }
}

// An edge is found traced either way, within a centimetre, and also where it closes the ring
// of the earlier parcel; what is no outline is passed over, not an end of the walk.
TEST(ParcelBoundaries, EveryWayAnEdgeIsShared)
{
    CmEntities parcels, bounds;
    parcels.Add<CmTextEntity>().Text = "not a parcel";
    // The shared edge (0,0)-(0,10) closes the first ring; the second runs it the same way, a
    // hair apart.
    parcel(parcels, "1.1.1", {{0, 10}, {-10, 10}, {-10, 0}, {0, 0}});
    parcel(parcels, "1.2.2", {{0, 0}, {0, 10.004}, {10, 10}, {10, 0}});
    parcels.Add<CmCircleEntity>();
    // The other way round.
    parcel(parcels, "2.1.3", {{10, 0}, {10.003, 10}, {20, 10}, {20, 0}});
    FindParcelBoundaries(parcels, nullptr, bounds);
    const std::vector<Line> lines = linesOf(bounds);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].layer, kPrecinctBoundaryLayer);
    EXPECT_EQ(lines[0].a, (PointXY{0, 0}));
    EXPECT_EQ(lines[0].b, (PointXY{0, 10}));
    EXPECT_EQ(lines[1].layer, kUnitBoundaryLayer);
    EXPECT_EQ(lines[1].a, (PointXY{10, 10}));
    EXPECT_EQ(lines[1].b, (PointXY{10, 0}));
}

// New parcels get their boundaries against the drawing's earlier ones; the earlier ones among
// themselves had theirs drawn already.
TEST(ParcelBoundaries, EarlierParcelsBorderOnlyTheNewOnes)
{
    CmEntities parcels, existing, bounds;
    parcel(existing, "1.1.1", {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    parcel(existing, "1.2.2", {{10, 0}, {20, 0}, {20, 10}, {10, 10}});
    parcel(parcels, "2.1.3", {{0, 10}, {10, 10}, {10, 20}, {0, 20}});
    FindParcelBoundaries(parcels, &existing, bounds);
    const std::vector<Line> lines = linesOf(bounds);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].a, (PointXY{0, 10}));
    EXPECT_EQ(lines[0].b, (PointXY{10, 10}));
}

// Neighbours share a corner with a few others; parcels whose rings run through one point
// thousands of times would cost the square of their vertices, and are refused.
TEST(ParcelBoundaries, CoincidentVerticesPastTheBoundGiveNoLines)
{
    for (const int repeated : {10, 3000}) {
        SCOPED_TRACE(repeated);
        CmEntities parcels, bounds;
        for (const QString id : {"1.1.1", "1.2.2"}) {
            auto& p = parcel(parcels, id, {{0, 0}, {10, 0}, {10, 10}});
            for (int i = 0; i < repeated; ++i)
                p.AddVertex(i % 2 ? 0.001 : 0, 0, 0); // back and forth at the first corner
        }
        const bool found = FindParcelBoundaries(parcels, nullptr, bounds);
        EXPECT_EQ(found, repeated < 100);
        if (found)
            EXPECT_FALSE(bounds.Count() == 0);
        else
            EXPECT_EQ(bounds.Count(), 0);
    }
}

TEST(ParcelRequest, TheBoxIsAskedEastingFirstInWholeMetresRoundedOutwards)
{
    PickedRectangle r;
    r.X1 = 500000.5;
    r.Y1 = 600000.5;
    r.X2 = 500100.5;
    r.Y2 = 600200.25;
    ParcelBox box;
    ASSERT_EQ(ParcelRequestBox(r, nullptr, box), TransformStatus::Done);
    EXPECT_EQ(ParcelRequestUrl("http://127.0.0.1:8080/", box),
              "http://127.0.0.1:8080/wss/service/pub/guest/G2_GO_WFS/MapServer/WFSServer?request=getfeature"
              "&srs=EPSG:2180&version=1.0.0&TYPENAME=G2_GO_WFS:Dzialki&bbox=600000,500000,600201,500101"
              "&styles=&layers=Dzialki&query_layers=Dzialki&INFO_FORMAT=text/xml");
}

TEST(ParcelRequest, TheServiceIsTheSettingsOne)
{
    Sandbox sandbox;
    EXPECT_EQ(GeoportalEndpoint(), "https://mapy.geoportal.gov.pl");
    EXPECT_EQ(GeoportalTimeoutSeconds(), 60);
    AppIniWriteString("Geoportal", "Endpoint", "http://127.0.0.1:1");
    AppIniWriteInteger("Geoportal", "TimeoutSeconds", 0);
    EXPECT_EQ(GeoportalEndpoint(), "http://127.0.0.1:1");
    EXPECT_EQ(GeoportalTimeoutSeconds(), 1);
}

// The service's refusal as the answer's read sees it: the report's messages, as the whole
// answer or inside the feature collection, and nothing for features or what is no XML.
TEST(ServiceException, TheReportsMessagesAndNothingForFeatures)
{
    const struct
    {
        const char* name;
        const char* text;
        std::optional<QString> message;
    } cases[] = {
        {"wfs 1.0", "<?xml version=\"1.0\"?><ServiceExceptionReport version=\"1.2.0\" xmlns=\"http://www.opengis.net/ogc\">"
                    "<ServiceException code=\"InvalidParameterValue\">\n  Zły   bbox\n</ServiceException>"
                    "<ServiceException>Drugi</ServiceException></ServiceExceptionReport>",
         QString("Zły bbox\nDrugi")},
        {"ows", "<ows:ExceptionReport xmlns:ows=\"http://www.opengis.net/ows/1.1\"><ows:Exception exceptionCode=\"X\">"
                "<ows:ExceptionText>Za dużo obiektów</ows:ExceptionText></ows:Exception></ows:ExceptionReport>",
         QString("Za dużo obiektów")},
        {"empty report", "<ServiceExceptionReport/>", QString()},
        {"features", "<wfs:FeatureCollection xmlns:wfs=\"http://www.opengis.net/wfs\"/>", std::nullopt},
        {"inside the features",
         "<wfs:FeatureCollection xmlns:wfs=\"http://www.opengis.net/wfs\"><gml:boundedBy xmlns:gml=\"http://www.opengis.net/gml\"/>"
         "<ows:ExceptionReport xmlns:ows=\"http://www.opengis.net/ows/1.1\"><ows:Exception><ows:ExceptionText>Przekroczono "
         "limit</ows:ExceptionText></ows:Exception></ows:ExceptionReport><ExceptionText>poza raportem</ExceptionText>"
         "</wfs:FeatureCollection>",
         QString("Przekroczono limit")},
        {"a feature's property", "<wfs:FeatureCollection xmlns:wfs=\"http://www.opengis.net/wfs\"><ExceptionText>tekst"
                                 "</ExceptionText></wfs:FeatureCollection>", std::nullopt},
        {"no xml", "Internal Server Error", std::nullopt},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile file(dir.filePath("odpowiedz.xml"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.text);
        file.close();
        CoordinateSystemTable systems;
        CmEntities parcels;
        const ParcelAnswer answer = ReadParcelAnswer(file.fileName(), systems, parcels);
        EXPECT_EQ(answer.refusal, c.message);
        EXPECT_FALSE(answer.read.complete && answer.refusal);
    }
}

// Another system than the request's, wherever the answer names it, is seen in the read that
// gives the parcels: no parcel of such an answer is kept.
TEST(ParcelAnswer, AnotherSystemAnywhereGivesNoParcels)
{
    const QString parcel =
        "<G2_GO_WFS:Dzialki><G2_GO_WFS:SHAPE><gml:Polygon %1><gml:exterior><gml:LinearRing><gml:posList>"
        "500000 600000 500000 600050 500050 600050 500000 600000</gml:posList></gml:LinearRing></gml:exterior>"
        "</gml:Polygon></G2_GO_WFS:SHAPE><G2_GO_WFS:IDENTYFIKATOR>1</G2_GO_WFS:IDENTYFIKATOR></G2_GO_WFS:Dzialki>";
    const auto answer = [&](const QString& root, const QString& members, const QString& polygon) {
        return "<wfs:FeatureCollection xmlns:wfs=\"http://www.opengis.net/wfs\" xmlns:gml=\"http://www.opengis.net/gml\" "
               "xmlns:G2_GO_WFS=\"http://ogr.maptools.org/\" " +
               root + "><gml:featureMembers " + members + ">" + parcel.arg(polygon) +
               "</gml:featureMembers></wfs:FeatureCollection>";
    };
    const QString epsg2180 = "srsName=\"EPSG:2180\"";
    const struct
    {
        const char* name;
        QString text;
        std::optional<QString> foreign;
    } cases[] = {
        {"the collection's", answer("srsName=\"EPSG:4326\"", epsg2180, epsg2180), QString("EPSG:4326")},
        {"the tag of the members", answer(epsg2180, "srsName=\" EPSG:4326 \"", epsg2180), QString("EPSG:4326")},
        {"a geometry's, with a prefix", answer(epsg2180, epsg2180, "gml:srsName=\"urn:ogc:def:crs:EPSG::4326\""),
         QString("urn:ogc:def:crs:EPSG::4326")},
        {"the request's everywhere", answer(epsg2180, epsg2180, epsg2180), std::nullopt},
    };
    Sandbox sandbox;
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELMAR_DATA_DIR "/proj.txt"), sandbox.programFolder() + "/proj.txt"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = sandbox.writeFile("odpowiedz.xml", c.text.toUtf8());
        CoordinateSystemTable systems;
        CmEntities parcels;
        const ParcelAnswer read = ReadParcelAnswer(file, systems, parcels);
        EXPECT_EQ(read.foreignSystem, c.foreign);
        if (c.foreign) {
            EXPECT_EQ(parcels.Count(), 0);
            EXPECT_FALSE(read.read.complete);
            EXPECT_TRUE(read.read.error.contains(*c.foreign)) << read.read.error.toStdString();
        } else {
            EXPECT_EQ(parcels.Count(), 1);
        }
    }
}

} // namespace
