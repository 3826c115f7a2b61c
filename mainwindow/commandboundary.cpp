// Where the commands a person starts in the main window end when they throw.

#include "mainwindow/velmarfrm.h"

#include "definitions/commandboundary.h"

#include <QAbstractButton>
#include <QAction>

bool TVelmarFrm::runAtCommandBoundary(const std::function<void()>& command)
{
    return RunAtCommandBoundary(m_table, *this, command);
}

void TVelmarFrm::connectCommand(QAction* item, QObject* receiver, std::function<void()> command)
{
    // The receiver is the connection's context object, so the connection ends when the receiver is
    // destroyed.
    connect(item, &QAction::triggered, receiver,
            [this, command = std::move(command)] { runAtCommandBoundary(command); });
}

void TVelmarFrm::connectCommand(QAbstractButton* button, QObject* receiver,
                                std::function<void()> command)
{
    // The lambda takes no parameter, so the checked flag of the signal is dropped and the command
    // runs alike for either state of the button.
    connect(button, &QAbstractButton::clicked, receiver,
            [this, command = std::move(command)] { runAtCommandBoundary(command); });
}
