/*
 * Commit clears the open flag, so the destructor then takes nothing back and a second Commit does
 * nothing.
 */
#include "tools/shared/undostep.h"

#include "cadbridge/input/undomarks.h"
#include "cadbridge/state/cadkinds.h"

UndoStep::UndoStep()
    : m_open(vkUndoMark() == vkDone)
{
}

UndoStep::~UndoStep()
{
    if (m_open)
        vkUndoBack();
}

void UndoStep::Commit()
{
    if (m_open)
        vkUndoEnd();
    m_open = false;
}
