/*
 * Runs commands one after another: a command given during another goes into the single waiting
 * slot, and the loop of the outer call picks it up. The window's connect methods put the command
 * boundary inside the turn.
 */
#include "mainwindow/commandturns.h"

#include "mainwindow/velmarfrm.h"

#include <QAbstractButton>
#include <QAction>

#include <utility>

void CommandTurns::run(std::function<void()> command)
{
    if (m_running) {
        m_waiting = std::move(command);
        return;
    }
    // Also when a command fails: the next one may start, and what waited for it is dropped.
    struct Turn
    {
        CommandTurns& turns;
        ~Turn()
        {
            turns.m_running = false;
            turns.m_waiting = nullptr;
        }
    } turn{*this};
    m_running = true;
    command();
    // The slot is emptied before the call, so a command given while the waiting one runs can take
    // the slot again for the next pass.
    while (m_waiting)
        std::exchange(m_waiting, nullptr)();
}

void TVelmarFrm::connectCommandInTurn(QAction* item, QObject* receiver, std::function<void()> command)
{
    connect(item, &QAction::triggered, receiver, [this, command = std::move(command)] {
        runInTurn([this, command] { runAtCommandBoundary(command); });
    });
}

void TVelmarFrm::connectCommandInTurn(QAbstractButton* button, QObject* receiver,
                                      std::function<void()> command)
{
    connect(button, &QAbstractButton::clicked, receiver, [this, command = std::move(command)] {
        runInTurn([this, command] { runAtCommandBoundary(command); });
    });
}
