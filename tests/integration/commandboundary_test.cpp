// The boundary of a command the person started: what the command throws ends it there, is told
// once in Polish, and leaves the drawing state as the command found it.

#include "tests/integration/enginefixture.h"

#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/placementstate.h"
#include "definitions/commandboundary.h"
#include "platform/automationerror.h"

#include <QEventLoop>
#include <QTimer>

#include <new>
#include <stdexcept>

namespace {

class CommandBoundaryTest : public EngineTest
{
protected:
    void SetUp() override
    {
        setKindsTable();
        state.SelectionPath[0] = DefinitionRows::Root;
        state.SelectionPath[1] = rowOf("Kategoria");
        state.SelectionPath[2] = rowOf("Obiekt");
        state.SelectionPath[3] = rowOf("Linia");
        state.SelectionDepth = 3;
        table.BuildActiveDefinition(rowOf("Linia"));
        vkLockWhileDrawing = false;
    }

    // A command that leaves everything half-changed when it throws, as a drawing command
    // that stops half-way does.
    std::function<void()> halfDone(std::function<void()> raise)
    {
        return [this, raise] {
            vkLockWhileDrawing = true;
            state.SelectionPath[3] = rowOf("Tekst");
            state.SelectionDepth = 4;
            state.ActivationMode = 6;
            state.TablePlacementRunning = true;
            table.BuildActiveDefinition(rowOf("Tekst"));
            table.SetCell("typ", DefinitionRows::Active, "TEXT1");
            raise();
        };
    }

    void expectStateAsBefore(const std::array<int, SelectionPathCapacity>& path,
                             const QStringList& workingRow) const
    {
        EXPECT_FALSE(vkLockWhileDrawing);
        EXPECT_EQ(state.SelectionPath, path);
        EXPECT_EQ(state.SelectionDepth, 3);
        EXPECT_EQ(state.ActivationMode, 0);
        EXPECT_FALSE(state.TablePlacementRunning);
        EXPECT_EQ(grid.rowCells(DefinitionRows::Active), workingRow);
    }
};

TEST_F(CommandBoundaryTest, WhatACommandThrowsIsToldAndTheDrawingStateIsPutBack)
{
    struct Case
    {
        const char* name;
        std::function<void()> raise;
        const char* told;
    };
    const Case cases[] = {
        {"invalid argument", [] { throw std::invalid_argument("Invalid argument"); },
         "niedozwolona wartość"},
        {"out of range", [] { throw std::out_of_range("vector::_M_range_check"); },
         "wartość poza zakresem"},
        {"no memory", [] { throw std::bad_alloc(); }, "brak pamięci"},
        {"automation",
         [] {
             throw platform::AutomationError(platform::AutomationError::Kind::Failed, "Item");
         },
         "program CAD odrzucił wywołanie"},
        {"other", [] { throw std::runtime_error("x"); }, "błąd wewnętrzny programu"},
        {"not an exception", [] { throw 7; }, "nieznany błąd"},
    };
    const auto path = state.SelectionPath;
    const QStringList workingRow = grid.rowCells(DefinitionRows::Active);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.interactions.clear();
        dialogs.answerMessage(mrOk);
        EXPECT_FALSE(RunAtCommandBoundary(table, host, halfDone(c.raise)));
        expectStateAsBefore(path, workingRow);
        ASSERT_NE(dialogs.last<MessageRequest>(), nullptr);
        EXPECT_EQ(dialogs.last<MessageRequest>()->text,
                  QString("Polecenie przerwano: %1.\nPrzywrócono stan kreślenia sprzed polecenia.")
                      .arg(QString::fromUtf8(c.told)));
        EXPECT_EQ(dialogs.last<MessageRequest>()->type, MsgDlgType::Error);
        EXPECT_EQ(host.interactions, QStringList({"end"})) << "the program comes back from the CAD";
    }

    // A command that ends well changes what it changes, and nothing is said.
    EXPECT_TRUE(RunAtCommandBoundary(table, host, [this] { state.ActivationMode = 3; }));
    EXPECT_EQ(state.ActivationMode, 3);
    EXPECT_EQ(dialogs.asked().size(), std::size(cases));
}

// Each of a walk's activations ends at its own boundary, so that the walk goes on and tidies up
// after them; the person is told once, when the walk ends, and the walk, which set the mode up
// for its activations, is put back too.
TEST_F(CommandBoundaryTest, CommandsInsideACommandAreToldOnceAtTheEnd)
{
    const auto path = state.SelectionPath;
    const QStringList workingRow = grid.rowCells(DefinitionRows::Active);
    int walked = 0;
    bool tidied = false;
    dialogs.answerMessage(mrOk);
    EXPECT_TRUE(RunAtCommandBoundary(table, host, [&] {
        state.ActivationMode = 3;
        for (int i = 0; i < 3; ++i) {
            EXPECT_FALSE(RunAtCommandBoundary(
                table, host, halfDone([] { throw std::invalid_argument("Invalid argument"); })));
            ++walked;
            EXPECT_TRUE(dialogs.asked().empty()) << "not in the middle of the walk";
        }
        tidied = true;
    }));
    EXPECT_EQ(walked, 3);
    EXPECT_TRUE(tidied);
    expectStateAsBefore(path, workingRow);
    EXPECT_EQ(dialogs.asked().size(), 1u);
}

// A command the person starts while another waits for the CAD (in an event loop of its own) is
// no part of the waiting one: when it is ended, the waiting one keeps what it did, and the person
// is told once the waiting one has ended.
TEST_F(CommandBoundaryTest, ACommandStartedDuringAWaitIsNoPartOfTheWaitingOne)
{
    dialogs.answerMessage(mrOk);
    EXPECT_TRUE(RunAtCommandBoundary(table, host, [&] {
        state.ActivationMode = 3;
        QEventLoop wait;
        QTimer::singleShot(0, &wait, [&] {
            EXPECT_FALSE(RunAtCommandBoundary(
                table, host, halfDone([] { throw std::invalid_argument("Invalid argument"); })));
            wait.quit();
        });
        wait.exec();
        EXPECT_EQ(state.ActivationMode, 3) << "as the other command found it";
        EXPECT_TRUE(dialogs.asked().empty());
    }));
    EXPECT_EQ(state.ActivationMode, 3);
    EXPECT_EQ(dialogs.asked().size(), 1u);
}

} // namespace
