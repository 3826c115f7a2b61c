/*
 * Checks what the catalogue derives from small in-memory tables: the code and caption lists, the
 * element icons and the menu colour of an object. The tests fill the grid, have the catalogue
 * rebuild its category list and, where elements matter, choose object 0 before reading results.
 * Rows are tied together by id and parent, so category "K", object "O" and the elements under "O"
 * form one branch.
 */
#include "definitionfixture.h"

#include "cadbridge/state/cadkinds.h"

namespace {

class CatalogueListsTest : public DefinitionTest
{
protected:
    const ScopedCadKind kind{CadKind::Acad};
};

TEST_F(CatalogueListsTest, FullCodesAndCaptionsOfTheElementList)
{
    // An "&" stands for the full code one level up. Category "3" turns the object's "&2" into 32,
    // and the element's "&1" into 321. An empty code takes 32 whole, "7" has no "&" and stays, and
    // "a&b&" has both places filled. The root's 9 appears nowhere.
    setTable({"id", "obiekt nadrzędny", "typ", "kod", "opis"},
             {{DefaultAttrId, "", "", "9"},
              {"K", DefaultAttrId, "", "3", "kat"},
              {"O", "K", "", "&2", "obj"},
              {"", "O", "Line", "&1", "linia"},
              {"", "O", "Text", "", "bez kodu"},
              {"", "O", "Symbol", "7", "własny"},
              {"", "O", "Shape", "a&b&", "dwa razy"}});
    catalogue.FillCategoryList();
    catalogue.chooseObject(0);
    EXPECT_EQ(catalogue.elementCodeList(), ",321,32,7,a32b32");
    EXPECT_EQ(catalogue.elementCaptionList(), ",linia,bez kodu,własny,dwa razy");

    // An object without a code of its own takes the category's whole.
    table.SetCell("kod", 4, "");
    // Chosen again after the cell change, before the codes are read. "&" now yields the category's
    // 3, so "&1" gives 31.
    catalogue.chooseObject(0);
    EXPECT_EQ(catalogue.elementCodeList(), ",31,3,7,a3b3");
}

TEST_F(CatalogueListsTest, IconsByTypeAndForUndefinedRows)
{
    setTable({"id", "obiekt nadrzędny", "typ", "opis", "inne atrybuty"},
             {{DefaultAttrId},
              {"K", DefaultAttrId, "", "kat"},
              {"O", "K", "", "obj"},
              {"", "O", "line", "1"},
              {"", "O", "Shape", "2"},
              {"", "O", "TEXT1", "3"},
              {"", "O", "Symbol1", "4"},
              {"", "O", "Spline", "5"},
              {"", "O", "Circle", "6"},
              {"", "O", "RectangleP", "7"},
              {"", "O", "User", "8"},
              {"", "O", "Line", "9", "x|0000"}});
    // Undefined rows must stay listed here, since the last row has the flags 0000. Its icon is
    // Undefined although its type is Line.
    options.hideUndefined = false;
    catalogue.FillCategoryList();
    catalogue.chooseObject(0);
    QList<int> icons;
    for (const CatalogueEntry& entry : catalogue.elements())
        icons.append(entry.icon);
    EXPECT_EQ(icons, QList<int>({ElementIcon::Line, ElementIcon::Shape, ElementIcon::Text,
                                 ElementIcon::Symbol, ElementIcon::Spline, ElementIcon::Circle,
                                 ElementIcon::Rectangle, ElementIcon::Other,
                                 ElementIcon::Undefined}));
}

TEST_F(CatalogueListsTest, ObjectMenuColour)
{
    struct Case
    {
        const char* cell;
        std::optional<int> color;
    };
    // The number is read with a decimal comma and rounded: "12,6" gives 13. "0,4" rounds to 0,
    // which counts as no colour just like text or an empty cell, while a negative value is kept.
    const Case cases[] = {{"255", 255}, {"12,6", 13}, {"0", std::nullopt}, {"0,4", std::nullopt},
                          {"", std::nullopt}, {"czerwony", std::nullopt}, {"-3", -3}};
    for (const Case& c : cases) {
        setTable({"id", "obiekt nadrzędny", "typ", "opis", "menu kolor"},
                 {{DefaultAttrId}, {"K", DefaultAttrId, "", "kat"}, {"O", "K", "", "obj", c.cell}});
        // The set of columns differs between the tables of this test, so the cached column indexes
        // are renewed before the catalogue uses them.
        table.RefreshColumnIndexes();
        catalogue.FillCategoryList();
        EXPECT_EQ(catalogue.objectMenuColor(0), c.color) << c.cell;
    }
    setTable({"id", "obiekt nadrzędny", "typ", "opis"},
             {{DefaultAttrId}, {"K", DefaultAttrId, "", "kat"}, {"O", "K", "", "obj"}});
    table.RefreshColumnIndexes();
    catalogue.FillCategoryList();
    EXPECT_EQ(catalogue.objectMenuColor(0), std::nullopt);
    // An index past the last object yields no colour instead of failing.
    EXPECT_EQ(catalogue.objectMenuColor(5), std::nullopt);
}

} // namespace
