// "Dostosuj cechy symboli w bibliotece" against the embedded MicroStation V8: the generated macro
// runs in its BASIC interpreter, and every cell a definition places takes that definition's
// level, colour, weight and line style in the library file, the rest of the library kept. The
// abort window's stop file ends the walk between definitions.

#include "tests/mainwindow/mainwindowfixture.h"

#include "cadbridge/commands/batchabort.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/symbology/colortexts.h"
#include "cadbridge/windows/cancelhelperwindow.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/dxf/dxffile.h"
#include "cadhost/ustn/symbology.h"
#include "definitions/catalogue.h"
#include "mainwindow/cadlibrarycheck.h"
#include "mainwindow/configoptions.h"
#include "platform/processlauncher.h"
#include "tests/support/picture.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QMenu>
#include <QPushButton>

namespace {

// The symbology a definition gives its symbol, as the definitions file states it.
struct Symbology
{
    QString level;
    int color = 0;
    int weight = 0;
};

} // namespace

class SymbolLibraryPropertiesTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        platform::ProcessLauncher::setInstance(&launcher);
        QFile::setPermissions(writeSupportFile("CancelActiveCommand"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        startUstn(cadhost::UstnIdentity::v8());
        attachAs(CadKind::Ustn);
        windowWith("Mapa zasadnicza 500.cfg");
        dialogs.answerMessage(mrOk); // the library check may warn about the line-style resource
        CadLibraryCheck(window->program(), *window->options(), window->configurationFiles())
            .CheckCadLibraries();
        library = ustn->cellLibrary().fileName();
        ASSERT_TRUE(library.endsWith("mz500.cel")) << library.toStdString();
        original = read();
    }
    void TearDown() override
    {
        launcher.window.reset();
        platform::ProcessLauncher::setInstance(nullptr);
        MainWindowTest::TearDown();
    }
    std::unique_ptr<cadhost::Drawing> read() const
    {
        cadhost::DxfResult result;
        auto drawing = cadhost::openDxf(library, &result);
        EXPECT_TRUE(drawing) << result.message.toStdString();
        return drawing;
    }
    // Each symbol with the symbology of the last definition that places it, in walk order.
    QList<QPair<QString, Symbology>> symbols()
    {
        QList<QPair<QString, Symbology>> found;
        DefinitionTable& table = window->definitionTable();
        ForEachDefinition(window->catalogue(), true, [&](bool&) {
            const QString symbol = table.ActiveCell("nazwa symbolu").toUpper();
            if (symbol.isEmpty())
                return;
            const Symbology s{table.ActiveCell("nazwa warstwy"),
                              vkColorIndexFromText(table.ActiveCell("kolor")),
                              table.ActiveCell("nr grubości linii").remove('!').toInt()};
            for (auto& [name, symbology] : found) {
                if (name == symbol) {
                    symbology = s;
                    return;
                }
            }
            found.append({symbol, s});
        });
        return found;
    }
    QString tempFile(const QString& name) const { return sandbox.tempFolder() + '/' + name; }

    AbortProgramLauncher launcher;
    QString library;
    std::unique_ptr<cadhost::Drawing> original;
};

TEST_F(SymbolLibraryPropertiesTest, EveryCellTakesItsDefinitionsSymbologyAndNothingElseChanges)
{
    const auto expected = symbols();
    ASSERT_GT(expected.size(), 10);
    window->MenuSymbolLibPropsSetClick();

    EXPECT_EQ(launcher.startedWith,
              QStringList({"Ustawiam cechy symboli", "Przerwij", "Velmar_op.tmp", "Velmar_end.tmp"}));
    EXPECT_FALSE(QFileInfo::exists(tempFile("Velmar_op.tmp")));
    EXPECT_FALSE(QFileInfo::exists(tempFile("Velmar_end.tmp")));
    clock.advance(TCancelActiveCommandFrm::kPollInterval);
    ASSERT_TRUE(launcher.window);
    EXPECT_FALSE(launcher.window->isVisible()) << "the abort window goes with the operation file";
    EXPECT_GE(ustn->macros().size(), size_t(expected.size()));
    for (const auto& macro : ustn->macros())
        EXPECT_TRUE(macro.ran) << macro.error.toStdString() << " line " << macro.errorLine;

    const auto changed = read();
    ASSERT_TRUE(changed);
    ASSERT_EQ(changed->blockCount(), original->blockCount());
    QStringList symbolNames;
    for (const auto& [name, symbology] : expected) {
        SCOPED_TRACE(name.toStdString());
        symbolNames << name;
        const cadhost::Block* cell = changed->block(name);
        ASSERT_NE(cell, nullptr);
        ASSERT_EQ(cell->count(), original->block(name)->count());
        for (int i = 0; i < cell->count(); ++i) {
            const cadhost::Entity& e = cell->at(i);
            EXPECT_EQ(e.layer.toUpper(), symbology.level.toUpper());
            EXPECT_EQ(cadhost::ustn::ustnColorFromEntity(e.color), symbology.color);
            EXPECT_EQ(cadhost::ustn::ustnWeightFromLineweight(e.lineweight), symbology.weight);
            EXPECT_EQ(e.linetype, "0"); // the sample's symbols are drawn continuous: style 0
            EXPECT_EQ(e.kind(), original->block(name)->at(i).kind());
        }
        EXPECT_TRUE(changed->layers().contains(symbology.level));
    }
    // Cells no definition places are as they were.
    for (int b = 0; b < original->blockCount(); ++b) {
        const cadhost::Block& before = original->blockAt(b);
        if (before.isLayout() || symbolNames.contains(before.name.toUpper()))
            continue;
        const cadhost::Block* after = changed->block(before.name);
        ASSERT_NE(after, nullptr) << before.name.toStdString();
        ASSERT_EQ(after->count(), before.count());
        for (int i = 0; i < before.count(); ++i) {
            EXPECT_EQ(after->at(i).layer, before.at(i).layer);
            EXPECT_EQ(after->at(i).color, before.at(i).color);
        }
    }
}

TEST_F(SymbolLibraryPropertiesTest, OnlyTheTickedPropertiesChange)
{
    window->options()->CheckBoxSetColor->setChecked(false);
    window->options()->CheckBoxSetLayer->setChecked(false);
    const auto expected = symbols();
    window->MenuSymbolLibPropsSetClick();
    const auto changed = read();
    ASSERT_TRUE(changed);
    for (const auto& [name, symbology] : expected) {
        SCOPED_TRACE(name.toStdString());
        const cadhost::Block* cell = changed->block(name);
        ASSERT_NE(cell, nullptr);
        for (int i = 0; i < cell->count(); ++i) {
            EXPECT_EQ(cell->at(i).layer, original->block(name)->at(i).layer);
            EXPECT_EQ(cell->at(i).color, original->block(name)->at(i).color);
            EXPECT_EQ(cadhost::ustn::ustnWeightFromLineweight(cell->at(i).lineweight), symbology.weight);
        }
    }
}

// "Przerwij" pressed while the first cell changes: the walk ends after that definition, the
// cell changed so far stays changed, and both stop files are gone.
TEST_F(SymbolLibraryPropertiesTest, TheAbortButtonStopsTheWalkBetweenDefinitions)
{
    const auto expected = symbols();
    ASSERT_GT(expected.size(), 2);
    sandbox.writeFile("temp/Velmar_end.tmp", "-1\r\n"); // left by an earlier run: not an abort
    cadhost::Drawing* cells = ustn->cellLibrary().drawing();
    ASSERT_NE(cells, nullptr);
    QObject::connect(cells, &cadhost::Drawing::entityChanged, cells, [this] {
        if (launcher.window && launcher.window->isVisible())
            launcher.window->findChild<QPushButton*>("BitBtn1")->click();
    });
    window->MenuSymbolLibPropsSetClick();

    EXPECT_FALSE(QFileInfo::exists(tempFile("Velmar_op.tmp")));
    EXPECT_FALSE(QFileInfo::exists(tempFile("Velmar_end.tmp")));
    const auto changed = read();
    ASSERT_TRUE(changed);
    const QString first = expected.first().first;
    EXPECT_NE(changed->block(first)->at(0).layer, original->block(first)->at(0).layer);
    int untouched = 0;
    for (const auto& [name, symbology] : expected.mid(1)) {
        if (changed->block(name)->at(0).layer == original->block(name)->at(0).layer)
            ++untouched;
    }
    EXPECT_EQ(untouched, expected.size() - 1);
}

TEST_F(SymbolLibraryPropertiesTest, OtherCadsAreLeftAlone)
{
    vkCadKind = CadKind::Ustn7;
    window->MenuSymbolLibPropsSetClick();
    EXPECT_TRUE(launcher.startedWith.isEmpty());
    EXPECT_EQ(ustn->activeModelName(), "Default");
}

// Without a cell library every "model active" would fail and the changes would fall on the
// drawing's own elements: the command says so and changes nothing.
TEST_F(SymbolLibraryPropertiesTest, WithoutACellLibraryTheDrawingIsLeftAlone)
{
    const cadhost::Handle line = ustn->addElement(cadhost::Entity::line({0, 0, 0}, {10, 0, 0}));
    const cadhost::Entity before = *ustn->drawing().entity(line);
    // The CAD holds a library without the configuration's cells; the configured one was not found.
    const QString empty = sandbox.root() + "/pusta.cel";
    ASSERT_TRUE(cadhost::saveDxf(cadhost::Drawing(), empty).ok);
    ASSERT_TRUE(ustn->attachCellLibrary(empty));
    vkCellLibrary.clear();
    dialogs.answerMessage(mrOk);
    window->MenuSymbolLibPropsSetClick();
    const cadhost::Entity* after = ustn->drawing().entity(line);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->color, before.color);
    EXPECT_EQ(after->layer, before.layer);
    EXPECT_TRUE(launcher.startedWith.isEmpty());
    ASSERT_NE(dialogs.last<MessageRequest>(), nullptr);
    EXPECT_EQ(dialogs.last<MessageRequest>()->text, "Brak biblioteki symboli mz500.cel");
}

// The command is in "Dodatki" and can be started there only for MicroStation V8 and later.
TEST_F(SymbolLibraryPropertiesTest, TheMenuItemStartsItForMicroStationOnly)
{
    QAction* action = window->findChild<QAction*>("MenuSymbolLibPropsSet");
    ASSERT_NE(action, nullptr);
    QMenu* addOns = window->findChild<QMenu*>("Dodatki1");
    ASSERT_NE(addOns, nullptr);
    emit addOns->aboutToShow();
    EXPECT_TRUE(action->isEnabled());
    addOns->popup({0, 0});
    savePicture(*addOns, "main-window-add-ons-menu");
    addOns->hide();
    action->trigger();
    EXPECT_EQ(launcher.startedWith.value(0), "Ustawiam cechy symboli");
    ASSERT_TRUE(launcher.window);
    savePicture(*launcher.window, "abort-window-symbol-library");
    EXPECT_NE(read()->block("HYDRANT")->at(0).layer, original->block("HYDRANT")->at(0).layer);

    vkCadKind = CadKind::Acad;
    emit addOns->aboutToShow();
    EXPECT_FALSE(action->isEnabled());
}
