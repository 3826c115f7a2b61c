/*
 * Runs a catalogue of categories, objects and elements over a small definition table and checks
 * what is listed, selected and activated, by direct choice and by ForEachDefinition. The
 * catalogue, table, state, options and activation record are shared through the base fixture, so a
 * choice made in the catalogue shows up in state.SelectionPath and activation.rows. A test that
 * swaps the table has to fill the category list again before it chooses or walks. The walk tells
 * its callback where it is through the table's active row and the selection path, not through
 * arguments.
 */
#include "definitionfixture.h"

#include "cadbridge/state/cadkinds.h"

namespace {

class CatalogueTest : public DefinitionTest
{
protected:
    void SetUp() override
    {
        loadFixture();
        // At index 2 the house symbol and the water pipe are both listed; tests move to index 3
        // (1:2000) to have them hidden.
        state.ScaleIndex = 2;
        catalogue.FillCategoryList();
        // Filling the list already selects the first category and object, so the record is cleared
        // to hold just what the test itself activates.
        activation.rows.clear();
    }

    QStringList captions(const QVector<CatalogueEntry>& entries) const
    {
        QStringList list;
        for (const CatalogueEntry& entry : entries)
            list.append(entry.caption);
        return list;
    }

    // Every element the walk reaches: its description and its selection key.
    QStringList walk(bool fromFirst = true, int stopAfter = -1)
    {
        QStringList visited;
        // The selection is read from the shared state inside the callback, because the walk moves
        // it from element to element.
        ForEachDefinition(catalogue, fromFirst, [&](bool& continueWalk) {
            EXPECT_EQ(state.ActivationMode, 4);
            visited.append(table.ActiveCell("opis"));
            // The list holds at least one entry here, so the default of -1 never matches and the
            // walk runs to its end.
            if (visited.size() == stopAfter)
                continueWalk = false;
        });
        return visited;
    }

    // Held as a member so that the CAD kind is in place before SetUp fills the lists.
    const ScopedCadKind kind{CadKind::Acad};
};

TEST_F(CatalogueTest, CategoriesObjectsAndElements)
{
    EXPECT_EQ(captions(catalogue.categories()),
              QStringList({"Budynki", "Uzbrojenie terenu", "Kategoria pusta", "Rzeźba terenu"}));
    EXPECT_EQ(captions(catalogue.objects()),
              QStringList({"Budynek mieszkalny (b)", "Budynek gospodarczy"}));
    // The first object is chosen as well, which lists its elements (a sub-group among them).
    EXPECT_EQ(captions(catalogue.elements()),
              QStringList({"Obrys budynku", "Opis budynku", "Znak budynku", "Szczegóły budynku"}));
    // Depth 3 counts the root, the category and the object. The slot at
    // SelectionPath[SelectionDepth] is where a chosen element's row goes, as the stopped walk
    // below shows.
    EXPECT_EQ(state.SelectionDepth, 3);
    EXPECT_EQ(state.SelectionPath[0], DefinitionRows::Root);
    EXPECT_EQ(state.SelectionPath[1], rowOf("Budynki"));
    EXPECT_EQ(state.SelectionPath[2], rowOf("Budynek mieszkalny (b)"));

    // A category without objects is activated when chosen.
    catalogue.chooseCategory(2);
    EXPECT_TRUE(catalogue.objects().isEmpty());
    EXPECT_EQ(activation.rows, QList<int>{rowOf("Kategoria pusta")});

    // An element listed under two objects; its sibling is undefined at 1:2000.
    catalogue.chooseCategory(1);
    catalogue.chooseObject(1);
    EXPECT_EQ(captions(catalogue.elements()),
              QStringList({"Opis przewodu", "Przewód wodociągowy"}));
    state.ScaleIndex = 3;
    // The object is chosen again so that its element list is rebuilt for the new scale index.
    catalogue.chooseObject(1);
    EXPECT_EQ(captions(catalogue.elements()), QStringList({"Opis przewodu"}));
    options.hideUndefined = false;
    catalogue.chooseObject(1);
    EXPECT_EQ(captions(catalogue.elements()),
              QStringList({"Opis przewodu", "Przewód wodociągowy"}));
}

TEST_F(CatalogueTest, ObjectWithAllElementsHiddenActivatesNothing)
{
    // Rows link by id: K hangs on the default row and is a category, O hangs on K and is an
    // object, the last row hangs on O. That one element is hidden, so automatic choice of the
    // first element finds nothing to take.
    setTable({"id", "obiekt nadrzędny", "typ", "opis", "inne atrybuty"},
             {{DefaultAttrId},
              {"K", DefaultAttrId, "", "kat"},
              {"O", "K", "", "obj"},
              {"", "O", "Line", "ukryty", "x|0000"}});
    options.autoFirst = true;
    catalogue.FillCategoryList();
    activation.rows.clear();
    catalogue.chooseObject(0);
    EXPECT_TRUE(catalogue.elements().isEmpty());
    EXPECT_TRUE(activation.rows.isEmpty());
    // The object stays selected even though its list is empty.
    EXPECT_EQ(state.SelectionDepth, 3);
}

TEST_F(CatalogueTest, WalkReachesEveryListedElementAndRestoresTheSelection)
{
    catalogue.chooseCategory(1);
    catalogue.chooseObject(0);
    // The key is taken before the walk, which moves the selection through the whole catalogue and
    // has to bring it back.
    const QString key = catalogue.SelectionPathKey();
    options.autoFirst = true;

    // "Schody" and "Słup" come from the sub-group "Szczegóły budynku", which is entered but not
    // reported itself. "Opis przewodu" appears twice because it is listed under two objects.
    EXPECT_EQ(walk(),
              QStringList({"Obrys budynku", "Opis budynku", "Znak budynku", "Schody", "Słup",
                           "Obrys", "Przewód c.o.", "Studzienka c.o.", "Opis przewodu",
                           "Opis przewodu", "Przewód wodociągowy", "Skarpa umocniona"}));
    EXPECT_EQ(catalogue.SelectionPathKey(), key);
    EXPECT_EQ(state.ActivationMode, 0);
    EXPECT_TRUE(options.autoFirst);
    EXPECT_TRUE(options.drawingTabVisible);
    // A count of 1 after twelve elements means the tab was hidden once around the walk, not once
    // per element.
    EXPECT_EQ(options.drawingTabHidden, 1);
}

TEST_F(CatalogueTest, WalkFollowsTheScaleAndSubGroupPath)
{
    state.ScaleIndex = 3; // the symbol of the house is undefined at 1:2000
    QStringList keys;
    ForEachDefinition(catalogue, true, [&](bool&) {
        if (table.ActiveCell("opis") == QLatin1String("Schody"))
            keys.append(catalogue.SelectionPathKey());
        if (table.ActiveCell("opis") == QLatin1String("Znak budynku"))
            ADD_FAILURE() << "hidden element walked";
    });
    ASSERT_EQ(keys.size(), 1);
    // The key starts at the category, leaves out the root and names the sub-group before the
    // element inside it.
    EXPECT_EQ(keys.front(), QString("%1;%2;%3;%4")
                                .arg(rowOf("Budynki"))
                                .arg(rowOf("Budynek mieszkalny (b)"))
                                .arg(rowOf("Szczegóły budynku"))
                                .arg(rowOf("Schody")));
}

TEST_F(CatalogueTest, StoppedWalkLeavesTheElementSelected)
{
    EXPECT_EQ(walk(true, 1), QStringList({"Obrys budynku"}));
    EXPECT_EQ(state.ActivationMode, 0);
    EXPECT_EQ(table.ActiveCell("opis"), "Obrys budynku");
    EXPECT_EQ(catalogue.elementIndex(), 0);
    // Unlike a walk that runs to its end, a stopped one keeps the element it stopped at as the
    // selection.
    EXPECT_EQ(state.SelectionPath[state.SelectionDepth], rowOf("Obrys budynku"));
}

TEST_F(CatalogueTest, WalkFromTheCurrentPositionStartsAtTheNextObject)
{
    catalogue.chooseCategory(1);
    catalogue.selectObject(0);
    // Counting starts after object 0 of category 1, so its two elements are left out, and the
    // earlier category "Budynki" is not visited either.
    EXPECT_EQ(walk(false),
              QStringList({"Opis przewodu", "Przewód wodociągowy", "Skarpa umocniona"}));
}

TEST_F(CatalogueTest, WalkSkipsObjectsWithoutElements)
{
    setTable({"id", "obiekt nadrzędny", "typ", "opis"}, {{DefaultAttrId},
                                                         {"K", DefaultAttrId, "", "kat"},
                                                         {"O1", "K", "", "pusty"},
                                                         {"O2", "K", "", "pelny"},
                                                         {"", "O2", "Line", "linia"}});
    catalogue.FillCategoryList();
    // O1 has no children and must neither end the walk nor be reported; the walk goes on to O2.
    EXPECT_EQ(walk(), QStringList({"linia"}));
}

TEST_F(CatalogueTest, SelfParentingAndCyclicSubGroupsEndTheWalk)
{
    // A parent cell may name several ids split by semicolons, which is what makes loops possible:
    // going down from A leads to B and from B back to A.
    setTable({"id", "obiekt nadrzędny", "typ", "opis"},
             {{DefaultAttrId},
              {"K", DefaultAttrId, "", "kat"},
              {"O", "K", "", "obj"},
              {"S", "O;S", "", "sam w sobie"}, // lists itself among its children
              {"A", "O;B", "", "a"},           // A and B are each other's children
              {"B", "A", "", "b"},
              {"", "S;B", "Line", "linia"}});
    catalogue.FillCategoryList();
    const QStringList visited = walk();
    EXPECT_FALSE(visited.isEmpty());
    EXPECT_TRUE(visited.contains("linia"));
    // The depth must stay below the capacity of the path, or a loop would push rows past its end.
    // How often "linia" is visited is left open.
    EXPECT_LT(state.SelectionDepth, SelectionPathCapacity);
    EXPECT_EQ(state.ActivationMode, 0);
}

} // namespace
