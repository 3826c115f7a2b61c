/*
 * Checks how a naming scheme such as "$KTG - $ELM" is filled in from the selected definition and
 * then cleaned into a layer name. The selection path has to be set and its last row built into the
 * working row before a name is asked for. Cleaning depends on the CAD kind and on the options that
 * delete spaces and diacritics.
 */
#include "definitionfixture.h"

#include "cadbridge/state/cadkinds.h"
#include "definitions/layernaming.h"

namespace {

class LayerNamingTest : public DefinitionTest
{
protected:
    void SetUp() override
    {
        loadFixture();
        state.ScaleIndex = 2;
    }

    // Selects and builds a definition: category, object and maybe element by description.
    void choose(const QStringList& path)
    {
        QList<int> rows;
        for (const QString& opis : path)
            rows.append(rowOf(opis));
        // The path is selected first, so that the build runs with its parents known. The path must
        // not be empty, since its last row is the one built.
        selectPath(rows);
        table.BuildActiveDefinition(rows.back());
    }
};

TEST_F(LayerNamingTest, NamesPerCadKind)
{
    // With "Sieć c.o. / 2" the dots and the slash become "_" in AutoCAD, giving "Sieć c_o_ _ 2",
    // but blanks in MicroStation. Deleting spaces then also removes those blanks there, which
    // gives "Siecco2", while AutoCAD-like names keep the underscores.
    struct Case
    {
        int kind;
        const char* scheme;
        bool delSpaces;
        bool delDia;
        const char* name;
    } cases[] = {
        {CadKind::Acad, "$KTG - $ELM", false, false, "Uzbrojenie terenu - Sieć c_o_ _ 2"},
        {CadKind::Acad, "$ELM", false, false, "Sieć c_o_ _ 2"},
        {CadKind::Icad, "$ELM", true, true, "Siecc_o__2"},
        {CadKind::Ustn, "$ELM", false, false, "Sieć c o    2"},
        {CadKind::Ustn7, " $ELM ", false, false, "Sieć c o    2"}, // trimmed
        {CadKind::Ustn, "$ELM", true, true, "Siecco2"},
        {CadKind::Acad, " $ELM ", false, false, " Sieć c_o_ _ 2 "}, // not trimmed
        {CadKind::TurboCad, "$ELM", true, true, "Sieć c.o. / 2"},   // no cleaning
        {CadKind::Acad, "($KOD)", false, false, "(UC)"},            // "(" first: not cut
        {CadKind::Acad, "$KOD (x)", false, false, "UC"},
        {CadKind::Acad, "$KOD(x)", false, false, "UC"},
        {CadKind::Acad, "$IKTG-$eit[2]-$eit[3]", false, false, "UZB-UZB_CO-"},
        {CadKind::Acad, "$(Klasa obiektu)/$WAR", false, false, "P_1"},
        {CadKind::Acad, "   ", false, false, ""},
        {CadKind::Ustn, " $(styl użytkownika) ", false, false, ""}, // only blanks
    };
    choose({"Uzbrojenie terenu", "Sieć c.o. / 2"});
    // All cases share one selection, so making a name must leave the working row fit for the next
    // case.
    for (const Case& c : cases) {
        const ScopedCadKind kind(c.kind);
        options.layerScheme = QString::fromUtf8(c.scheme);
        // Both pairs of options get the same values, so a case need not know which pair its CAD
        // kind reads.
        options.levelDelSpaces = options.acLevelDelSpaces = c.delSpaces;
        options.levelDelDia = options.acLevelDelDia = c.delDia;
        EXPECT_EQ(MakeLayerName(table, options), QString::fromUtf8(c.name))
            << c.scheme << " kind " << c.kind;
    }
}

TEST_F(LayerNamingTest, CutBeforeTheBracketOfTheDescription)
{
    const ScopedCadKind kind(CadKind::Acad);
    choose({"Budynki", "Budynek mieszkalny (b)"});
    // The blank before the bracket goes too. ExpandNameScheme alone does not cut, as the next test
    // shows with "(b)" still in place.
    EXPECT_EQ(MakeLayerName(table, options), "Budynki - Budynek mieszkalny");
}

TEST_F(LayerNamingTest, SchemeWithCategoryLeavesTheSelectedElementInTheWorkingRow)
{
    const ScopedCadKind kind(CadKind::Acad);
    choose({"Budynki", "Budynek mieszkalny (b)", "Opis budynku"});
    EXPECT_EQ(ExpandNameScheme(table, "$KTG - $OBJ - $ELM"),
              "Budynki - Budynek mieszkalny (b) - Opis budynku");
    EXPECT_EQ(table.ActiveCell("opis"), "Opis budynku");
    // The code is checked besides the description to show that the whole row was restored, not a
    // single cell.
    EXPECT_EQ(table.ActiveCell("kod"), "BM2");
    EXPECT_EQ(state.SelectionDepth, 3);
}

} // namespace
