// GML rules: the cache file, the matching of entities and features, and the rules the
// definitions yield.

#include "cadbridge/state/cadkinds.h"
#include "definitions/activationoptions.h"
#include "definitions/definitionstate.h"
#include "definitions/dictionaries.h"
#include "exchange/shared/fixedattributes.h"
#include "exchange/shared/gmloptions.h"
#include "exchange/shared/rulebuilder.h"
#include "exchange/shared/rulecache.h"
#include "exchange/shared/rulematching.h"
#include "model/cadmodel.h"
#include "tests/definitions/definitionfixture.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

// Checks GML rules from their making to their use: they are built from a table of definitions,
// written to and read from a cache file, matched against drawing entities and features, and sorted
// for import. The tests of the cache, the matching and the order make their rules by hand with a
// helper that gives every rule the base GESUT and one element name, so a test sets just the fields
// it is about. The builder tests share a fixture that fills one table before each test; a test
// changes cells or the map scale first and builds the rules afterwards, since the builders read
// both.
GmlRule rule(const QString& key, const QString& target, const QString& childs = QString(),
             const QString& coverSet = QString())
{
    GmlRule r;
    r.Key = key;
    r.Target = target;
    r.Childs = childs;
    r.CoverSet = coverSet;
    r.NsId = "ges";
    r.ElementName = "ges:GES_Przewod";
    r.Base = "GESUT";
    return r;
}

TEST(RuleCache, RulesReadBackAsTheyWereWritten)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("cache_ExpRules.tmp");
    // Each field here holds something that would break a plain line-by-line file: real line
    // breaks, a backslash followed by the letter n that must not come back as a line break, a
    // backslash as the last character, and letters outside ASCII.
    GmlRule awkward = rule("KOD=SUW;LA=Sieć wodna\\n;DT_=a\r\nb", "GM_Curve",
                           "opis=wiersz 1\nwiersz 2;ścieżka=C:\\dane\\", "1");
    awkward.AtFlag = true;
    GmlRule plain = rule(";LA=GRANICE;LS=DOT", "");
    // The three rules differ in base on purpose: GESUT from the helper, none here and EGiB below,
    // so that the filter ",GESUT," has to leave exactly the first.
    plain.Base.clear();
    GmlRule other = rule("KOD=BUD;LA=B", "GM_Surface");
    other.Base = "EGiB";
    const std::vector<GmlRule> rules{awkward, plain, other};
    ASSERT_TRUE(SaveRules(file, rules));

    const auto read = LoadRules(file, QString());
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, rules);
    // A filter keeps the rules of its bases; a rule of no base passes none.
    const auto gesut = LoadRules(file, ",GESUT,");
    ASSERT_TRUE(gesut);
    ASSERT_EQ(gesut->size(), 1u);
    EXPECT_EQ(gesut->front(), awkward);
    // A filter that lets nothing through still gives a result, an empty list. That is different
    // from the false result of a file that can't be read, so a caller can tell "no rules" from "no
    // cache".
    EXPECT_TRUE(LoadRules(file, ",")->empty());
}

TEST(RuleCache, ADamagedFileIsNoCache)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("c.tmp");
    EXPECT_FALSE(LoadRules(file, QString())); // missing
    ASSERT_TRUE(SaveRules(file, {rule("KOD=A;LA=L", "GM_Point"), rule("KOD=B;LA=L", "GM_Curve")}));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const QByteArray whole = f.readAll();
    // Three ways to be cut short: the last byte gone, the end of the last rule gone, and hardly
    // more than the start left. The loader has to notice even the single missing byte instead of
    // returning the rules it could still read.
    for (const qsizetype cut : {whole.size() - 1, whole.size() - 12, qsizetype(10)}) {
        f.resize(cut);
        EXPECT_FALSE(LoadRules(file, QString())) << cut;
        // Puts the full content back, so that the next cut is again measured from the whole file
        // and not from the shortened one.
        f.seek(0);
        f.write(whole);
    }
    // Closing flushes the last write. The loader opens the file by its name and would not see
    // bytes still held in this object's buffer.
    f.close();
    // The restored file loads again, which shows that the failures above came from the cuts and
    // not from the way the file was rewritten.
    EXPECT_TRUE(LoadRules(file, QString()));
    // A file of the old form (eight lines a rule, no header) is rebuilt, not read.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("KOD=A;LA=L\nGM_Point\n0\nGESUT\nges\nges:X\n\n\n");
    f.close();
    EXPECT_FALSE(LoadRules(file, QString()));
}

TEST(RuleCache, NamesTellScaleVersionAndCadApart)
{
    QTemporaryDir dir;
    RulesCacheContext context{dir.filePath("123"), "Mapa.cfg", 500, 2, CadKind::Acad};
    const QString name = ExportRulesCacheName(context, ",GESUT,");
    // The name begins with the run's temporary base name, followed by the configuration's name and
    // the base filter. Exports with different filters thus keep separate files, as a cache written
    // for one filter lacks the rules of another.
    EXPECT_TRUE(name.startsWith(dir.filePath("123Mapa.cfg,GESUT,")));
    EXPECT_TRUE(name.endsWith("_ExpRules.tmp"));
    QStringList names{name, ImportRulesCacheName(context)};
    // The unary plus turns each lambda into a plain function pointer. Without it the three would
    // have three different types and the loop could not deduce one type for the list.
    for (auto change : {+[](RulesCacheContext& c) { c.mapScale = 1000; },
                        +[](RulesCacheContext& c) { c.btVersion = 1; },
                        +[](RulesCacheContext& c) { c.cadKind = CadKind::Ustn; }}) {
        RulesCacheContext changed = context;
        change(changed);
        // The list grows with every change, so a new name is compared with those of the earlier
        // changes too and not just with the unchanged context. At the end it holds eight names: an
        // export and an import name for each of four contexts.
        EXPECT_FALSE(names.contains(ExportRulesCacheName(changed, ",GESUT,")));
        EXPECT_FALSE(names.contains(ImportRulesCacheName(changed)));
        names << ExportRulesCacheName(changed, ",GESUT,") << ImportRulesCacheName(changed);
    }
    for (const QString& n : names)
        ASSERT_TRUE(SaveRules(n, {}));
    const QString foreign = dir.filePath("999Mapa.cfg_ExpRules.tmp");
    ASSERT_TRUE(SaveRules(foreign, {}));
    // Gets nothing but the base name, so it must find the files of every scale, version and CAD
    // kind by that beginning. The file starting with 999 shares the configuration's name and has
    // to survive.
    DeleteRulesCaches(context.tempBaseName);
    for (const QString& n : names)
        EXPECT_FALSE(QFile::exists(n)) << n.toStdString();
    EXPECT_TRUE(QFile::exists(foreign)); // another run's
}

TEST(RuleMatchesEntity, KodLayerLineStyleAndSymbol)
{
    // The layer is in mixed case and the code in lower case, while the rules below are written in
    // capitals. The "ć" makes the comparison fold letters outside ASCII as well; folding must not
    // drop the accent, as the case with the layer SIEC_WOD shows.
    CmPolylineEntity line;
    line.Layer = "Sieć_Wod";
    line.LineStyle = "DASHED";
    line.XDataString = "KOD=supw01;srednica=100";
    CmPolylineEntity bare;
    bare.Layer = "SIEĆ_WOD";
    CmPolylineEntity noKod;
    noKod.Layer = "SIEĆ_WOD";
    noKod.XDataString = "srednica=100";
    CmSymbolEntity hydrant;
    hydrant.Layer = "SIEĆ_WOD";
    hydrant.SymbolName = "hydrant";
    hydrant.XDataString = "KOD=SUPW01";
    CmTextEntity text;
    text.Layer = "SIEĆ_WOD";
    text.XDataString = "KOD=SUPW01";

    const GmlRule curve = rule("KOD=SUPW01;LA=SIEĆ_WOD", "GM_Curve");
    const GmlRule cover = rule("KOD=SUPW01;LA=SIEĆ_WOD", "GM_Curve", QString(), "1");
    // A key that starts with ";" has no code and asks for none: the line carries the code supw01
    // and still matches by its layer and line style.
    const GmlRule styled = rule(";LA=SIEĆ_WOD;LS=DASHED", "");
    const GmlRule point = rule("KOD=SUPW01;LA=SIEĆ_WOD;SN=HYDRANT", "GM_Point");
    // The members are references, and some cases bind them to rules made on the spot. Initialising
    // the aggregate with braces keeps those temporaries alive as long as the array; copying the
    // cases into a container would leave the copies with dangling references once the array is
    // gone.
    struct Case
    {
        const char* what;
        const CmEntity& entity;
        const GmlRule& rule;
        // The two switches matter for entities without a code. With attributes required, such an
        // entity matches just a cover rule, and that with detection on. With attributes not
        // required, an entity with no attributes at all matches by its layer, but one that has
        // attributes and no code among them does not.
        bool required, coverDetection, matches;
    } cases[] = {
        {"code and layer in any case", line, curve, true, true, true},
        {"another code", line, rule("KOD=SUPW02;LA=SIEĆ_WOD", "GM_Curve"), true, true, false},
        {"another layer", line, rule("KOD=SUPW01;LA=SIEC_WOD", "GM_Curve"), true, true, false},
        {"no code, required, not a cover line", bare, curve, true, true, false},
        {"no code, required, a cover line", bare, cover, true, true, true},
        {"no code, a cover line without detection", bare, cover, true, false, false},
        {"no code, not required, no attributes", bare, curve, false, true, true},
        {"attributes without a code, not required", noKod, curve, false, true, false},
        {"attributes without a code, required", noKod, cover, true, true, true},
        {"line style", line, styled, true, true, true},
        {"no line style on a text", text, styled, true, true, false},
        {"symbol by name", hydrant, point, true, true, true},
        {"a line is no symbol", line, point, true, true, false},
    };
    // The writer's way: the entities' codes and layers numbered over the whole model first, so
    // that a key's name no entity has is told from one that some entity has.
    FactNames names;
    // Called for its effect on the names; the facts it returns are dropped. The code SUPW02 and
    // the layer SIEC_WOD, which stand in rules below, belong to no entity here and so get no
    // number in this pass.
    for (const CmEntity* e : std::initializer_list<const CmEntity*>{&line, &bare, &noKod, &hydrant, &text})
        EntityFacts(*e, names);
    for (const Case& c : cases) {
        GmlOptions options;
        options.RequireAttributes = c.required;
        options.CoverDetection = c.coverDetection;
        EXPECT_EQ(RuleMatchesEntity(c.entity, c.rule, options), c.matches) << c.what;
        // The same case goes through the second overload, which takes the entity's facts and the
        // key already split and numbered. Both overloads must agree, so a change to the matching
        // has to be made in both ways of asking.
        const RuleKeyFields key(c.rule.Key);
        EXPECT_EQ(RuleMatchesEntity(c.entity, EntityFacts(c.entity, names), c.rule, key,
                                    RuleKeyNames(key, names), options),
                  c.matches)
            << c.what << " (by the model's numbers)";
    }
}

TEST(FeatureMatchesRule, FixedAttributesByParameterStringRules)
{
    // The rule's fixed attributes are the demands and the string passed first is what the feature
    // has. Every attribute of the rule must be found there with a fitting value.
    GmlRule r = rule("KOD=X", "GM_Curve", "rodzajSieci=k;wiazka=false;opis=(a=1;b=2)");
    // Three liberties in one string: the prefix "ges:" is ignored, "w|k" fits because k is one of
    // its alternatives, and 0 counts as false.
    EXPECT_TRUE(FeatureMatchesRule("ges:rodzajSieci=w|k;wiazka=0;opis=(a=1;b=2)", r));
    // An attribute the rule doesn't mention, here x=1, does not stand in the way of a match.
    EXPECT_TRUE(FeatureMatchesRule("rodzajSieci=k;wiazka=false;x=1;opis=(a=1;b=2)", r));
    EXPECT_FALSE(FeatureMatchesRule("rodzajSieci=w;wiazka=0;opis=(a=1;b=2)", r));
    EXPECT_FALSE(FeatureMatchesRule("rodzajSieci=k;opis=(a=1;b=2)", r)); // wiazka missing
    EXPECT_FALSE(FeatureMatchesRule("rodzajSieci=k;wiazka=1;opis=(a=1;b=2)", r));
    // The nested value is one value: a split at every ";" would have asked for "b=2)".
    EXPECT_FALSE(FeatureMatchesRule("rodzajSieci=k;wiazka=false;opis=(a=1;b=3)", r));
    // A rule without fixed attributes asks for nothing, so any string matches, even one that is no
    // list of attributes.
    EXPECT_TRUE(FeatureMatchesRule("anything", rule("KOD=X", "GM_Curve")));
}

TEST(CompareImportRules, SortsByNameThenSpecificity)
{
    // The key is the same by default, so that it decides nothing except in the two rules of
    // EGB_Budynek that set their own.
    auto named = [](const char* name, const char* target, const char* childs, const char* key = "KOD=A;") {
        GmlRule r = rule(key, target, childs);
        r.ElementName = name;
        return r;
    };
    std::vector<GmlRule> rules{
        named("ges:GES_PunktOOkreslonejWysokosci", "GM_Point", "rodzajSieci=w"),
        named("bdz:OT_Budynek", "GM_Surface", ""),
        named("ges:GES_SlupIMaszt", "GM_Point", "zLatarnia=true"),
        named("ges:GES_SlupIMaszt", "GM_Point", "rodzajSlup=b"),
        named("ges:GES_PrzewodWodociagowy", "GM_Curve", "rodzajSieci=w;x=12345678"),
        named("ges:GES_PrzewodWodociagowy", "GM_Curve", "przebieg=P"),
        named("ges:GES_PrzewodWodociagowy", "GM_Surface", ""),
        named("egb:EGB_Budynek", "GM_Surface", "a=1", "KOD=B;"),
        named("egb:EGB_Budynek", "GM_Surface", "a=1", "KOD=WLD;"),
        named("egb:EGB_Budynek", "GM_Surface", "a=2"),
    };
    // The comparison gives a negative, zero or positive number; testing for "< 0" makes it the
    // strict order that sorting requires. With "<= 0" equal rules would each come before the
    // other, which is undefined behaviour.
    std::stable_sort(rules.begin(), rules.end(),
                     [](const GmlRule& a, const GmlRule& b) { return CompareImportRules(a, b) < 0; });
    QStringList order;
    for (const GmlRule& r : rules)
        order << r.ElementName.section(':', 1) + ' ' + r.Target + ' ' + r.Childs + ' ' + r.Key;
    // Names run backwards with their prefix counted, ges before egb before bdz, though the prefix
    // is cut from the text compared here. The height point is the exception and goes last. Under
    // one name an empty or shorter attribute list comes first: "rodzajSlup=b" with 12 characters
    // precedes "zLatarnia=true" with 14. At equal length a=2 precedes a=1, and with equal
    // attributes the key decides, KOD=WLD before KOD=B.
    EXPECT_EQ(order, (QStringList{
                         "GES_SlupIMaszt GM_Point rodzajSlup=b KOD=A;",
                         "GES_SlupIMaszt GM_Point zLatarnia=true KOD=A;",
                         "GES_PrzewodWodociagowy GM_Surface  KOD=A;",
                         "GES_PrzewodWodociagowy GM_Curve przebieg=P KOD=A;",
                         "GES_PrzewodWodociagowy GM_Curve rodzajSieci=w;x=12345678 KOD=A;",
                         "EGB_Budynek GM_Surface a=2 KOD=A;",
                         "EGB_Budynek GM_Surface a=1 KOD=WLD;",
                         "EGB_Budynek GM_Surface a=1 KOD=B;",
                         "OT_Budynek GM_Surface  KOD=A;",
                         "GES_PunktOOkreslonejWysokosci GM_Point rodzajSieci=w KOD=A;",
                     }));
}

TEST(FixedTemplateAttributes, LockedItemsOfATemplate)
{
    // What stays is what the template fixes for every object. Items filled in from the drawing or
    // by the user go, and so does KOD, although its value is constant. A nested $attr whose parts
    // are all empty stays as a bare structure, as for osoba; przedstawiciel, whose part has a
    // value, is dropped.
    EXPECT_EQ(FixedTemplateAttributes("idIIP=($idiip);rodzajSieci=w;stan=$attr(E);KOD=X;"
                                      "osoba=$attr((imie=;nazwisko=));przedstawiciel=$attr((a=1));"
                                      "$geom;x=$supsprop(w);operatTech=$btoperat;material=$attm(1|2)"),
              "rodzajSieci=w;osoba=(imie=;nazwisko=)");
}

// The definitions of a small catalogue, each a case of the rule builder.
class RuleBuilderTest : public DefinitionTest
{
protected:
    // Cells left empty take the value of the parent row, "#" stops that and leaves the cell empty,
    // and "&" appends to the parent's code: SU, then &W, then &1 gives SUW1. The tests find rows
    // by their description, and their expected keys follow from this inheritance, so changing a
    // parent row such as S or UK changes the rules of all rows under it.
    void SetUp() override
    {
        setTable({"id", "obiekt nadrzędny", "typ", "kod", "opis", "warstwa", "nazwa warstwy",
                  "kolor", "nr grubości linii", "styl linii", "wypełnienie", "nazwa symbolu",
                  "domyślny tekst", "wys. tekstu", "komenda użytkownika", "GML_Target",
                  "GML_NsId", "GML_Base", "GML_El_Name", "GML_Childs", "CoverSet"},
                 {
                     {DefaultAttrId, "", "", "", "root", "0", "", "rgb:0,0,0", "0", "CONTINUOUS",
                      "", "", "", "2,0"},
                     {"S", DefaultAttrId, "", "SU", "Uzbrojenie", "", "SIECI", "rgb:0,0,255"},
                     {"SW", "S", "", "&W", "Wodociąg", "", "", "", "", "", "", "", "", "", "",
                      "", "ges", "GESUT", "GES_PrzewodWodociagowy", "rodzajSieci=w;stan=$attr(E)"},
                     {"", "SW", "Line", "&1", "Przewód", "", "", "", "!2", "", "", "", "", "",
                      "", "@GM_Curve"},
                     {"", "SW", "Line", "&1", "Przewód drugi raz", "", "", "", "", "", "", "", "",
                      "", "", "@GM_Curve"},
                     {"", "SW", "Symbol", "&2", "Hydrant", "", "", "", "", "", "", "blk\\HYDRANT.dxf",
                      "", "", "", "GM_Point", "", "", "GES_UrzadzenieTechniczne"},
                     {"", "SW", "Text", "&3", "Opis przewodu", "", "", "rgb:255,0,0", "1", "", "BG",
                      "", "Wodociąg", "1,5", "", "#"},
                     {"U", DefaultAttrId, "", "EU", "Użytki", "", "UZYTKI"},
                     {"UK", "U", "", "&K", "Kontur", "", "", "", "", "", "", "", "", "", "", "",
                      "egb", "EGiB", "EGB_KonturUzytkuGruntowego", "OFU=$attr(R)"},
                     {"", "UK", "Line", "&1", "Granica", "", "", "", "", "DASH/DOT", "", "", "", "",
                      "", "#", "#", "#", "#", "#", "1"},
                     {"", "UK", "Shape", "&2", "Kontur", "", "", "", "", "", "", "", "", "", "",
                      "GM_Surface", "", "", "", "", "1"},
                     {"", "UK", "Text", "&3", "Oznaczenie", "", "UZYTKI_OPISY", "", "", "", "", "",
                      "", "2,5", "", "#"},
                     {"B", DefaultAttrId, "", "BU", "Budynki", "", "BUDYNKI"},
                     {"BM", "B", "", "&M", "Mieszkalny", "", "", "", "", "", "", "", "", "", "",
                      "", "egb", "", "EGB_Budynek", "funkcja=m"},
                     {"", "BM", "Shape", "&1", "Obrys", "", "", "", "", "", "", "", "", "", "",
                      "GM_Surface"},
                     {"P", DefaultAttrId, "", "PW", "Wysokości", "", "WYS"},
                     {"PW", "P", "", "&P", "Punkt", "", "", "", "", "", "", "", "", "", "",
                      "", "ges", "GESUT", "GES_PunktOOkreslonejWysokosci", "h=$attr()"},
                     {"", "PW", "Symbol", "&1", "Punkt wysokościowy", "", "", "", "", "", "", "PKT",
                      "", "", "$OPIS(OPIS_H,wysokosc)", "GM_Point"},
                     {"OPIS_H", "P", "Text", "PH", "Opis wysokości", "", "WYS_OPISY", "rgb:0,255,0",
                      "", "", "", "", "", "2,0", "", "#"},
                 });
        catalogue.FillCategoryList();
    }
    // Names model version 2 and no conduit description row. The version 1 test needs both to
    // differ and therefore builds its own source.
    RuleSource source() { return RuleSource{table, options, activationOptions, 2}; }

    std::vector<GmlRule> exportRules(const QString& filter = QString())
    {
        return BuildExportRules(catalogue, source(), filter);
    }
    // Returns the first rule that fits, as a pointer into the given vector, so it is valid only
    // while that vector lives. Pass the code with its closing ";", or KOD=SUW1 would also find a
    // code such as SUW12. An empty target finds rules without one and is not a wildcard.
    static const GmlRule* find(const std::vector<GmlRule>& rules, const QString& keyPart,
                               const QString& target)
    {
        for (const GmlRule& r : rules) {
            if (r.Key.contains(keyPart) && r.Target == target)
                return &r;
        }
        return nullptr;
    }

    ActivationOptions activationOptions;
    // A member rather than a local, so that the AutoCAD kind holds for SetUp and the whole test.
    // The colours expected in the keys are AutoCAD indices: 1 for red, 3 for green, 5 for blue.
    const ScopedCadKind kind{CadKind::Acad};
};

TEST_F(RuleBuilderTest, ExportRulesOfTheCatalogue)
{
    options.layerScheme = "$KTG - $ELM";
    // Has to be set before the rules are built, because text heights are turned into drawing units
    // at this scale: 1,5 in the table becomes 1.5 * 500 / 1000 = 0.75.
    state.MapScale = 500;
    const std::vector<GmlRule> rules = exportRules();

    // Two definitions of the same code, layer and target make one rule.
    const GmlRule* pipe = find(rules, "KOD=SUW1;", "GM_Curve");
    ASSERT_NE(pipe, nullptr);
    EXPECT_TRUE(pipe->AtFlag);
    // The code and LA come from the line itself, while the fields ending in "_" come from its
    // sibling of type Text: the inherited layer SIECI, red as 1, line weight 1, the scaled height,
    // TM_=1 for the fill BG, and the default text.
    EXPECT_EQ(pipe->Key, "KOD=SUW1;LA=SIECI;LA_=SIECI;CO_=1;LW_=1;TH_=0.75;TM_=1;DT_=Wodociąg");
    EXPECT_EQ(pipe->ElementName, "ges:GES_PrzewodWodociagowy");
    // An export rule keeps the whole template, with the $attr item to be filled in. The import
    // rule of the same definition keeps just the fixed part.
    EXPECT_EQ(pipe->Childs, "rodzajSieci=w;stan=$attr(E)");
    EXPECT_EQ(pipe->Base, "GESUT");
    // The search above stops at its first hit and would not show a duplicate, so the rules of this
    // code are counted.
    int pipes = 0;
    for (const GmlRule& r : rules)
        pipes += r.Key.startsWith("KOD=SUW1;") ? 1 : 0;
    EXPECT_EQ(pipes, 1);

    const GmlRule* hydrant = find(rules, "KOD=SUW2;", "GM_Point");
    ASSERT_NE(hydrant, nullptr);
    // The symbol's name is the file name without its folder and extension: blk\HYDRANT.dxf gives
    // HYDRANT.
    EXPECT_TRUE(hydrant->Key.startsWith("KOD=SUW2;LA=SIECI;SN=HYDRANT;LA_=SIECI;"));
    // The hydrant's own element name replaces the inherited one, while the prefix "ges" still
    // comes from the parent row.
    EXPECT_EQ(hydrant->ElementName, "ges:GES_UrzadzenieTechniczne");

    // A cover boundary without a target: its layer and line style only, "/" a blank.
    const GmlRule* boundary = find(rules, ";LA=UZYTKI;LS=DASH DOT", "");
    ASSERT_NE(boundary, nullptr);
    EXPECT_TRUE(boundary->Key.startsWith(";LA=UZYTKI;LS=DASH DOT"));
    // The "#" in the boundary's cells stops the values of the parent, which would otherwise give
    // it the prefix "egb" and a target of its own group.
    EXPECT_TRUE(boundary->NsId.isEmpty());
    EXPECT_EQ(boundary->CoverSet, "1");

    // A land-cover surface comes with its companion, which stands before it.
    const auto surface = std::find_if(rules.begin(), rules.end(), [](const GmlRule& r) {
        return r.Key.startsWith("KOD=EUK2;") && r.Target == "GM_Surface";
    });
    ASSERT_NE(surface, rules.end());
    EXPECT_TRUE(surface->Key.contains(";LA_=UZYTKI_OPISY;"));
    // The height is that of the label definition, 2,5 in the table, and 2.5 * 500 / 1000 = 1.25.
    EXPECT_TRUE(surface->Key.contains(";TH_=1.25"));
    const auto companion = std::find_if(rules.begin(), rules.end(), [](const GmlRule& r) {
        return r.Target == "CoverSet";
    });
    ASSERT_NE(companion, rules.end());
    EXPECT_LT(companion, surface);
    // The companion shares the surface's code and label layer but has SN=INFO in place of the
    // surface's own layer.
    EXPECT_EQ(companion->Key, "KOD=EUK2;SN=INFO;LA_=UZYTKI_OPISY");
    EXPECT_EQ(companion->ElementName, "egb:EGB_KonturUzytkuGruntowego");
    EXPECT_EQ(companion->Base, "EGiB");

    // "$OPIS(" names its label definition and the attribute it shows.
    const GmlRule* height = find(rules, "KOD=PWP1;", "GM_Point");
    ASSERT_NE(height, nullptr);
    EXPECT_EQ(rules.back().Key, height->Key); // height points last
    // The label's layer stands twice, once as the general LA_ and once under the attribute's name
    // from the command, LA_wysokosc. The weight 0 is inherited from the root row.
    EXPECT_TRUE(height->Key.contains(";LA_=WYS_OPISY;CO_=3;LW_=0;TH_=1.00;LA_wysokosc=WYS_OPISY;"))
        << height->Key.toStdString();
    EXPECT_TRUE(height->Key.endsWith(";AT=wysokosc;AL=wysokosc"));
    // Newer definitions stand first.
    EXPECT_LT(find(rules, "KOD=BUM1;", "GM_Surface"), find(rules, "KOD=SUW1;", "GM_Curve"));
    // The walk leaves the working row as it found it.
    EXPECT_EQ(state.ActivationMode, 0);
}

// In model version 1 a conduit ("Przewód ...") is labelled as the conduit description draws,
// the definition whose user command is "$OPISPRZEW", masked; without one it keeps its own label.
TEST_F(RuleBuilderTest, Version1ConduitsAreLabelledAsTheConduitDescription)
{
    table.SetCell("komenda użytkownika", rowOf("Opis wysokości"), "$OPISPRZEW");
    // The new text begins with "Przewód " and a blank, the form that marks a conduit. The row is
    // looked up by its old description, which no longer finds it afterwards.
    table.SetCell("opis", rowOf("Przewód"), "Przewód wodociągowy");
    const int described = ConduitDescriptionRow(table);
    EXPECT_EQ(described, rowOf("Opis wysokości"));
    // Joins the keys of all rules with this code, so the checks below also cover the second
    // definition of the same code if it yields a rule of its own.
    const auto pipeKeys = [&](int opisPrzewRow) {
        QStringList keys;
        for (const GmlRule& r : BuildExportRules(catalogue, RuleSource{table, options, activationOptions, 1, opisPrzewRow}, QString()))
            if (r.Key.startsWith("KOD=SUW1;"))
                keys << r.Key;
        return keys.join('\n');
    };
    const QString labelled = pipeKeys(described);
    // The layer, green and weight 0 are those of the description row and not of the sibling text.
    // TM_=1 is added although that row has no BG fill. The height stays 2.00 because this test
    // doesn't set the scale to 500.
    EXPECT_TRUE(labelled.contains(";LA_=WYS_OPISY;CO_=3;LW_=0;TH_=2.00;TM_=1")) << labelled.toStdString();
    // Row 0 stands for "no conduit description", and the label falls back to the sibling text on
    // SIECI.
    const QString own = pipeKeys(0);
    EXPECT_FALSE(own.contains("WYS_OPISY")) << own.toStdString();
    EXPECT_TRUE(own.contains(";LA_=SIECI;")) << own.toStdString();
}

TEST_F(RuleBuilderTest, BaseFilterLeavesCoverBoundaries)
{
    const std::vector<GmlRule> rules = exportRules(",GESUT,");
    for (const GmlRule& r : rules)
        EXPECT_TRUE(r.Base == "GESUT" || r.Base.isEmpty()) << r.Key.toStdString();
    EXPECT_NE(find(rules, ";LA=UZYTKI;LS=", ""), nullptr);
    EXPECT_NE(find(rules, "KOD=SUW1;", "GM_Curve"), nullptr);
    // The land cover of EGiB is left out but for its boundary.
    EXPECT_EQ(find(rules, "KOD=EUK2;", "GM_Surface"), nullptr);
    // Without a filter the surface is there, so its absence above is the filter's work. The vector
    // is a temporary, which is fine here as the pointer is just compared with null and not
    // followed.
    EXPECT_NE(find(exportRules(), "KOD=EUK2;", "GM_Surface"), nullptr);
    // The building names no base: ",," stands in ",,GESUT,,", so it passes every filter.
    const GmlRule* building = find(rules, "KOD=BUM1;", "GM_Surface");
    ASSERT_NE(building, nullptr);
    EXPECT_EQ(building->ElementName, "egb:EGB_Budynek");
    EXPECT_NE(find(exportRules(",EGiB,"), "KOD=BUM1;", "GM_Surface"), nullptr);
}

// The GML cells of a definition as a person types them: blanks around a name are no part of
// it; a name that is no XML name (a prefix without a name, a blank inside, a letter XML readers
// refuse, in the element or in its template) yields no rules at all and a message naming the
// definition's row.
TEST_F(RuleBuilderTest, NamesAsTypedAreTrimmedOrRefusedWithTheirRow)
{
    struct Case
    {
        const char* nsId;
        const char* name;
        const char* childs;
        const char* element; // the rule's element name; empty: refused for the name `refused`
        const char* refused;
    };
    const Case cases[] = {
        {"egb", "EGB_Budynek ", "funkcja=m", "egb:EGB_Budynek", ""},
        {" egb ", " EGB_Budynek", " funkcja=m ", "egb:EGB_Budynek", ""},
        {"egb", "EGB_Budynekżółty", "opisŁąki=m", "egb:EGB_Budynekżółty", ""},
        {"egb", "", "funkcja=m", "", "egb:"},
        {"egb", "EGB Budynek", "funkcja=m", "", "egb:EGB Budynek"},
        {"e:g", "EGB_Budynek", "funkcja=m", "", "e:g:EGB_Budynek"},
        {"egb", "EGB_Budynek", "srednica\u050Aom=1", "", "egb:srednica\u050Aom"},
        {"egb", "EGB_Budynek", "funkcja=m;osoba=$attr((imie nazwisko=x))", "", "egb:imie nazwisko"},
        {"egb", "EGB_Budynek", "adres=(ulica=x;nr domu=1)", "", "egb:nr domu"},
    };
    // The cells are changed in the parent row, but the rule belongs to its child "Obrys", which
    // inherits them. A refusal therefore names the row of "Obrys" and not the one edited here.
    const int row = rowOf("Mieszkalny");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All three cells are written in every pass, so nothing of the case before is left in the
        // row.
        table.SetCell("GML_NsId", row, QString::fromUtf8(c.nsId));
        table.SetCell("GML_El_Name", row, QString::fromUtf8(c.name));
        table.SetCell("GML_Childs", row, QString::fromUtf8(c.childs));
        QString refusal;
        const std::vector<GmlRule> rules = BuildExportRules(catalogue, source(), QString(), &refusal);
        const ImportRuleSet imported = BuildImportRules(catalogue, source());
        // An accepted name has to give an empty message and a rule from both builders. A refused
        // one empties the export list altogether, including the rules of definitions that are in
        // order.
        if (*c.element) {
            EXPECT_EQ(refusal, "");
            const GmlRule* building = find(rules, "KOD=BUM1;", "GM_Surface");
            ASSERT_NE(building, nullptr);
            EXPECT_EQ(building->ElementName, QString::fromUtf8(c.element));
            EXPECT_EQ(building->NsId, "egb");
            EXPECT_FALSE(building->Childs.startsWith(' ') || building->Childs.endsWith(' '));
            EXPECT_EQ(imported.refusal, "");
            EXPECT_NE(find(imported.rules, "KOD=BUM1;", "GM_Surface"), nullptr);
        } else {
            const QString bad = QString::fromUtf8(c.refused);
            EXPECT_TRUE(rules.empty());
            EXPECT_EQ(refusal, QStringLiteral("Definicja w wierszu %1 („Obrys”): nazwa „%2” nie jest nazwą XML. "
                                              "Popraw kolumny GML_NsId, GML_El_Name i GML_Childs.")
                                   .arg(rowOf("Obrys"))
                                   .arg(bad));
            // The import compares names of the file: only the element's own must be one.
            const bool elementBad = !bad.startsWith("egb:srednica") && !bad.contains(" nazwisko") && !bad.contains(" domu");
            // Three of the refused names come from the template, and with those the import must go
            // through without a message. The other three, a missing name, a blank inside it and a
            // prefix with a colon, are the element's own and stop the import too.
            EXPECT_EQ(imported.refusal.isEmpty(), !elementBad) << imported.refusal.toStdString();
        }
    }
    // The walk went on to the end: the catalogue is where it was.
    EXPECT_EQ(state.ActivationMode, 0);
}

TEST_F(RuleBuilderTest, ImportRulesSortedWithFixedAttributesAndStyles)
{
    // Both changes go to the second definition of SUW1. The first one keeps its target and still
    // yields the curve rule checked below, so the special command and the rule come from different
    // rows of one code.
    table.SetCell("komenda użytkownika", rowOf("Przewód drugi raz"), "$OFFSETCOPY(1)");
    table.SetCell("GML_Target", rowOf("Przewód drugi raz"), "null");
    const ImportRuleSet set = BuildImportRules(catalogue, source());
    ASSERT_FALSE(set.rules.empty());
    // "null" adds no rule but its special command is kept.
    EXPECT_EQ(set.specialCommandCodes, QStringList{"SUW1"});
    ASSERT_EQ(set.specialCommandKeys.size(), 1);
    EXPECT_EQ(set.specialCommandKeys[0].count(';'), 2);
    const GmlRule* pipe = find(set.rules, "KOD=SUW1;", "GM_Curve");
    ASSERT_NE(pipe, nullptr);
    EXPECT_EQ(pipe->Childs, "rodzajSieci=w");
    // Unlike the export key, the import key also holds the line's own style: CONTINUOUS from the
    // root row, blue as 5 from the group, and weight 2 from the cell "!2", whose "!" is no part of
    // the value.
    EXPECT_TRUE(pipe->Key.startsWith("KOD=SUW1;LA=SIECI;LS=CONTINUOUS;CO=5;LW=2;"))
        << pipe->Key.toStdString();
    // Without a label definition an import rule gets the "_O" layer and a default height.
    const GmlRule* building = find(set.rules, "KOD=BUM1;", "GM_Surface");
    ASSERT_NE(building, nullptr);
    EXPECT_TRUE(building->Key.contains(";LA_=BUDYNKI_O;CO_=")) << building->Key.toStdString();
    EXPECT_TRUE(building->Key.endsWith(";TH_=1.80")) << building->Key.toStdString();
    EXPECT_EQ(set.rules.back().ElementName, "ges:GES_PunktOOkreslonejWysokosci");
    // Comparing neighbours is enough to show the whole list is sorted, given that the comparison
    // is a consistent order. Zero is allowed because two rules may rank equal.
    for (std::size_t i = 1; i < set.rules.size(); ++i)
        EXPECT_LE(CompareImportRules(set.rules[i - 1], set.rules[i]), 0);
}

} // namespace
