// Utility-network attributes as the GESUT schema of model version 2 takes them.

#include "exchange/gml/gesutattributes.h"
#include "model/cadmodel.h"

#include <gtest/gtest.h>

namespace {

TEST(FixGesutAttributes, DrawnAndReadFeatures)
{
    // The comparison is by whole string, so item order counts: in the fifth case the date gives
    // way to a nil item and $geom ends up behind rodzajPunkt.
    struct Case
    {
        const char* attrs;
        const char* fixed;
    } cases[] = {
        {"KOD=SUPW01;wiazka=false;liczbaPrzewodow=3;zrodlo=pomiarNaOsnowe",
         "KOD=SUPW01;wiazka=false;zrodlo=pomiarNaOsnowe"},
        {"KOD=SUPW01;zrodlo=digitalizacja", "KOD=SUPW01;zrodlo=digitalizacja;dataPomiaru=inapplicable"},
        {"KOD=SUPS01;zrodlo=pomiarNaOsnowe;idMaterialu=", "KOD=SUPS01;zrodlo=pomiarNaOsnowe;idMaterialu=P.0.1901.0"},
        {"KOD=SUUS22_1a;zrodlo=pomiarNaOsnowe", "KOD=SUUS22_1a;zrodlo=pomiarNaOsnowe;srednica=inapplicable"},
        {"KOD=SUPW01;zrodlo=x;dataPomiaru=2020-01-01;$geom;rodzajPunkt=P1",
         "KOD=SUPW01;zrodlo=x;dataPomiaru(xsi:nil='true' nilReason='inapplicable')=;rodzajPunkt=P1;$geom;"},
        {"KOD=BUD;zrodlo=x", "KOD=BUD;zrodlo=x"}, // not a network
    };
    CmEntities model;
    // Entities are added in the order of the cases, so the index i below pairs entity i with
    // cases[i].
    for (const Case& c : cases)
        model.Add<CmPolylineEntity>().XDataString = c.attrs;
    // Entity 1 can show an unwanted change here, because the GESUT pass would append dataPomiaru
    // to it.
    FixGesutAttributes(model, ",EGiB,");
    EXPECT_EQ(model.GetEntity(1)->XDataString, cases[1].attrs); // only with GESUT
    // The second pass runs on the same model.
    FixGesutAttributes(model, ",GESUT,");
    for (int i = 0; i < model.Count(); ++i)
        EXPECT_EQ(model.GetEntity(i)->XDataString, cases[i].fixed) << cases[i].attrs;
}

} // namespace
