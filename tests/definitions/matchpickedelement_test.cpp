/*
 * Checks whether a picked drawing element, described by a text of KEY=value fields, agrees with
 * the definition in the table's working row. MatchPickedElement is called as a step of the
 * definition walk: on a match it turns the text into "ok" and lets the walk stop, otherwise it
 * asks the walk to continue. Besides its arguments it depends on globals for the CAD kind, the
 * level mode, the last picked colour and the block folder, which the tests set and put back.
 */
#include "cadbridge/readback/lastpick.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "definitions/activationoptions.h"
#include "definitions/elementidentification.h"
#include "tests/definitions/definitionfixture.h"

namespace {

class MatchPicked : public DefinitionTest
{
protected:
    void SetUp() override
    {
        setTable({"id", "obiekt nadrzędny", "typ", "kod", "opis", "nazwa warstwy", "kolor",
                  "nr grubości linii", "styl linii", "styl użytkownika", "nazwa symbolu"},
                 {{DefaultAttrId, "", "", "", "Domyślne"}});
        vkUstnV8 = true; // levels by name
    }
    // The flag is global and would otherwise stay set for tests that run later.
    void TearDown() override { vkUstnV8 = false; }

    // The working row as the walk leaves it.
    void define(const QStringList& cells)
    {
        const QStringList columns = {"typ", "kod", "nazwa warstwy", "kolor", "nr grubości linii",
                                     "styl linii", "styl użytkownika", "nazwa symbolu"};
        // cells.value(i) gives an empty text past the end of a short list, so cells left over from
        // the previous case are wiped.
        for (int i = 0; i < columns.size(); ++i)
            table.SetCell(columns[i], DefinitionRows::Active, cells.value(i));
    }

    bool matches(const QString& desc)
    {
        // The call writes its answer into the text, so it works on a copy and the case data stay
        // intact.
        QString d = desc;
        // Starts as false, so a request to go on can come only from the call itself.
        bool continueWalk = false;
        MatchPickedElement(table, options, activationOptions, continueWalk, d);
        EXPECT_EQ(continueWalk, d != u"ok");
        return d == u"ok";
    }

    ActivationOptions activationOptions;
};

TEST_F(MatchPicked, KindSymbologySymbolAndLayerDecide)
{
    // typ, kod, layer, colour, weight, style, user style, symbol
    const QStringList line = {"Line", "101", "SIEC", "!3", "!2", "!DASHED"};
    // The name is stored as "Znak" while the pick reports "ZNAK", which shows that case does not
    // count for symbols.
    const QStringList symbol = {"Symbol", "201", "ZNAKI", "2", "0", "", "", "Znak"};
    struct Case
    {
        const char* what;
        QStringList definition;
        const char* desc;
        int pickColor; // the CAD's own number
        bool match;
        // Last and with a default, so that just the cases for another CAD have to name a kind.
        int kind = CadKind::Ustn;
    };
    // Weight "!2" fits WT=2.000 and not WT=3.000. Values of -1 mean by layer and drop out of the
    // comparison, so that pick matches even with colour 9. When the pick carries KOD=101, weight
    // 9, colour 7 and style X no longer matter, yet the layer INNA still rules it out.
    const Case cases[] = {
        {"all agree; a forced style matches its name", line,
         "ET=Line;LA=SIEC;WT=2.000;CO=3;LS=DASHED;SN=;", 3, true},
        {"other colour", line, "ET=Line;LA=SIEC;WT=2.000;CO=4;LS=DASHED;SN=;", 4, false},
        {"other weight", line, "ET=Line;LA=SIEC;WT=3.000;CO=3;LS=DASHED;SN=;", 3, false},
        {"other style", line, "ET=Line;LA=SIEC;WT=2.000;CO=3;LS=0;SN=;", 3, false},
        {"other layer", line, "ET=Line;LA=INNA;WT=2.000;CO=3;LS=DASHED;SN=;", 3, false},
        {"an empty layer matches any", line, "ET=Line;LA=;WT=2.000;CO=3;LS=DASHED;SN=;", 3, true},
        {"all by layer: only kind and layer count", line,
         "ET=Line;LA=SIEC;WT=-1.000;CO=-1;LS=-1;SN=;", 9, true},
        {"a shape may come from a line definition", line,
         "ET=Shape;LA=SIEC;WT=-1.000;CO=-1;LS=-1;SN=;", 0, true},
        {"a text never does", line, "ET=Text;LA=SIEC;WT=-1.000;CO=-1;LS=-1;SN=;", 0, false},
        {"the user style counts too", {"Line", "", "SIEC", "", "", "KRESKA", "ZYGZAK"},
         "ET=Line;LA=SIEC;WT=0.000;CO=-1;LS=ZYGZAK;SN=;", 0, true},
        {"AutoCAD reads \"/\" as a blank", {"Line", "", "SIEC", "", "", "A/B"},
         "ET=Line;LA=SIEC;WT=0.000;CO=-1;LS=A B;SN=;", 0, true, CadKind::Acad},
        {"MicroStation does not", {"Line", "", "SIEC", "", "", "A/B"},
         "ET=Line;LA=SIEC;WT=0.000;CO=-1;LS=A B;SN=;", 0, false},
        // The pick reads the style by the CAD's name of what the definition drew.
        {"V7 reads CONTINUOUS as its style 0", {"Line", "", "SIEC", "", "", "CONTINUOUS"},
         "ET=Line;LA=SIEC;WT=0.000;CO=-1;LS=0;SN=;", 0, true, CadKind::Ustn7},
        {"MicroStation reads DOT as 1", {"Line", "", "SIEC", "", "", "!DOT"},
         "ET=Line;LA=SIEC;WT=0.000;CO=-1;LS=1;SN=;", 0, true},
        {"nor DOT as 2", {"Line", "", "SIEC", "", "", "DOT"}, "ET=Line;LA=SIEC;WT=0.000;CO=-1;LS=2;SN=;",
         0, false},
        {"AutoCAD reads CONTINUOUS as 0", {"Line", "", "SIEC", "", "", "CONTINUOUS"},
         "ET=Line;LA=SIEC;WT=0.000;CO=-1;LS=0;SN=;", 0, true, CadKind::Acad},
        {"and a style left empty too", {"Line", "", "SIEC"}, "ET=Line;LA=SIEC;WT=0.000;CO=-1;LS=0;SN=;", 0,
         true, CadKind::Acad},
        {"but no dashed style", {"Line", "", "SIEC", "", "", "DASHED"},
         "ET=Line;LA=SIEC;WT=0.000;CO=-1;LS=0;SN=;", 0, false, CadKind::Acad},
        // With a code only the code, kind, symbol name and layer count.
        {"a code replaces the symbology", line, "KOD=101;ET=Line;LA=SIEC;WT=9.000;CO=7;LS=X;SN=;",
         7, true},
        {"another code never matches", line,
         "KOD=102;ET=Line;LA=SIEC;WT=2.000;CO=3;LS=DASHED;SN=;", 3, false},
        {"the code does not replace the layer", line,
         "KOD=101;ET=Line;LA=INNA;WT=2.000;CO=3;LS=DASHED;SN=;", 3, false},
        {"symbol names compare upper-cased", symbol,
         "KOD=201;ET=Symbol;LA=ZNAKI;WT=0.000;CO=2;LS=0;SN=ZNAK;", 2, true},
        {"another symbol", symbol, "KOD=201;ET=Symbol;LA=ZNAKI;WT=0.000;CO=2;LS=0;SN=DRZEWO;", 2,
         false},
        {"a rectangle by diagonal never matches", {"Rectanglep", "", "SIEC"},
         "ET=Line;LA=SIEC;WT=-1.000;CO=-1;LS=-1;SN=;", 0, false},
        {"a spline definition takes lines and splines", {"Spline", "", "SIEC"},
         "ET=Spline;LA=SIEC;WT=-1.000;CO=-1;LS=-1;SN=;", 0, true},
        {"types compare as the table spells them", {"LINE", "", "SIEC"},
         "ET=Line;LA=SIEC;WT=-1.000;CO=-1;LS=-1;SN=;", 0, false},
    };
    for (const Case& c : cases) {
        // Names the case in a failure message, since all cases share one EXPECT line.
        SCOPED_TRACE(c.what);
        const ScopedCadKind kind(c.kind);
        define(c.definition);
        // The colour compared is this global rather than the CO field; the AutoCAD test below
        // matches with CO=3 while the global holds 1.
        vkLastPickColor = c.pickColor;
        EXPECT_EQ(matches(QString::fromUtf8(c.desc)), c.match);
    }
    // Put back so that the last case's colour does not leak into other tests.
    vkLastPickColor = 0;
}

TEST_F(MatchPicked, AutoCadColoursAndBlocksAreTheCadsOwn)
{
    const ScopedCadKind kind(CadKind::Acad);
    // MicroStation colour 3 is AutoCAD red (1); the block folder's file names the block.
    define({"Symbol", "", "ZNAKI", "!3", "", "", "", "Znaki\\Drzewo"});
    // The definition names a file in a subfolder, "Znaki\Drzewo", and the pick reports the block
    // as "DRZEWO": the folder part is dropped and case is ignored.
    vkBlockFolder = "C:\\Cfg\\AutoCAD\\bloki\\";
    vkLastPickColor = 1;
    EXPECT_TRUE(matches("ET=Symbol;LA=ZNAKI;WT=-1.000;CO=3;LS=-1;SN=DRZEWO;"));
    // The definition's 3 is converted to 1 before the comparison, so a raw AutoCAD 3 must not
    // match although the CO field says 3.
    vkLastPickColor = 3;
    EXPECT_FALSE(matches("ET=Symbol;LA=ZNAKI;WT=-1.000;CO=3;LS=-1;SN=DRZEWO;"));
    vkBlockFolder.clear();
    vkLastPickColor = 0;
}

// With attribute editing an "INFO" symbol stands for the surface whose attributes it carries.
TEST_F(MatchPicked, AnInfoSymbolMatchesItsSurface)
{
    const QString info = "KOD=301;ET=Symbol;LA=INFO;WT=0.000;CO=254;LS=0;SN=INFO;";
    define({"Shape", "301", "POW"});
    // Without attribute editing a symbol cannot come from a surface definition, even with the same
    // code.
    EXPECT_FALSE(matches(info));
    activationOptions.attributes = true;
    // Accepted although the pick lies on layer INFO and the definition names POW, so the layer
    // does not count here.
    EXPECT_TRUE(matches(info));
    define({"Shape", "302", "POW"});
    EXPECT_FALSE(matches(info)) << "the code still decides";
    // An equal code is not enough: the exception covers the surface, not a text.
    define({"Text", "301", "POW"});
    EXPECT_FALSE(matches(info));
}

} // namespace
