/*
 * Drives the catalogue search over the realistic fixture and over small tables, and checks where
 * the selection ends up. A search walks categories and objects by choosing them in the shared
 * catalogue, so it moves the real selection and triggers activations; the recording activation
 * shows in which mode each one ran. Repeating a text continues from the last hit, and
 * EditFindChange makes the next search begin anew. After a miss the selection, the mode and the
 * options have to be back as they were.
 */
#include "definitionfixture.h"

#include "cadbridge/state/cadkinds.h"
#include "definitions/cataloguesearch.h"
#include "definitions/k1codelist.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

class CatalogueSearchTest : public DefinitionTest
{
protected:
    void SetUp() override
    {
        loadFixture();
        catalogue.FillCategoryList();
        // Filling the list may already have activated rows; the records are emptied so that the
        // checks see only what follows.
        activation.rows.clear();
        activation.modes.clear();
    }

    // The caption of the object the search stopped at.
    QString chosenObject() const
    {
        const int index = catalogue.objectIndex();
        return index >= 0 ? catalogue.objects()[index].caption : QString();
    }

    // Nothing was drawn on the way: every activation of the search resolved its row only.
    void expectNothingDrawn() const
    {
        for (const int mode : activation.modes)
            EXPECT_EQ(mode, 4);
        // The mode lives in the shared state, so it has to be back at 0 once the search returns.
        EXPECT_EQ(state.ActivationMode, 0);
    }

    const ScopedCadKind kind{CadKind::Acad};
    CatalogueSearch search{catalogue};
};

TEST_F(CatalogueSearchTest, FindsByCaptionOrCodeWithoutRegardToCase)
{
    struct Case
    {
        const char* text;
        const char* object;
    };
    const Case cases[] = {
        {"przewód wodociąg", "Sieć wodociągowa"}, // an element's caption, Polish letters
        {"PRZEWÓD C.O.", "Sieć c.o. / 2"},
        {"sieć wodoc", "Sieć wodociągowa"},       // the object's own caption
        {"SKARPA", "Skarpa"},
        {"bm3", "Budynek mieszkalny (b)"},        // a full code: B + &M + &3
        {"UC2", "Sieć c.o. / 2"},
        {"BG1", "Budynek gospodarczy"},
    };
    for (const Case& c : cases) {
        // Without this the next text would be looked for from the previous hit onwards instead of
        // from the first category.
        search.EditFindChange();
        const CatalogueSearch::Result result = search.Search(QString::fromUtf8(c.text));
        EXPECT_TRUE(result.found) << c.text;
        EXPECT_TRUE(result.status.isEmpty()) << c.text;
        EXPECT_EQ(chosenObject(), QString::fromUtf8(c.object)) << c.text;
        // A hit leaves the search ready to be continued with the same text.
        EXPECT_FALSE(search.newSearch());
    }
    expectNothingDrawn();
    EXPECT_TRUE(options.drawingTabVisible);
    // Seven different texts were found, so seven are remembered.
    EXPECT_EQ(search.recentTexts().size(), qsizetype(std::size(cases)));
}

TEST_F(CatalogueSearchTest, NoHitRestoresTheSelectionAndTheMode)
{
    // Starts from a selection other than the first, so that a restored path can be told from a
    // reset one.
    catalogue.chooseCategory(1);
    catalogue.chooseObject(1);
    const QString key = catalogue.SelectionPathKey();
    // Turned on because the fixture's default is off: a search that left the option off would show
    // in the check below.
    options.autoFirst = true;
    // Choosing the category and object above may have recorded other modes than the search uses.
    activation.modes.clear();

    const CatalogueSearch::Result result = search.Search("nie ma takiego");
    EXPECT_FALSE(result.found);
    EXPECT_EQ(result.status, "Nie znaleziono elementu");
    EXPECT_EQ(catalogue.SelectionPathKey(), key);
    EXPECT_TRUE(options.autoFirst);
    EXPECT_TRUE(options.drawingTabVisible);
    // After a miss there is no hit to continue from, so the next search is a new one; the text is
    // not remembered either.
    EXPECT_TRUE(search.newSearch());
    EXPECT_TRUE(search.recentTexts().isEmpty());
    // "Kategoria pusta" has no objects: passing it resolved it without drawing it.
    EXPECT_TRUE(activation.rows.contains(rowOf("Kategoria pusta")));
    expectNothingDrawn();

    // An empty text finds nothing rather than everything.
    EXPECT_FALSE(search.Search("").found);
    expectNothingDrawn();
}

TEST_F(CatalogueSearchTest, ContinuedSearchGoesOnAndStartsAgainAtTheEnd)
{
    // "Opis przewodu" is listed under both networks.
    EXPECT_TRUE(search.Search("opis przewodu").found);
    EXPECT_EQ(chosenObject(), "Sieć c.o. / 2");
    EXPECT_TRUE(search.Search("opis przewodu").found);
    EXPECT_EQ(chosenObject(), "Sieć wodociągowa");
    // No third place exists, so the search runs past the end, begins again at the first category
    // and finds the first network. It counts as found, and only the status tells of the restart.
    const CatalogueSearch::Result wrapped = search.Search("opis przewodu");
    EXPECT_TRUE(wrapped.found);
    EXPECT_EQ(wrapped.status, "Zakończono wyszukiwanie");
    EXPECT_EQ(chosenObject(), "Sieć c.o. / 2");
    // Three searches for one text leave a single entry.
    EXPECT_EQ(search.recentTexts(), QStringList({"opis przewodu"}));

    // A changed text searches anew from the first category.
    search.EditFindChange();
    EXPECT_TRUE(search.Search("obrys").found);
    EXPECT_EQ(chosenObject(), "Budynek mieszkalny (b)");
    expectNothingDrawn();
}

TEST_F(CatalogueSearchTest, PartOfACodeIsFound)
{
    // The full code of the last element is 5, then 1, then 23, so 5123. "12" lies across the
    // object's and the element's part and is in neither cell alone. The first branch has only 50
    // and 509.
    setTable({"id", "obiekt nadrzędny", "typ", "kod", "opis"},
             {{DefaultAttrId},
              {"K", DefaultAttrId, "", "5", "kat"},
              {"A", "K", "", "&0", "pierwszy"},
              {"", "A", "Line", "&9", "a"},
              {"B", "K", "", "&1", "drugi"},
              {"", "B", "Line", "&23", "b"}});
    catalogue.FillCategoryList();
    EXPECT_TRUE(search.Search("12").found);
    EXPECT_EQ(chosenObject(), "drugi");
}

TEST_F(CatalogueSearchTest, K1ModeLooksTheTextUpInTheCodeList)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("K1_wykaz.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Each line pairs a code with a page. The page is kept as text, since "045" must not lose its
    // zero, and the line "xx" holds no pair.
    file.write("123 045\r\n207 310\r\nxx\r\n");
    file.close();
    setTable({"id", "obiekt nadrzędny", "typ", "kod", "opis"},
             {{DefaultAttrId},
              {"K", DefaultAttrId, "", "", "kat"},
              {"A", "K", "", "", "pierwszy"},
              {"", "A", "Line", "310", "a"},
              {"B", "K", "", "", "drugi"},
              {"", "B", "Line", "123", "b"}});
    catalogue.FillCategoryList();

    // Outside K-1 mode the page is only a text.
    EXPECT_FALSE(search.Search("045").found);

    const K1CodeList codes(path);
    EXPECT_EQ(codes.K1CodeToPage(123), "045");
    EXPECT_EQ(codes.K1PageToCode("310"), "207");
    EXPECT_EQ(codes.K1PageToCode(""), "");
    search.setK1CodeList(&codes);
    EXPECT_TRUE(search.Search("045").found); // page 045 is code 123
    EXPECT_EQ(chosenObject(), "drugi");
    // "pierwszy" stands before the last hit "drugi", so the search has to begin anew to reach it
    // without wrapping round.
    search.EditFindChange();
    EXPECT_TRUE(search.Search("207").found); // code 207 is on page 310
    EXPECT_EQ(chosenObject(), "pierwszy");

    // A list whose file does not exist is empty: lookups give empty texts, and the search for a
    // page finds nothing again.
    const K1CodeList missing(dir.filePath("brak.txt"));
    EXPECT_TRUE(missing.K1CodeToPage(123).isEmpty());
    search.setK1CodeList(&missing);
    search.EditFindChange();
    EXPECT_FALSE(search.Search("045").found);
    expectNothingDrawn();
}

} // namespace
