// Where the commands a person starts in the main window end when they throw.

#include "mainwindow/velmarfrm.h"

#include "definitions/commandboundary.h"

bool TVelmarFrm::runAtCommandBoundary(const std::function<void()>& command)
{
    return RunAtCommandBoundary(m_table, *this, command);
}
