// A command the person starts in the main window that throws half-way: the window tells it in
// Polish and stays, with the drawing state as the command found it, and the next command runs
// as usual.

#include "tests/mainwindow/mainwindowfixture.h"

#include "cadbridge/state/placementstate.h"
#include "common/appinifile.h"
#include "common/ovgrid.h"
#include "definitions/definitionactivation.h"
#include "tests/support/menuclicks.h"

#include <QListWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <functional>
#include <stdexcept>

namespace {

const QString kEndedMessage = QStringLiteral("Polecenie przerwano: niedozwolona wartość.\n"
                                             "Przywrócono stan kreślenia sprzed polecenia.");

// An activation that stops half-way through, as one with a faulty definition does: the first
// `failures` times, every time while that is negative.
class ActivationThatThrows : public DefinitionActivation
{
public:
    explicit ActivationThatThrows(DefinitionTable& table, int failures = 1)
        : failuresLeft(failures)
        , m_table(table)
    {
    }
    void ActivateDefinition(int row) override
    {
        DefinitionState& state = m_table.state();
        rows.append(row);
        modes.append(state.ActivationMode);
        lockBefore = vkLockWhileDrawing;
        pathBefore = state.SelectionPath;
        if (failuresLeft == 0)
            return;
        if (failuresLeft > 0)
            --failuresLeft;
        vkLockWhileDrawing = !vkLockWhileDrawing;
        state.SelectionPath[state.SelectionDepth] = DefinitionRows::Root;
        state.ActivationMode = 6;
        m_table.SetCell(QStringLiteral("typ"), DefinitionRows::Active, QStringLiteral("TEXT1"));
        throw std::invalid_argument("Invalid argument");
    }

    int failuresLeft;
    QList<int> rows;
    QList<int> modes; // the mode each activation found
    bool lockBefore = false;
    std::array<int, SelectionPathCapacity> pathBefore{};

private:
    DefinitionTable& m_table;
};

void clickElement(TVelmarFrm& frm, int index)
{
    QListWidgetItem* item = frm.LVe3->item(index);
    ASSERT_NE(item, nullptr);
    QTest::mouseClick(frm.LVe3->viewport(), Qt::LeftButton, {},
                      frm.LVe3->visualItemRect(item).center());
}

void clickTab(TVelmarFrm& frm, QWidget* sheet)
{
    QTabBar* tabs = frm.PageControl1->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {},
                      tabs->tabRect(frm.PageControl1->indexOf(sheet)).center());
    ASSERT_EQ(frm.PageControl1->currentWidget(), sheet);
}

using CommandBoundaryWindowTest = MainWindowTest;

TEST_F(CommandBoundaryWindowTest, AnActivationThatThrowsIsToldAndTheWindowGoesOn)
{
    TVelmarFrm& frm = startedBesideAcad();
    DefinitionTable& table = frm.definitionTable();
    ActivationThatThrows activation(table);
    frm.setActivation(&activation);
    ASSERT_GT(frm.LVe3->count(), 1);

    dialogs.answerMessage(mrOk);
    clickElement(frm, 0);
    ASSERT_EQ(activation.rows.size(), 1);
    ASSERT_NE(dialogs.last<MessageRequest>(), nullptr);
    EXPECT_EQ(dialogs.last<MessageRequest>()->text, kEndedMessage);
    EXPECT_EQ(vkLockWhileDrawing, activation.lockBefore);
    EXPECT_EQ(table.state().SelectionPath, activation.pathBefore);
    EXPECT_EQ(table.state().ActivationMode, 0);

    clickElement(frm, 1);
    EXPECT_EQ(activation.rows.size(), 2) << "the next element is drawn as usual";
    EXPECT_EQ(dialogs.asked().size(), 1u);

    frm.setActivation(nullptr);
    dialogs.answerMessage(mrNo);
    EXPECT_TRUE(frm.FormClose());
}

// Commands of menus other than "Kreśl" that change the drawing state before they activate (the
// mode of "Zmień cechy elementu", the selection path of "Wykonaj") or walk the catalogue
// activating each definition: when their activations throw, the person is told once, the state
// is as the command found it, and the next click in the element list draws in mode 0.
using CommandBoundaryMenuTest = BatchCommandTest;

TEST_F(CommandBoundaryMenuTest, AMenuCommandThatThrowsIsToldOnceWithTheDrawingStatePutBack)
{
    AppIniWriteBool(QStringLiteral("STARTUP"), QStringLiteral("Dodatki"), true);
    TVelmarFrm& frm = startedBesideAcad();
    DefinitionTable& table = frm.definitionTable();
    DefinitionState& state = table.state();
    ASSERT_GT(frm.LVe3->count(), 1);
    const int definition = table.FindDefinitionRow(QStringLiteral("DZI_GR"));
    ASSERT_GE(definition, DefinitionRows::First);

    const struct
    {
        const char* menu;
        int failures; // of the command's activations; -1: all of them
        std::function<void()> choose;
    } cases[] = {
        {"the element list's pop-up: Zmień cechy elementu", 1,
         [&] {
             QListWidgetItem* item = frm.LVe3->item(1);
             ChoosePopUpItem(frm.LVe3, frm.LVe3->visualItemRect(item).center(),
                             QStringLiteral("Zmień cechy elementu"));
         }},
        {"the definitions grid's pop-up: Wykonaj", 1,
         [&] {
             clickTab(frm, frm.TabSheetDefinicje);
             TOvGridModel& grid = frm.ODG->gridModel();
             grid.setRow(definition);
             frm.ODG->scrollTo(frm.ODG->currentIndex());
             const QPoint at = frm.ODG->visualRect(frm.ODG->currentIndex()).center();
             grid.setRow(DefinitionRows::Active); // the right click alone picks the row
             ChoosePopUpItem(frm.ODG, at, QStringLiteral("Wykonaj"));
             EXPECT_EQ(grid.row(), definition);
         }},
        {"Narzędzia / Dodatki / Stwórz wszystkie warstwy", -1,
         [&] {
             chooseMenuItem(frm, {"Narzędzia", "Dodatki", "Stwórz wszystkie warstwy"});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.menu);
        clickTab(frm, frm.TabSheetKreslenie);
        ActivationThatThrows activation(table, c.failures);
        frm.setActivation(&activation);
        const bool lock = vkLockWhileDrawing;
        const auto path = state.SelectionPath;
        const int depth = state.SelectionDepth;
        const int mode = state.ActivationMode;
        const QStringList workingRow = table.grid().rowCells(DefinitionRows::Active);
        const qsizetype shown = shownMessages().size();
        dialogs.answerMessage(mrOk);

        c.choose();
        ASSERT_FALSE(activation.rows.isEmpty()) << "the command activated nothing";
        EXPECT_EQ(shownMessages().mid(shown), QStringList{kEndedMessage});
        EXPECT_EQ(vkLockWhileDrawing, lock);
        EXPECT_EQ(state.SelectionPath, path);
        EXPECT_EQ(state.SelectionDepth, depth);
        EXPECT_EQ(state.ActivationMode, mode);
        EXPECT_EQ(table.grid().rowCells(DefinitionRows::Active), workingRow);

        activation.failuresLeft = 0;
        activation.modes.clear();
        clickTab(frm, frm.TabSheetKreslenie);
        clickElement(frm, 0);
        EXPECT_EQ(activation.modes, QList<int>{0}) << "the next click draws";
        EXPECT_EQ(shownMessages().size(), shown + 1);
        frm.setActivation(nullptr);
    }
    EXPECT_TRUE(dialogs.problems().isEmpty()) << dialogs.problems().join(u'\n').toStdString();

    dialogs.answerMessage(mrNo);
    EXPECT_TRUE(frm.FormClose());
}

} // namespace
