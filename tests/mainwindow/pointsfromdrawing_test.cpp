// The points of the map's elements and their codes: by the layer and symbol of the definitions,
// by the attribute "KOD", or by a short layer name.

#include "mainwindow/pointsfromdrawing.h"

#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "model/cadmodel.h"
#include "tests/mainwindow/mainwindowfixture.h"

#include <gtest/gtest.h>

namespace {

QStringList describedPoints(const TGeoPntList& points)
{
    QStringList out;
    for (const TGeoPnt& p : points)
        out << QStringLiteral("%1 %2,%3,%4 %5").arg(p.Number).arg(p.X).arg(p.Y).arg(p.H).arg(p.Code);
    return out;
}

CmPolylineEntity& line(CmEntities& model, const char* layer, std::initializer_list<TPointRec> vertices)
{
    auto& l = model.Add<CmPolylineEntity>();
    l.Layer = QString::fromUtf8(layer);
    for (const TPointRec& v : vertices)
        l.AddVertex(v.x, v.y, v.z);
    return l;
}

CmSymbolEntity& symbol(CmEntities& model, const char* layer, const char* name, double x, double y, double z)
{
    auto& s = model.Add<CmSymbolEntity>();
    s.Layer = QString::fromUtf8(layer);
    s.SymbolName = QString::fromUtf8(name);
    s.x = x;
    s.y = y;
    s.z = z;
    return s;
}

} // namespace

TEST(PointsFromEntities, VerticesAndSymbolsWithTheCodesOfTheirRules)
{
    DrawnElementCodes codes;
    codes.AddRule("LA=DROGI", "RK1");
    codes.AddRule("LA=DROGI", "RK2"); // the first definition of a rule gives its code
    codes.AddRule("LA=SIEC_WOD;SN=HYDRANT", "SW2");
    CmEntities model;
    line(model, "DROGI", {{1, 2, 3}, {4, 5, 6}});
    symbol(model, "SIEC_WOD", "hydrant", 10, 20, 30);
    symbol(model, "SIEC_WOD", "ZASUWA", 11, 21, 0);     // no rule, a layer of 8 letters: no code
    line(model, "ulica", {{7, 8, 0}});                 // no rule: the short layer is the code
    line(model, "ulica glowna", {{9, 9, 0}});          // a blank: no code
    line(model, "ulica_glowna", {{9, 8, 0}});          // more than 7 characters: no code
    model.Add<CmCircleEntity>().Layer = "DROGI";      // no points
    auto& arc = model.Add<CmPolyarcEntity>();
    arc.Layer = "DROGI";
    arc.AddVertexB(0, 0, 0, 0.5);
    arc.AddVertexB(1, 1, 0, 0);
    EXPECT_EQ(describedPoints(PointsFromEntities(model, codes, false)),
              QStringList({"1 2,1,3 RK1", "2 5,4,6 RK1", "3 20,10,30 SW2", "4 21,11,0 ", "5 8,7,0 ulica",
                           "6 9,9,0 ", "7 8,9,0 ", "8 0,0,0 RK1", "9 1,1,0 RK1"}));
}

TEST(PointsFromEntities, TheAttributeKodWinsWhenAsked)
{
    DrawnElementCodes codes;
    codes.AddRule("LA=DROGI", "RK1");
    CmEntities model;
    line(model, "DROGI", {{1, 2, 0}}).XDataString = "KOD=BARDZO_DLUGI_KOD;X=1";
    line(model, "DROGI", {{3, 4, 0}});
    symbol(model, "INFO", "INFO", 5, 6, 0).XDataString = "KOD=X"; // the attributes of a surface
    EXPECT_EQ(describedPoints(PointsFromEntities(model, codes, true)), QStringList({"1 2,1,0 BARDZO_DLU", "2 4,3,0 RK1"}));
    EXPECT_EQ(describedPoints(PointsFromEntities(model, codes, false)),
              QStringList({"1 2,1,0 RK1", "2 4,3,0 RK1", "3 6,5,0 INFO"}));
}

class PointsFromCatalogueTest : public MainWindowTest
{
};

TEST_F(PointsFromCatalogueTest, TheRulesOfTheSampleConfiguration)
{
    vkCadKind = CadKind::Acad;
    vkBlockFolder = "C:\\Bloki\\";
    TVelmarFrm& frm = windowWith("Mapa zasadnicza 500.cfg");
    const DrawnElementCodes codes = DrawnElementCodes::FromCatalogue(frm, "kod");
    CmEntities model;
    symbol(model, "SIEC_WOD", "HYDRANT", 1, 2, 0);
    line(model, "DROGI", {{3, 4, 0}});
    line(model, "nieznana_warstwa", {{5, 6, 0}});
    const TGeoPntList points = PointsFromEntities(model, codes, false);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[0].Code, "SW2");
    EXPECT_EQ(points[1].Code, "RK1"); // the first line definition of the roads' layer
    EXPECT_EQ(points[2].Code, "");
}
