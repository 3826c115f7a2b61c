// "Konwersja warstw": the plan of renames checked against itself and the drawing, the renames
// carried out in the embedded AutoCAD and MicroStation, and the command with its window.

#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadhost/drawing/drawing.h"
#include "common/ovgrid.h"
#include "exchange/exchangemenu.h"
#include "exchange/layers/layerconversion.h"
#include "exchange/layers/layercvtfrm.h"
#include "mainwindow/configoptions.h"
#include "tests/cadbridge/windowscript.h"
#include "tests/mainwindow/mainwindowfixture.h"
#include "tests/support/menuclicks.h"
#include "tests/support/picture.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Names are decoded as UTF-8 so that "Stała" compares equal to the drawing's layer. The order of
// the rows is kept, because it decides which of two clashing rows wins and it gives the numbers
// the skipped rows are reported under.
std::vector<LayerRenameRow> tableRows(std::initializer_list<std::pair<const char*, const char*>> rows)
{
    std::vector<LayerRenameRow> out;
    for (const auto& [from, to] : rows)
        out.push_back({QString::fromUtf8(from), QString::fromUtf8(to)});
    return out;
}

// The layer names after the plan's steps, taken one by one as the CAD takes them: a step onto a
// name another layer has fails the test.
QStringList appliedRenames(QStringList layers, const LayerRenamePlan& plan, Qt::CaseSensitivity cs)
{
    for (const auto& [from, to] : plan.steps) {
        // The name is escaped and anchored at both ends, so it has to match a whole layer name and
        // a dot or bracket in it stands for itself. The case option follows cs, as the CAD being
        // imitated does.
        const int at = layers.indexOf(QRegularExpression(
            QStringLiteral("^") + QRegularExpression::escape(from) + u'$',
            cs == Qt::CaseInsensitive ? QRegularExpression::CaseInsensitiveOption : QRegularExpression::NoPatternOption));
        EXPECT_GE(at, 0) << from.toStdString();
        // The layer being renamed is left out of the comparison. Without that, a step that changes
        // nothing but the case, such as "B" to "b", would count as a clash with itself when case
        // is ignored.
        for (int i = 0; i < layers.size(); ++i)
            EXPECT_FALSE(i != at && layers[i].compare(to, cs) == 0) << "taken twice: " << to.toStdString();
        // A failed EXPECT lets the function run on, and ASSERT cannot be used in a function that
        // returns a value. This guard keeps the index -1 from reaching the list.
        if (at >= 0)
            layers[at] = to;
    }
    return layers;
}

// Gives "row:old name" with rows counted from 1, so a refused first row for layer A reads "1:A".
QStringList skippedRenameRows(const std::vector<SkippedLayerRename>& skipped)
{
    QStringList out;
    for (const SkippedLayerRename& s : skipped)
        out << QStringLiteral("%1:%2").arg(s.row).arg(s.oldName);
    return out;
}

} // namespace

TEST(LayerRenamePlan, SwapsChainsAndConflictsComeOutTheSameInAnyOrder)
{
    const QStringList drawing = {"0", "A", "B", "C", "D", "Stała"};
    struct Case
    {
        const char* what;
        std::vector<LayerRenameRow> rows;
        // The complete list in the drawing's order. A renamed layer keeps its place, so a swap of
        // A and B shows as "B", "A" in the second and third positions.
        QStringList after;
        QStringList skipped; // "row:old name"
    };
    // In the blocked chain, B cannot become "Stała" and therefore keeps its name, which leaves A
    // nowhere to go: both rows are reported. When A is listed three times, row 1 wins, row 2 is
    // reported for asking for another name, and row 3 is not, as it repeats row 1. A row for a
    // layer the drawing lacks ("Brak") is passed over without a report, and so is "d" to "D",
    // which changes nothing.
    const Case cases[] = {
        {"swap", tableRows({{"A", "B"}, {"B", "A"}}), {"0", "B", "A", "C", "D", "Stała"}, {}},
        {"chain, either order", tableRows({{"A", "B"}, {"B", "C"}, {"C", "X"}}),
         {"0", "B", "C", "X", "D", "Stała"}, {}},
        {"chain reversed", tableRows({{"C", "X"}, {"B", "C"}, {"A", "B"}}),
         {"0", "B", "C", "X", "D", "Stała"}, {}},
        {"onto a layer that stays", tableRows({{"A", "stała"}}), drawing, {"1:A"}},
        {"a blocked move blocks its chain", tableRows({{"A", "B"}, {"B", "Stała"}}), drawing,
         {"1:A", "2:B"}},
        {"the first row of a name counts", tableRows({{"A", "X"}, {"A", "Y"}, {"A", "X"}}),
         {"0", "X", "B", "C", "D", "Stała"}, {"2:A"}},
        {"two layers onto one name", tableRows({{"A", "X"}, {"B", "x"}}),
         {"0", "X", "B", "C", "D", "Stała"}, {"2:B"}},
        {"empty new name, layer 0, missing layer", tableRows({{"C", " "}, {"0", "Zero"}, {"Brak", "Q"}}),
         drawing, {"1:C", "2:0"}},
        {"names compared without case", tableRows({{"a", "Nowa"}, {"d", "D"}}),
         {"0", "Nowa", "B", "C", "D", "Stała"}, {}},
    };
    // The fixed layer is the one rule set here, so the cases that mix "a" with "A" also hold the
    // rules' default to comparing names without case.
    LayerRenameRules acad;
    acad.fixedLayer = QStringLiteral("0");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LayerRenamePlan plan = PlanLayerRenames(drawing, c.rows, acad);
        EXPECT_EQ(appliedRenames(drawing, plan, Qt::CaseInsensitive), c.after);
        EXPECT_EQ(skippedRenameRows(plan.skipped), c.skipped);
    }

    // MicroStation's levels are told apart by case: "a" names no level there.
    LayerRenameRules ustn;
    ustn.names = Qt::CaseSensitive;
    // With case counting, "B" to "b" is a real rename onto a free name, and the row for "a" leaves
    // level "A" alone.
    const LayerRenamePlan plan = PlanLayerRenames({"A", "B"}, tableRows({{"a", "X"}, {"B", "b"}}), ustn);
    EXPECT_EQ(appliedRenames({"A", "B"}, plan, Qt::CaseSensitive), QStringList({"A", "b"}));
}

class LayerConversionTest : public MainWindowTest
{
protected:
    cadhost::Handle lineOn(cadhost::Drawing& d, const QString& layer, double y)
    {
        cadhost::Entity line = cadhost::Entity::line({0, y, 0}, {10, y, 0});
        line.layer = layer;
        return d.add(line);
    }
};

TEST_F(LayerConversionTest, SwapsTwoLayersOfTheDrawingAndReportsTheSkippedRows)
{
    cadhost::Drawing& d = *startAcad().activeDrawing();
    // ROWY gets no line. It is there to hold the name that WODY asks for.
    for (const char* name : {"BUDYNKI", "DROGI", "WODY", "ROWY"})
        d.addLayer(cadhost::Layer{0, QString::fromLatin1(name)});
    const cadhost::Handle building = lineOn(d, "BUDYNKI", 0);
    const cadhost::Handle road = lineOn(d, "DROGI", 1);
    const cadhost::Handle water = lineOn(d, "WODY", 2);
    attachAs(CadKind::Acad);

    // Rows 1 and 2 are a swap, with one name written in another case. Row 3 asks for layer 0, row
    // 4 for a taken name, and row 5 names a layer that does not exist, so it is missing from the
    // report below.
    const LayerConversionReport report = RenameDrawingLayers(tableRows(
        {{"budynki", "DROGI"}, {"DROGI", "BUDYNKI"}, {"0", "ZERO"}, {"WODY", "ROWY"}, {"BRAK", "X"}}));

    ASSERT_TRUE(report.ran) << report.error.toStdString();
    // Layers are counted, not steps. Where two layers cannot share a name, a swap needs at least
    // three steps through a temporary name, yet it counts as 2.
    EXPECT_EQ(report.renamed, 2);
    EXPECT_EQ(d.entity(building)->layer, "DROGI");
    EXPECT_EQ(d.entity(road)->layer, "BUDYNKI");
    EXPECT_EQ(d.entity(water)->layer, "WODY");
    EXPECT_EQ(skippedRenameRows(report.skipped), QStringList({"3:0", "4:WODY"}));
    for (const cadhost::Layer& layer : d.layers())
        EXPECT_FALSE(layer.name.startsWith(QStringLiteral("VelmarTmp"))) << "no temporary name is left";
    const QString summary = LayerConversionSummary(report);
    EXPECT_TRUE(summary.contains(QStringLiteral("Zmieniono nazwy warstw: 2."))) << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("wiersz 4: WODY -> ROWY (warstwa o tej nazwie już istnieje)")))
        << summary.toStdString();
}

TEST_F(LayerConversionTest, RenamesMicroStationLevelsAndNeedsAutomation)
{
    cadhost::Drawing& d = startUstn(cadhost::UstnIdentity::v8(QStringLiteral("08.11"))).drawing();
    d.addLayer(cadhost::Layer{0, QStringLiteral("Budynki")});
    const cadhost::Handle building = lineOn(d, "Budynki", 0);
    attachAs(CadKind::Ustn);

    // The plan knows nothing against renaming "Default". The refusal comes from the CAD while the
    // renames are carried out, and it has to end up among the skipped rows without undoing or
    // stopping the other rename.
    LayerConversionReport report = RenameDrawingLayers(tableRows({{"Budynki", "Bud"}, {"Default", "Inny"}}));
    ASSERT_TRUE(report.ran) << report.error.toStdString();
    EXPECT_EQ(report.renamed, 1);
    EXPECT_EQ(d.entity(building)->layer, "Bud");
    // This has to be an ASSERT, because the next line reads the first element.
    ASSERT_EQ(report.skipped.size(), 1u) << "the CAD refuses to rename the default level";
    EXPECT_TRUE(report.skipped[0].reason.contains(QStringLiteral("odmówił")));
    EXPECT_TRUE(d.layers().contains(QStringLiteral("Default")));

    // With automation switched off the command must not start at all: the report says so, its
    // summary names COM, and the level keeps the name "Bud" from the first run.
    vkUseOle = false;
    report = RenameDrawingLayers(tableRows({{"Bud", "X"}}));
    EXPECT_FALSE(report.ran);
    EXPECT_TRUE(LayerConversionSummary(report).contains(QStringLiteral("COM")));
    EXPECT_EQ(d.entity(building)->layer, "Bud");
}

TEST_F(LayerConversionTest, TheCommandFillsTheTableFromTheOldAndTheNewScheme)
{
    TVelmarFrm& frm = startedBesideAcad();
    ExchangeMenu menu(frm);
    // The window is given a pointer to a local object, and the window outlives it. The pointer is
    // therefore taken back at the end of the test.
    frm.setExchangeCommands(&menu);
    frm.options()->CheckBoxCreateLayers->setChecked(true);
    const QString oldScheme = frm.options()->EditLayerNameScheme->text();

    // The answers and the script for the table's window are laid down before the action is
    // triggered, because the questions are met inside trigger() and the test gets no turn until it
    // returns.
    dialogs.answerMessage(mrYes);
    dialogs.answerInput(QStringLiteral("$ELM"));
    QStringList oldNames, newNames;
    WindowScript script;
    script.expect("LayerCvtFrm", [&](QDialog& window) {
        auto& cvt = static_cast<TLayerCvtFrm&>(window);
        savePicture(cvt, QStringLiteral("layercvtfrm"));
        // The names are copied out while the window is open. The button is clicked last, after
        // everything needed has been read.
        for (const LayerRenameRow& row : cvt.Rows()) {
            oldNames << row.oldName;
            newNames << row.newName;
        }
        clickButton(window, "BitBtn2");
    });
    frm.findChild<QAction*>(QStringLiteral("Konwersjawarstw1"))->trigger();

    EXPECT_TRUE(script.problems().isEmpty()) << script.problems().join('\n').toStdString();
    // An empty table would satisfy the check for empty names below without proving anything, so a
    // filled one is demanded first.
    ASSERT_GT(oldNames.size(), 10);
    EXPECT_EQ(oldNames.size(), newNames.size());
    EXPECT_FALSE(oldNames.contains(QString())) << "the table is cut after the last filled row";
    EXPECT_NE(oldNames, newNames);
    EXPECT_EQ(frm.options()->EditLayerNameScheme->text(), oldScheme) << "the old scheme is back";

    // Without layers by scheme nothing is asked and the table starts empty.
    frm.options()->CheckBoxCreateLayers->setChecked(false);
    int rows = -1;
    script.expect("LayerCvtFrm", [&](QDialog& window) {
        rows = int(static_cast<TLayerCvtFrm&>(window).Rows().size());
        clickButton(window, "BitBtn2");
    });
    // No answers are prepared this time. The count of questions before and after the command shows
    // that none was put.
    const std::size_t asked = dialogs.asked().size();
    frm.Konwersjawarstw1Click();
    EXPECT_EQ(dialogs.asked().size(), asked);
    EXPECT_LE(rows, 1);
    frm.setExchangeCommands(nullptr);
}

// The person types the old and the new name into the table: Enter moves from the one to the other.
TEST(LayerConversionTable, TakesTheNamesTypedIntoIt)
{
    TLayerCvtFrm window;
    window.show();
    // The names are typed as key presses, so the window has to be on screen before the grid is
    // given the focus.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    TOvGrid* grid = window.OvGrid1;
    grid->gridModel().SelectCell(1, 1);
    grid->setFocus();
    TypeIntoCurrentCell(grid, "BUDYNKI");
    // No cell is selected between the two names. The second one lands in the new name's column
    // because the first entry ended with Enter.
    TypeIntoCurrentCell(grid, "BUD");
    const std::vector<LayerRenameRow> rows = window.Rows();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front().oldName, "BUDYNKI");
    EXPECT_EQ(rows.front().newName, "BUD");
}
