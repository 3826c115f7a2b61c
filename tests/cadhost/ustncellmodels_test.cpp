// A cell of the attached cell library edited as a model: "model active", the selection of all
// its elements and the change commands, whose effect reaches the library file and nothing else.

#include "tests/cadhost/ustnfixture.h"

#include "cadhost/dxf/dxffile.h"
#include "cadhost/ustn/symbology.h"

#include <QFile>

namespace {

// Opens the library from disk, so tests see what was really written and not what the host holds in
// memory. If it cannot be read, the failure carries the reader's message and the result is null,
// which callers have to check before using it.
std::unique_ptr<cadhost::Drawing> readLibrary(const QString& path)
{
    cadhost::DxfResult result;
    auto library = cadhost::openDxf(path, &result);
    EXPECT_TRUE(library) << result.message.toStdString();
    return library;
}

} // namespace

// Starts each test with a freshly written cell library attached, a new level Drzewa, and active
// settings that differ from what the elements have. The change commands copy these active settings
// onto elements, so a test can tell a changed element from an untouched one.
class UstnCellModelTest : public UstnTest
{
protected:
    UstnCellModelTest()
    {
        library = writeCellLibrary();
        EXPECT_TRUE(host->attachCellLibrary(library));
        keyin("level create Drzewa;lv=Drzewa;co=3;wt=4;lc=2");
        // addElement takes the entity as given: the line stays on level 0 with colour ByLayer
        // although other settings are active. expectDesignFileUntouched relies on this.
        designLine = host->addElement(cadhost::Entity::line({0, 0, 0}, {10, 0, 0}));
    }
    // The design file's own element stays as it was drawn.
    void expectDesignFileUntouched() const
    {
        // A failed ASSERT leaves just this helper; the calling test goes on.
        const cadhost::Entity* line = host->drawing().entity(designLine);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->color, cadhost::Colors::ByLayer);
        EXPECT_EQ(line->layer, "0");
    }
    QString library;
    cadhost::Handle designLine = 0;
};

TEST_F(UstnCellModelTest, TheChangedSelectionOfACellModelIsWrittenToTheLibrary)
{
    // The file's bytes are compared, so even a rewrite with equal elements but different bytes
    // would be caught.
    const QByteArray before = Sandbox::readFile(library);
    keyin("model active DRZEWO");
    EXPECT_EQ(host->activeModelName(), "DRZEWO");
    EXPECT_EQ(Sandbox::readFile(library), before); // making it active changes nothing
    // The trailing space is deliberate input: a key-in has to work with it.
    keyin("CHOOSE ALL ");
    EXPECT_EQ(host->selection().size(), 2u);
    // With a selection present each change command applies at once and needs no data point. The
    // selection has to last through all four commands, so it is cleared at the end.
    keyin("CHANGE COLOR;CHANGE weight;CHANGE level;CHANGE style;CHOOSE NONE ");
    EXPECT_TRUE(host->selection().empty());
    EXPECT_TRUE(host->activeTool().isDefault());

    const auto changed = readLibrary(library);
    ASSERT_TRUE(changed);
    const cadhost::Block* tree = changed->block("DRZEWO");
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(tree->count(), 2);
    for (int i = 0; i < tree->count(); ++i) {
        const cadhost::Entity& e = tree->at(i);
        EXPECT_EQ(e.color, 3);
        // The active weight 4 is a MicroStation weight and is stored in the library as a converted
        // lineweight, so the raw number would not match.
        EXPECT_EQ(e.lineweight, cadhost::ustn::lineweightFromUstnWeight(4));
        EXPECT_EQ(e.layer, "Drzewa");
        // The line style number becomes the name of a line type.
        EXPECT_EQ(e.linetype, "2");
    }
    // The cell's elements now name a level and a line style, so both definitions must have been
    // written into the library as well.
    EXPECT_TRUE(changed->layers().contains("Drzewa"));
    EXPECT_TRUE(changed->linetypes().contains("2"));
    // The other cell is kept as it was.
    const cadhost::Block* pole = changed->block("SLUP");
    ASSERT_NE(pole, nullptr);
    ASSERT_EQ(pole->count(), 1);
    EXPECT_EQ(pole->at(0).kind(), cadhost::EntityKind::Point);
    EXPECT_EQ(pole->at(0).color, cadhost::Colors::ByLayer);
    EXPECT_EQ(pole->at(0).layer, "0");
    expectDesignFileUntouched();
    EXPECT_EQ(host->cellLibrary().cellNames(), (QStringList{"DRZEWO", "SLUP"}));

    // Only what is asked for changes.
    keyin("model active slup;choose all;co=7;change color");
    // The lower-case "slup" found the cell SLUP. Level Drzewa is still active, but just the colour
    // was asked for, so the level stays 0, and DRZEWO keeps colour 3 although 7 is now active.
    const auto again = readLibrary(library);
    ASSERT_TRUE(again && again->block("SLUP"));
    EXPECT_EQ(again->block("SLUP")->at(0).color, 7);
    EXPECT_EQ(again->block("SLUP")->at(0).layer, "0");
    EXPECT_EQ(again->block("DRZEWO")->at(0).color, 3);
}

// Without a selection the change command becomes a tool that waits for data points. A point that
// hits nothing reports so and keeps the tool waiting, a hit changes that one element, and reset
// ends the tool.
TEST_F(UstnCellModelTest, WithNothingSelectedEachIdentifiedElementChanges)
{
    keyin("model active DRZEWO");
    keyin("change color");
    EXPECT_EQ(host->commandText(), "Zmień kolor elementu");
    EXPECT_EQ(host->promptText(), "Wskaż element");
    keyin("xy=40,40"); // nothing there
    EXPECT_EQ(host->statusText(), "Nie znaleziono elementu");
    keyin("xy=1,0"); // on the circle
    // Read before the reset: the change must already be in the file while the tool is still
    // running.
    auto changed = readLibrary(library);
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->block("DRZEWO")->at(0).color, 3);
    EXPECT_EQ(changed->block("DRZEWO")->at(1).color, cadhost::Colors::ByLayer);
    keyin("reset");
    EXPECT_TRUE(host->activeTool().isDefault());

    // In the design file's own model the same command changes its elements.
    keyin("model active Default;change level;xy=5,0;reset");
    EXPECT_EQ(host->activeModelName(), "Default");
    // The data point 5,0 lies in the middle of the line from 0,0 to 10,0, so this line was
    // identified.
    EXPECT_EQ(host->drawing().entity(designLine)->layer, "Drzewa");
    changed = readLibrary(library);
    // The circle got its colour earlier but keeps its level, so the level change stayed within the
    // design file.
    EXPECT_EQ(changed->block("DRZEWO")->at(0).layer, "0");
}

// "choose all" takes the elements of the active model. Here that is the design file's own model,
// so the cells are not selected and the library's bytes stay equal.
TEST_F(UstnCellModelTest, ChooseAllInTheDesignFileLeavesTheLibraryAlone)
{
    const QByteArray before = Sandbox::readFile(library);
    keyin("choose all;change color;choose none");
    EXPECT_EQ(host->drawing().entity(designLine)->color, 3);
    EXPECT_EQ(Sandbox::readFile(library), before);
}

TEST_F(UstnCellModelTest, BadModelAndChangeKeyinsAreRefusedAndChangeNothing)
{
    const QByteArray before = Sandbox::readFile(library);
    struct Case
    {
        const char* keyin;
        const char* status;
    };
    // Unknown names, missing or surplus words and values out of range each have their own status
    // text, which quotes the offending part of the key-in where there is one.
    const Case cases[] = {
        {"model active NIEMA", "Nie znaleziono modelu NIEMA"},
        {"model active", "Nie podano nazwy modelu"},
        {"change color 5", "Nieznany parametr polecenia change color: 5"},
        {"change colour", "Nieznane polecenie: change colour"},
        {"choose everything", "Nieznane polecenie: choose everything"},
        {"lv=Nieistniejacy", "Nie ma poziomu Nieistniejacy"},
        {"co=300", "Nieprawidłowa wartość: co=300"},
    };
    // The rows share one host, so each key-in must leave the Default model active for the next row
    // to start from the same state.
    for (const Case& c : cases) {
        keyin(c.keyin);
        EXPECT_EQ(host->statusText(), c.status) << c.keyin;
        EXPECT_EQ(host->activeModelName(), "Default") << c.keyin;
    }
    EXPECT_EQ(Sandbox::readFile(library), before);
    expectDesignFileUntouched();

    // Another library, or another design file, brings the design file's model back.
    keyin("model active DRZEWO");
    ASSERT_EQ(host->activeModelName(), "DRZEWO");
    // Attaching resets the model even when it is the same library again, so a cell model never
    // outlives the attachment it was opened from.
    EXPECT_TRUE(host->attachCellLibrary(library));
    EXPECT_EQ(host->activeModelName(), "Default");
    keyin("model active DRZEWO");
    host->newDesignFile();
    EXPECT_EQ(host->activeModelName(), "Default");
}

TEST_F(UstnCellModelTest, AVersion7HasNoModels)
{
    restart(cadhost::UstnIdentity::v7());
    // The library is attached again because the restart put a new host in place of the one the
    // fixture had set up.
    ASSERT_TRUE(host->attachCellLibrary(library));
    host->keyin("model active DRZEWO"); // no automation: the key-in as DDE brings it
    EXPECT_EQ(host->statusText(), "Nieznane polecenie: model active DRZEWO");
    EXPECT_EQ(host->activeModelName(), "Default");
}
