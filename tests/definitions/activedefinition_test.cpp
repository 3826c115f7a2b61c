#include "definitionfixture.h"

namespace {

class ActiveDefinitionTest : public DefinitionTest
{
protected:
    // Root, category, object and element rows of one column "v" besides id and parent.
    void chain(const QString& root, const QString& category, const QString& object,
               const QString& element)
    {
        setTable({"id", "obiekt nadrzędny", "v"}, {{DefaultAttrId, "", root},
                                                   {"K", DefaultAttrId, category},
                                                   {"O", "K", object},
                                                   {"", "O", element}});
        selectPath({3, 4, 5});
    }
};

TEST_F(ActiveDefinitionTest, InheritanceAlongTheSelectionPath)
{
    struct Case
    {
        const char* root;
        const char* category;
        const char* object;
        const char* element;
        const char* built; // row 1 as it stands
        const char* read;  // through ActiveCell
    } cases[] = {
        {"r", "", "", "", "r", "r"},
        {"r", "k", "o", "", "o", "o"}, // the nearest ancestor wins
        {"", "5", "", "&", "5", "5"},  // "&" waits for an ancestor with a value
        {"", "", "X", "a&b", "aXb", "aXb"},
        {"", "Y", "X&", "a&b", "aXYb", "aXYb"}, // an inherited "&" is filled further up
        {"r", "k", "o", "#", "#", ""},          // "#" stops inheritance, reads empty
        {"r", "#", "", "", "#", ""},
        {"", "", "", "&", "&", "&"}, // no ancestor value: the "&" stays
    };
    for (const Case& c : cases) {
        chain(c.root, c.category, c.object, c.element);
        table.BuildActiveDefinition(5);
        EXPECT_EQ(grid.cell(2, 1), QString::fromUtf8(c.built)) << c.element;
        EXPECT_EQ(table.ActiveCell("v"), QString::fromUtf8(c.read)) << c.element;
    }
}

TEST_F(ActiveDefinitionTest, IdAndParentAreNeverInheritedAndTheAncestorsComeFromThePath)
{
    setTable({"id", "obiekt nadrzędny", "v"}, {{DefaultAttrId, "rp", "r"},
                                               {"K", DefaultAttrId, "k"},
                                               {"L", DefaultAttrId, "l"},
                                               {"", "", ""}});
    selectPath({4, 5}); // the path names category L although the element lists no parent
    table.BuildActiveDefinition(5);
    EXPECT_EQ(grid.cell(0, 1), LastAttrId);
    EXPECT_EQ(grid.cell(1, 1), "");
    EXPECT_EQ(grid.cell(2, 1), "l");
    // Depth 1 (a category built) has only the root as ancestor.
    selectPath({3});
    table.BuildActiveDefinition(3);
    EXPECT_EQ(grid.cell(2, 1), "k");
    EXPECT_EQ(grid.cell(0, 1), LastAttrId);
}

TEST_F(ActiveDefinitionTest, MacrosExpandLeftToRightInTheirOrder)
{
    setTable({"id", "obiekt nadrzędny", "typ", "styl linii", "a", "b", "c", "d"},
             {{DefaultAttrId}, {"", "", "TEXT1", "s1;s2;s3;s4"}});
    selectPath({3});
    state.ScaleIndex = 2;
    struct Case
    {
        int col;
        const char* cell;
        const char* other; // column "d", right of the others
        const char* result;
    } cases[] = {
        {4, "<$$(styl linii)>", "", "<s2>"}, // through ActiveCell: the variant
        {4, "$$(d)$$(d)", "x", "xx"},        // every occurrence of the first name
        {4, "$$(d)$$(typ)", "x", "x$TEXT1"}, // only the first name; "$(typ)" is the next step
        {4, "$$(brak)!", "", "!"},           // a missing column reads empty
        {4, "$(typ)/$(brak)", "", "TEXT1/$(brak)"}, // an unknown title stays
        {4, "$(TYP)", "", "$(TYP)"},                // titles match exactly
        {4, "$(d)", "$(typ)", "$(typ)"},            // "d" is right of "a": not expanded yet
        {7, "$(a)", "", ""},
        {4, "$case($(typ),TEXT:TEXT1=T,SYMBOL=S,L)", "", "T"},
        {4, "[$case($(typ),LINE=L,X)]", "", "[X]"},
        {4, "$case(,A=1,0)", "", "$case(,A=1,0)"},      // empty selector
        {4, "$case(TEXT1,T)", "", "$case(TEXT1,T)"},    // fewer than three arguments
        {4, "$case(B,A:B=1,B=2,0)", "", "1"},           // the first match wins
        {4, "$case(\"a,b\",x=1,\"a,b\"=2,0)", "", "2"}, // quoted keys keep their comma
        {4, "$symbscale", "", "1.0000"},
    };
    for (const Case& c : cases) {
        grid.setCell(4, 3, QString());
        grid.setCell(7, 3, QString::fromUtf8(c.other));
        grid.setCell(c.col, 3, QString::fromUtf8(c.cell));
        table.BuildActiveDefinition(3);
        EXPECT_EQ(grid.cell(c.col, 1), QString::fromUtf8(c.result)) << c.cell;
    }
}

TEST_F(ActiveDefinitionTest, SymbolScaleUsesTheFactorsOfTheState)
{
    setTable({"id", "obiekt nadrzędny", "skala symbolu"},
             {{DefaultAttrId}, {"", "", "$symbscale"}});
    selectPath({3});
    // Before any activation the factors are 1, not 0.
    table.BuildActiveDefinition(3);
    EXPECT_EQ(table.ActiveCell("skala symbolu"), "1.0000");
    state.GlobalRescale = 2.0;
    state.SymbRescale = 0.5;
    state.CellScale = 0.125;
    table.BuildActiveDefinition(3);
    EXPECT_EQ(table.ActiveCell("skala symbolu"), "0.1250");
}

TEST_F(ActiveDefinitionTest, FixtureElementsResolve)
{
    loadFixture();
    state.ScaleIndex = 2;
    const int category = rowOf("Uzbrojenie terenu");
    const int object = rowOf("Sieć c.o. / 2");
    selectPath({category, object, rowOf("Przewód c.o.")});
    table.BuildActiveDefinition(rowOf("Przewód c.o."));
    EXPECT_EQ(table.ActiveCell("nazwa warstwy"), "SIEC_L"); // "$case" from the category
    EXPECT_EQ(table.ActiveCell("kod"), "UC1");
    EXPECT_EQ(table.ActiveCell("styl linii"), "CO_1000");
    EXPECT_EQ(table.ActiveCell("wys. tekstu"), "2"); // the root's per-scale value
    EXPECT_EQ(table.ActiveCell("GML_Childs"), "rodzajSieci=c;srednica=");

    selectPath({category, object, rowOf("Studzienka c.o.")});
    table.BuildActiveDefinition(rowOf("Studzienka c.o."));
    EXPECT_EQ(table.ActiveCell("nazwa warstwy"), "SIEC_S");
    EXPECT_EQ(table.ActiveCell("nazwa symbolu"), "1.0000");

    const int buildings = rowOf("Budynki");
    const int house = rowOf("Budynek mieszkalny (b)");
    selectPath({buildings, house, rowOf("Opis budynku")});
    table.BuildActiveDefinition(rowOf("Opis budynku"));
    EXPECT_EQ(table.ActiveCell("nazwa warstwy"), "BUDYNKI_OPIS");
    EXPECT_EQ(table.ActiveCell("domyślny tekst"), "mur.;drew.");
    EXPECT_EQ(table.ActiveCell("wys. tekstu"), "2,5");
}

} // namespace
