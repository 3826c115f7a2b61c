// A command the person starts in the main window that throws half-way: the window tells it in
// Polish and stays, with the drawing state as the command found it, and the next command runs
// as usual.

#include "tests/mainwindow/mainwindowfixture.h"

#include "cadbridge/state/placementstate.h"
#include "definitions/definitionactivation.h"

#include <QListWidget>
#include <QTest>

#include <stdexcept>

namespace {

// An activation that stops half-way through the first time, as one with a faulty definition
// does.
class ActivationThatThrowsOnce : public DefinitionActivation
{
public:
    explicit ActivationThatThrowsOnce(DefinitionTable& table)
        : m_table(table)
    {
    }
    void ActivateDefinition(int row) override
    {
        DefinitionState& state = m_table.state();
        rows.append(row);
        lockBefore = vkLockWhileDrawing;
        pathBefore = state.SelectionPath;
        if (rows.size() > 1)
            return;
        vkLockWhileDrawing = !vkLockWhileDrawing;
        state.SelectionPath[state.SelectionDepth] = DefinitionRows::Root;
        state.ActivationMode = 6;
        m_table.SetCell(QStringLiteral("typ"), DefinitionRows::Active, QStringLiteral("TEXT1"));
        throw std::invalid_argument("Invalid argument");
    }

    QList<int> rows;
    bool lockBefore = false;
    std::array<int, SelectionPathCapacity> pathBefore{};

private:
    DefinitionTable& m_table;
};

class CommandBoundaryWindowTest : public MainWindowTest
{
protected:
    void clickElement(TVelmarFrm& frm, int index)
    {
        QListWidgetItem* item = frm.LVe3->item(index);
        ASSERT_NE(item, nullptr);
        QTest::mouseClick(frm.LVe3->viewport(), Qt::LeftButton, {},
                          frm.LVe3->visualItemRect(item).center());
    }
};

TEST_F(CommandBoundaryWindowTest, AnActivationThatThrowsIsToldAndTheWindowGoesOn)
{
    TVelmarFrm& frm = startedBesideAcad();
    DefinitionTable& table = frm.definitionTable();
    ActivationThatThrowsOnce activation(table);
    frm.setActivation(&activation);
    ASSERT_GT(frm.LVe3->count(), 1);

    dialogs.answerMessage(mrOk);
    clickElement(frm, 0);
    ASSERT_EQ(activation.rows.size(), 1);
    ASSERT_NE(dialogs.last<MessageRequest>(), nullptr);
    EXPECT_EQ(dialogs.last<MessageRequest>()->text,
              "Polecenie przerwano: niedozwolona wartość.\n"
              "Przywrócono stan kreślenia sprzed polecenia.");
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

} // namespace
