/*
 * Checks the history of picked elements that the catalogue keeps: the order and limit of its
 * entries, their captions, and the return to an element by a menu click. An entry's Key is a chain
 * of table row numbers, so it has to be renumbered when rows are inserted, moved, deleted or read
 * again. The tests therefore compare it with a key built afresh from row descriptions. A pick goes
 * through category, object and element in that order, since each choice fills the list for the
 * next.
 */
#include "definitionfixture.h"

#include "cadbridge/state/cadkinds.h"
#include "definitions/definitionscsv.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

class ElementHistoryTest : public DefinitionTest
{
protected:
    void SetUp() override
    {
        loadFixture();
        catalogue.FillCategoryList();
        activation.rows.clear();
        // Hooked up after the category list is filled, so the counter starts with the test's own
        // picks.
        catalogue.history().onChanged = [this] { ++changes; };
    }

    // Picks an element of the catalogue as the user does.
    void pick(int category, int object, int element)
    {
        catalogue.chooseCategory(category);
        catalogue.chooseObject(object);
        // A failed ASSERT leaves just this helper; the calling test goes on.
        ASSERT_EQ(catalogue.chooseElement(element), Catalogue::ElementChoice::Activated);
    }

    QStringList captions() const
    {
        QStringList list;
        for (const THistElm& entry : catalogue.history().entries())
            list.append(entry.Caption);
        return list;
    }

    // Builds the expected key from the rows as they are now, so it must be called after the edit
    // under test. The descriptions run from the category down to the element, and the root is not
    // part of the key.
    QString keyOf(const QStringList& opis) const
    {
        QStringList rows;
        for (const QString& o : opis)
            rows.append(QString::number(rowOf(o)));
        return rows.join(u';');
    }

    // The fixture's file with a line put before the row of `beforeOpis` and the line of
    // `droppedOpis` left out.
    QString editedFixture(const QTemporaryDir& dir, const QString& beforeOpis,
                          const QString& droppedOpis) const
    {
        QFile in(fixturePath("mapa500.csv"));
        EXPECT_TRUE(in.open(QIODevice::ReadOnly));
        QByteArray out;
        // Splitting at the line feed leaves any carriage return at the end of the kept line, where
        // it is written back unchanged.
        for (const QByteArray& line : in.readAll().split('\n')) {
            // Cells are decoded for the comparison alone; kept lines are copied as raw bytes, so
            // their encoding is not touched.
            const QStringList cells = QString::fromLatin1(line).split(u';');
            // The description is the fifth cell; shorter lines get an empty one, so an empty
            // `droppedOpis` would leave them out as well.
            const QString opis = cells.size() > 4 ? cells[4] : QString();
            if (opis == droppedOpis)
                continue;
            if (opis == beforeOpis) {
                // The new row gets as many cells as the line it precedes, with the unused ones
                // empty.
                QStringList added(cells.size());
                added[1] = "BUD_M";
                added[2] = "Line";
                added[3] = "&9";
                added[4] = "Dopisana linia";
                out += added.join(u';').toLatin1() + "\r\n";
            }
            out += line + '\n';
        }
        const QString path = dir.filePath("mapa500.csv");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The loop adds a line feed after the last piece too, one more than the source had, so the
        // final byte is cut off.
        file.write(out.chopped(1));
        return path;
    }

    int changes = 0;
    const ScopedCadKind kind{CadKind::Acad};
};

TEST_F(ElementHistoryTest, PicksEnterNewestFirstOnceEach)
{
    pick(0, 0, 0);
    pick(1, 0, 0);
    EXPECT_EQ(captions(), QStringList({"Uzbrojenie terenu - Sieć c.o. / 2 - Przewód c.o.",
                                       "Budynki - Budynek mieszkalny (b) - Obrys budynku"}));
    EXPECT_EQ(catalogue.history().entries()[1].Key,
              keyOf({"Budynki", "Budynek mieszkalny (b)", "Obrys budynku"}));
    // The caption scheme left the working row holding the picked element.
    EXPECT_EQ(table.ActiveCell("opis"), "Przewód c.o.");

    // Picking the same element again moves its entry to the front and adds no second one.
    pick(0, 0, 0);
    EXPECT_EQ(captions(), QStringList({"Budynki - Budynek mieszkalny (b) - Obrys budynku",
                                       "Uzbrojenie terenu - Sieć c.o. / 2 - Przewód c.o."}));
    EXPECT_EQ(ElementHistory::shortcutOf(0), "F8");
    EXPECT_EQ(ElementHistory::shortcutOf(1), "F7");
    EXPECT_EQ(ElementHistory::shortcutOf(2), "");
    // Three picks give three notifications, and the repeated one counts because it changes the
    // order.
    EXPECT_EQ(changes, 3);

    // Walking the definitions and drawing at points given by a caller leave no entries.
    ForEachDefinition(catalogue, true, [](bool&) {});
    state.ActivationMode = 6;
    // The element is still activated in this mode; it just leaves no trace in the history.
    pick(1, 1, 1);
    state.ActivationMode = 0;
    EXPECT_EQ(catalogue.history().entries().size(), 2);

    catalogue.history().ClearHistory();
    EXPECT_TRUE(catalogue.history().isEmpty());
}

TEST_F(ElementHistoryTest, TheTwentyFirstPickDropsTheOldest)
{
    QList<QStringList> rows = {{DefaultAttrId}, {"K", DefaultAttrId, "", "kat"}, {"O", "K", "", "obj"}};
    for (int i = 1; i <= 21; ++i)
        rows.append({"", "O", "Line", QString("linia %1").arg(i)});
    setTable({"id", "obiekt nadrzędny", "typ", "opis"}, rows);
    catalogue.FillCategoryList();
    // With this scheme the caption is the plain description of the element, which makes the order
    // easy to read.
    options.historyScheme = "$ELM";
    catalogue.chooseObject(0);
    for (int i = 0; i < 21; ++i)
        catalogue.chooseElement(i);
    // Index i picks "linia i+1", so after 21 picks the entries run from "linia 21" down to "linia
    // 2" and "linia 1" is gone.
    ASSERT_EQ(catalogue.history().entries().size(), ElementHistory::MaxEntries);
    EXPECT_EQ(captions().front(), "linia 21");
    EXPECT_EQ(captions().back(), "linia 2");
}

TEST_F(ElementHistoryTest, MenuItemRestoresThePathAndActivatesTheElement)
{
    pick(0, 0, 2); // Znak budynku
    pick(1, 1, 1); // Przewód wodociągowy
    pick(3, 0, 0); // Skarpa umocniona
    // The entries now run: 0 Skarpa umocniona, 1 Przewód wodociągowy, 2 Znak budynku. The clicks
    // below use these indexes.
    activation.rows.clear();

    catalogue.MenuItemHistoriaClick(1); // the second stays where it is
    EXPECT_EQ(activation.rows.last(), rowOf("Przewód wodociągowy"));
    // The click restores category and object as well, so the lists on screen match the activated
    // element.
    EXPECT_EQ(catalogue.categoryIndex(), 1);
    EXPECT_EQ(catalogue.objectIndex(), 1);
    EXPECT_EQ(captions()[1], "Uzbrojenie terenu - Sieć wodociągowa - Przewód wodociągowy");

    catalogue.MenuItemHistoriaClick(2); // below the second: to the front
    EXPECT_EQ(activation.rows.last(), rowOf("Znak budynku"));
    EXPECT_EQ(table.ActiveCell("opis"), "Znak budynku");
    EXPECT_EQ(captions()[0], "Budynki - Budynek mieszkalny (b) - Znak budynku");

    // An index past the end is ignored: no row is activated, and the last one stays "Znak
    // budynku".
    catalogue.MenuItemHistoriaClick(7); // no such item
    EXPECT_EQ(activation.rows.last(), rowOf("Znak budynku"));
}

TEST_F(ElementHistoryTest, FollowsItsRowsWhenTheTableIsEdited)
{
    pick(0, 0, 0); // Obrys budynku
    pick(1, 1, 1); // Przewód wodociągowy
    pick(3, 0, 0); // Skarpa umocniona

    // A row inserted above everything moves every row down by one.
    grid.setRow(DefinitionRows::First);
    grid.InsRow();
    EXPECT_EQ(catalogue.history().entries()[2].Key,
              keyOf({"Budynki", "Budynek mieszkalny (b)", "Obrys budynku"}));
    EXPECT_EQ(catalogue.history().entries()[1].Key,
              keyOf({"Uzbrojenie terenu", "Sieć wodociągowa", "Przewód wodociągowy"}));

    // A row moved elsewhere is followed; a deleted one takes its entry with it.
    grid.MoveRow(rowOf("Obrys budynku"), rowOf("Opis budynku"));
    grid.setRow(rowOf("Skarpa umocniona"));
    grid.DelRow();
    ASSERT_EQ(catalogue.history().entries().size(), 2);
    EXPECT_EQ(catalogue.history().entries()[0].Key,
              keyOf({"Uzbrojenie terenu", "Sieć wodociągowa", "Przewód wodociągowy"}));
    EXPECT_EQ(catalogue.history().entries()[1].Key,
              keyOf({"Budynki", "Budynek mieszkalny (b)", "Obrys budynku"}));

    // The lists are filled again so that they refer to the edited rows, and the record is cleared
    // of what the filling activated.
    catalogue.FillCategoryList();
    activation.rows.clear();
    // With the entry for "Skarpa umocniona" gone, index 1 is "Obrys budynku".
    catalogue.MenuItemHistoriaClick(1);
    EXPECT_EQ(activation.rows, QList<int>{rowOf("Obrys budynku")});

    // A path through the rows that never move (a row drawn before any object was chosen) keeps
    // them and follows its element.
    const int wire = rowOf("Przewód wodociągowy");
    // Rows 2 and 0 lie above the first definition row, so an insertion there shifts just the last
    // part of the key. The caption is handed over as a callable.
    catalogue.history().add(QStringLiteral("2;0;%1").arg(wire), [] { return QStringLiteral("wiersz"); });
    grid.setRow(DefinitionRows::First);
    grid.InsRow();
    // The same element now has two entries, because the key and not the element's row alone tells
    // entries apart.
    ASSERT_EQ(catalogue.history().entries().size(), 3);
    EXPECT_EQ(catalogue.history().entries()[0].Key, QStringLiteral("2;0;%1").arg(wire + 1));
}

TEST_F(ElementHistoryTest, FollowsItsRowsWhenTheTableIsReadAgain)
{
    pick(0, 0, 1); // Opis budynku
    pick(1, 0, 0); // Przewód c.o.
    pick(0, 1, 0); // Obrys (of the outbuilding)
    const int opisBefore = rowOf("Opis budynku");

    QTemporaryDir dir;
    // The file read here has one row more before "Opis budynku" and lacks "Przewód c.o.", so old
    // row numbers would point at wrong elements.
    const GridFileStatus status =
        LoadDefinitionsCsv(table, editedFixture(dir, "Opis budynku", "Przewód c.o."));
    ASSERT_TRUE(status.ok) << status.message.toStdString();
    EXPECT_EQ(rowOf("Opis budynku"), opisBefore + 1);

    // Of the three picks, the one whose row is no longer in the file is dropped.
    ASSERT_EQ(catalogue.history().entries().size(), 2);
    EXPECT_EQ(catalogue.history().entries()[0].Key,
              keyOf({"Budynki", "Budynek gospodarczy", "Obrys"}));
    EXPECT_EQ(catalogue.history().entries()[1].Key,
              keyOf({"Budynki", "Budynek mieszkalny (b)", "Opis budynku"}));
    // Three notifications came from the picks, so the reading must have sent at least one more.
    EXPECT_GT(changes, 3);
}

} // namespace
