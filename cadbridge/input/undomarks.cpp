/*
 * Sets, ends and takes back undo marks in the CAD, with vkUndoMarks as a stack that mirrors what
 * was sent. vkUndoMark pushes an entry once its mark is set; vkUndoEnd and vkUndoBack pop the last
 * one, whose kind decides what the CAD is told. On the AutoCAD family two marks in a row with a
 * group open give Group, Nested: the first end pops Nested and sends nothing, the second closes
 * the group.
 */
#include "cadbridge/input/undomarks.h"

#include "cadbridge/commands/commands.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/placementstate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/connectedkind.h"
#include "cadbridge/state/operationframe.h"
#include "common/debuglog.h"
#include "platform/automationerror.h"

#include <algorithm>

using platform::AutomationError;

namespace {

const QString kMarkCommand = QStringLiteral("_.UNDO _MARK\r");
const QString kEndCommand = QStringLiteral("_.UNDO _END\r");
const QString kBackCommand = QStringLiteral("_.UNDO _BACK\r");

bool undoKind()
{
    return vkIsMicroStation() || vkCadKind == CadKind::Acad || vkCadKind == CadKind::Icad;
}

// Looks through the whole stack, because Nested entries may lie above the group.
bool groupOpen()
{
    return std::find(vkUndoMarks.cbegin(), vkUndoMarks.cend(), UndoMarkKind::Group) !=
           vkUndoMarks.cend();
}

bool sent(const QString& command)
{
    return vkSendCommand(command) == vkDone;
}

bool callDocument(const QString& member)
{
    try {
        vkApp.get(QStringLiteral("ActiveDocument")).call(member);
        return true;
    } catch (const AutomationError& error) {
        DebugLog(member + QStringLiteral(" nie powiodło się: ") + error.message());
        return false;
    }
}

int markAcad()
{
    // The entry is pushed though nothing is sent, so that the matching vkUndoEnd does not close
    // the outer group too early.
    if (groupOpen()) {
        vkUndoMarks.push_back(UndoMarkKind::Nested);
        return vkDone;
    }
    // A mark also ahead of the automation group: taking the group back goes to it and stops
    // there, also when the group holds nothing.
    if (!sent(kMarkCommand))
        return vkFailed;
    if (vkCadKind == CadKind::Acad && vkUseOle && vkCadName != QLatin1String("ZwCAD+") &&
        callDocument(QStringLiteral("StartUndoMark"))) {
        vkUndoMarks.push_back(UndoMarkKind::Group);
        return vkDone;
    }
    // Also reached when StartUndoMark failed: the mark sent above still stands and can be taken
    // back by itself.
    vkUndoMarks.push_back(UndoMarkKind::Mark);
    return vkDone;
}

} // namespace

int vkUndoMark()
{
    const CadOperation operation;
    if (!undoKind())
        return vkNotSupported;
    if (vkIsAcadFamily())
        return markAcad();
    if (!sent(QStringLiteral("mark")))
        return vkFailed;
    vkUndoMarks.push_back(UndoMarkKind::Mark);
    return vkDone;
}

int vkUndoEnd()
{
    const CadOperation operation;
    if (!undoKind())
        return vkNotSupported;
    // An empty stack is treated as a plain mark, so an unpaired end does not touch a group.
    const UndoMarkKind kind = vkUndoMarks.empty() ? UndoMarkKind::Mark : vkUndoMarks.back();
    // Popped ahead of the kind checks, so that MicroStation's marks are forgotten as well.
    if (!vkUndoMarks.empty())
        vkUndoMarks.pop_back();
    if (!vkIsAcadFamily())
        return vkNotSupported;
    if (kind == UndoMarkKind::Nested)
        return vkDone;
    if (kind == UndoMarkKind::Group)
        return callDocument(QStringLiteral("EndUndoMark")) ? vkDone : vkNotSupported;
    if (vkUseOle) // the mark was set without a group
        return vkDone;
    sent(kEndCommand);
    return vkDone;
}

int vkUndoBack()
{
    const CadOperation operation;
    if (!undoKind())
        return vkNotSupported;
    if (vkUndoMarks.empty()) {
        DebugLog(QStringLiteral("Cofnięcie do znacznika bez znacznika nie zostało wysłane"));
        return vkFailed;
    }
    const UndoMarkKind kind = vkUndoMarks.back();
    vkUndoMarks.pop_back();
    switch (kind) {
    case UndoMarkKind::Nested:
        DebugLog(QStringLiteral("Części otwartej grupy cofania nie można cofnąć osobno"));
        return vkFailed;
    // The group must be closed before _BACK is sent, which then runs back to the mark set ahead of
    // it.
    case UndoMarkKind::Group: callDocument(QStringLiteral("EndUndoMark")); break;
    case UndoMarkKind::Mark: break;
    }
    if (vkIsMicroStation())
        return sent(QStringLiteral("undo mark")) ? vkDone : vkFailed;
    return sent(kBackCommand) ? vkDone : vkFailed;
}
