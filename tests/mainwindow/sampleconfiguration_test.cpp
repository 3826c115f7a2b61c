// The sample configuration that ships in data/: it loads through the program's own readers,
// and every definition in it names resources the configuration brings along.

#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/symbology/colortexts.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/drawing/linetypefile.h"
#include "cadhost/dxf/dxffile.h"
#include "common/ovgridmodel.h"
#include "common/paths.h"
#include "definitions/catalogue.h"
#include "definitions/definitionactivation.h"
#include "definitions/definitionsfiles.h"
#include "definitions/definitiontable.h"
#include "definitions/dictionaries.h"
#include "definitions/layernaming.h"
#include "definitions/definitionoptions.h"
#include "definitions/definitionsfilehost.h"
#include "definitions/definitionstate.h"
#include "platform/profilefile.h"
#include "tests/definitions/definitionfixture.h"

#include <QFileInfo>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// Loads the sample configuration into a definition table and catalogue, then checks the names in
// its definitions against the linetype file, cell library, block folder and dictionaries beside
// it. SetUp does the loading, so every test starts from a filled table. A walk over the catalogue
// moves the selection held in the shared DefinitionState, and the table's active cells are read at
// that selection, so values must be taken inside the walk's callback. Tests that switch the global
// CAD kind put it back to None when they finish.
const QString kConfigs = QStringLiteral(VELMAR_DATA_DIR "/Cfg/");
const QString kConfiguration = QStringLiteral("Mapa zasadnicza 500.cfg");

// Answers the loader's questions with the sample's folder and name. A new definitions file name is
// kept only in this object's field, so nothing here writes it back to the configuration.
class SampleHost : public DefinitionsFileHost
{
public:
    explicit SampleHost(QString objDef)
        : objDefFile(std::move(objDef))
    {
    }
    QString ConfigurationsFolder() const override { return kConfigs; }
    QString ActiveConfigurationName() const override { return kConfiguration; }
    QString ObjDefFileName() const override { return objDefFile; }
    void SetObjDefFileName(const QString& fileName) override { objDefFile = fileName; }
    void ClearHistory() override {}
    QString objDefFile;
};

// One element of the walk as the engine would activate it.
struct WalkedElement
{
    QString path; // category / object / element, for the messages
    // Cell texts as they stand; the checks convert them, as a weight may carry a '!' and a text
    // height a decimal comma.
    QString type, layer, color, weight, style, symbol, textHeight;
};

class SampleConfiguration : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test works on a table
        // that was not loaded.
        ASSERT_TRUE(QFileInfo::exists(kConfigs + kConfiguration));
        SampleHost host(configuration.readString("TEdit", "EditObjDefFile", QString()));
        // The loader and its host live only for this call; what they load stays in the fixture's
        // table and catalogue.
        DefinitionsFiles files(table, catalogue, host);
        QString message;
        ASSERT_EQ(files.LoadDefinitionsFile(host.objDefFile, &message), DefinitionsFiles::Loaded)
            << message.toStdString();
        // The folder is written relative to the configurations' folder. The closing slash lets the
        // tests append subfolders directly.
        resources = kConfigs + configuration.readString("TEdit", "EditResFolder", QString()) + '/';
    }

    QList<WalkedElement> walk(int scaleIndex)
    {
        // Set before the walk, because the active cells are read for the scale held in the state.
        state.ScaleIndex = scaleIndex;
        QList<WalkedElement> elements;
        ForEachDefinition(catalogue, true, [&](bool&) {
            // Reads the description of the row at the given depth of the current selection: 1 is
            // the category, 2 the object, and SelectionDepth the element itself.
            const auto opis = [&](int depth) {
                return table.RawCell("opis", state.SelectionPath[depth]);
            };
            WalkedElement e;
            e.path = opis(1) + " / " + opis(2) + " / " + opis(state.SelectionDepth);
            e.type = table.ActiveCell("typ");
            e.layer = table.ActiveCell("nazwa warstwy");
            e.color = table.ActiveCell("kolor");
            e.weight = table.ActiveCell("nr grubości linii");
            e.style = table.ActiveCell("styl linii");
            e.symbol = table.ActiveCell("nazwa symbolu");
            e.textHeight = table.ActiveCell("wys. tekstu");
            elements.append(e);
        });
        return elements;
    }

    platform::ProfileFile configuration{kConfigs + kConfiguration};
    QString resources;
    // The order of these members matters: each is built from references to those above it, the
    // table from grid and state, the activation from the table, and the catalogue from table,
    // options and activation.
    TOvGridModel grid;
    DefinitionState state;
    DefinitionTable table{grid, state};
    TestOptions options;
    ResolvingActivation activation{table};
    Catalogue catalogue{table, options, activation};
};

TEST_F(SampleConfiguration, ListsTheCategoriesOfABaseMapWithTheirObjects)
{
    QStringList categories;
    for (const CatalogueEntry& entry : catalogue.categories())
        categories << table.RawCell("opis", entry.row);
    // A list, so the order of the categories counts; the networks and types below are sets, where
    // it does not.
    EXPECT_EQ(categories,
              QStringList({"Osnowa geodezyjna", "Działki i granice", "Budynki i ich części",
                           "Użytki gruntowe", "Drogi", "Koleje", "Wody", "Roślinność",
                           "Sieci uzbrojenia terenu", "Opisy i teksty"}));

    QSet<QString> networks;
    QSet<QString> types;
    for (const WalkedElement& e : walk(1)) {
        types.insert(e.type);
        if (e.path.startsWith("Sieci uzbrojenia terenu"))
            networks.insert(e.path.section(" / ", 1, 1));
    }
    EXPECT_EQ(networks, QSet<QString>({"Sieć wodociągowa", "Sieć kanalizacyjna", "Sieć gazowa",
                                       "Sieć ciepłownicza", "Sieć elektroenergetyczna",
                                       "Sieć telekomunikacyjna"}));
    // Each of these types must occur at least once; further types are allowed.
    for (const char* type : {"Line", "Shape", "Text", "Text1", "Symbol", "Symbol1"})
        EXPECT_TRUE(types.contains(type)) << type;
    EXPECT_EQ(configuration.readString("INFO", "description", QString()),
              "Mapa zasadnicza w skali 1:500 (przykładowa)");
    EXPECT_EQ(configuration.readString("TEdit", "ValEditDefScale", QString()), "500");
}

// Every element at every scale resolves to a layer, a colour both CAD families take, a weight
// number, a line style the configuration's linetype file holds and, for symbols, a block file
// and a cell of the cell library.
TEST_F(SampleConfiguration, EveryElementNamesResourcesTheConfigurationBrings)
{
    QString error;
    // CONTINUOUS is built into AutoCAD and needs no entry in a linetype file, so it is put in by
    // hand. Names are held in capitals and looked up in capitals.
    QSet<QString> linetypes{"CONTINUOUS"};
    const QString linFile = resources + "AutoCAD/shx/" +
                            configuration.readString("TEdit", "EditAcSHX", QString());
    for (const cadhost::Linetype& linetype : cadhost::readLinetypeFile(linFile, &error))
        linetypes.insert(linetype.name.toUpper());
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    // One name is there from the start, so more than one proves that the file gave some.
    ASSERT_GT(linetypes.size(), 1);

    cadhost::DxfResult read;
    const auto cells = cadhost::openDxf(
        resources + "MicroStation8/cell/" +
            configuration.readString("TEdit", "EditCellLib", QString()),
        &read);
    ASSERT_TRUE(cells) << read.message.toStdString();
    const QString blocks =
        resources + "AutoCAD/" + configuration.readString("TEdit", "EditAcBlkFolder", QString());

    for (int scaleIndex = 1; scaleIndex <= 4; ++scaleIndex) {
        const QList<WalkedElement> elements = walk(scaleIndex);
        // Without a lower bound an empty walk would pass, as the loop below would check nothing.
        ASSERT_GT(elements.size(), 50);
        for (const WalkedElement& e : elements) {
            SCOPED_TRACE(QString("%1 at scale index %2").arg(e.path).arg(scaleIndex).toStdString());
            EXPECT_FALSE(e.layer.isEmpty());
            // The -1 marks a part the parser did not fill in, so a text without all three colour
            // parts fails the check below.
            int index = -1, red = -1, green = -1, blue = -1;
            vkParseColorText(e.color, index, red, green, blue);
            EXPECT_TRUE(e.color.startsWith("rgb:") && red >= 0 && green >= 0 && blue >= 0)
                << e.color.toStdString();
            // A real colour in both families: AutoCAD's 0 is "by block", 256 "by layer".
            for (const int kind : {int(CadKind::Acad), int(CadKind::Ustn)}) {
                // The colour index is worked out for the family set in this global, so the same
                // text is converted once for each. An index of 0 passes for MicroStation and fails
                // for AutoCAD.
                vkCadKind = kind;
                const int shown = vkColorIndexFromText(e.color);
                EXPECT_TRUE(kind == CadKind::Ustn ? shown >= 0 && shown <= 255 : shown >= 1 && shown <= 255)
                    << kind << ": " << e.color.toStdString() << " -> " << shown;
            }
            vkCadKind = CadKind::None;
            bool number = false;
            // The mark is taken off before the conversion, so "3!" counts as 3. An empty or other
            // text leaves number false and fails.
            const int weight = QString(e.weight).remove('!').toInt(&number);
            EXPECT_TRUE(number && weight >= 0 && weight <= 15) << e.weight.toStdString();
            EXPECT_TRUE(linetypes.contains(e.style.toUpper())) << e.style.toStdString();
            if (e.type.startsWith("Symbol")) {
                EXPECT_TRUE(QFileInfo::exists(LocalPath(blocks + e.symbol + ".dxf"))) << e.symbol.toStdString();
                // One symbol name has to serve both families: as a block file on disk and as a
                // block inside the cell library.
                EXPECT_NE(cells->block(e.symbol), nullptr) << e.symbol.toStdString();
            } else {
                EXPECT_TRUE(e.symbol.isEmpty()) << e.symbol.toStdString();
            }
            if (e.type.startsWith("Text"))
                EXPECT_GT(QString(e.textHeight).replace(',', '.').toDouble(), 0.0) << e.textHeight.toStdString();
        }
    }
}

// The exports and the look-ups by layer name a definition's layer by the scheme; the sample
// draws by its column "nazwa warstwy": its scheme must name the same layer in both families.
TEST_F(SampleConfiguration, ItsLayerSchemeNamesTheLayersItDrawsOn)
{
    // Must be set before the walk, as the names are built from these options.
    options.layerScheme = configuration.readString("TEdit", "EditLayerNameScheme", QString());
    for (const int kind : {int(CadKind::Acad), int(CadKind::Ustn)}) {
        vkCadKind = kind;
        vkUstnV8 = kind == CadKind::Ustn;
        // Counted so that a walk without definitions cannot pass unnoticed.
        int walked = 0;
        ForEachDefinition(catalogue, true, [&](bool&) {
            const QString drawn = DefinitionLayerName(table, options, false);
            EXPECT_EQ(DefinitionLayerName(table, options, true), drawn) << kind << ": " << table.ActiveCell("opis").toStdString();
            EXPECT_FALSE(drawn.isEmpty());
            ++walked;
        });
        EXPECT_GT(walked, 50);
    }
    // Both globals outlive the test, so they are set back for whatever runs next in the same
    // process.
    vkCadKind = CadKind::None;
    vkUstnV8 = false;
}

TEST_F(SampleConfiguration, DictionariesServeTheAttributesOfTheDefinitions)
{
    DictionaryList dictionaries;
    ASSERT_EQ(dictionaries.load(resources + "dictionaries.csv"), DictionaryList::LoadResult::Loaded);
    EXPECT_EQ(dictionaries.DictCodeToValue("stan", "E"), "eksploatowany");
    EXPECT_EQ(dictionaries.DictCodeToValue("OFU", "Ł"), "łąki trwałe");
    EXPECT_EQ(dictionaries.DictValueToCode("materialScian", "kamień"), "other: kamień");
    EXPECT_TRUE(dictionaries.DictHasExtendedEntries("napiecie"));

    // Each attribute a definition lists that has a closed list of values is served.
    for (const char* attribute : {"stan", "przebieg", "funkcjaOgolna", "materialScian",
                                  "rodzajKanalu", "cisnienie", "napiecie", "zrodlo",
                                  "stabilizacja", "rodzajNawierzchni"}) {
        bool listed = false;
        // Goes through the raw rows rather than the catalogue, so neither selection nor scale
        // matters. The '=' keeps "stan" from matching a longer attribute name that begins with it.
        for (int row = DefinitionRows::First; row < table.rowCount(); ++row)
            listed |= table.RawCell("GML_Childs", row).contains(QString(attribute) + '=');
        // Checked as well as the dictionary, so that an attribute no definition lists any more
        // shows up here.
        EXPECT_TRUE(listed) << attribute;
        EXPECT_NE(dictionaries.FindDictionary(attribute), nullptr) << attribute;
    }
}

} // namespace
