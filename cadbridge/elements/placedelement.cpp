/*
 * Feeds user input to the running placement command and detects a new element by comparing the
 * newest handle before and after. Nothing is counted or timed: the loop blocks in GetInput until a
 * data point or reset arrives.
 */
#include "cadbridge/elements/placedelement.h"

#include "cadbridge/elements/elementhandles.h"
#include "cadbridge/input/ustninputtypes.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "platform/automationerror.h"

using platform::AutomationError;
using platform::AutoValue;

namespace {

QString lastElementHandle()
{
    try {
        return vkHandleFromElement(vkApp.get(QStringLiteral("ActiveModelReference"))
                                       .get(QStringLiteral("GraphicalElementCache"))
                                       .call(QStringLiteral("GetLastValidElement")));
    } catch (const AutomationError&) {
        // An unreadable element counts as an empty handle, so the comparison can go on.
        return {};
    }
}

} // namespace

bool vkWaitForPlacedElement()
{
    if (vkCadKind != CadKind::Ustn || !vkUseOle)
        return false;
    try {
        const QString before = lastElementHandle();
        const AutoValue queue = vkApp.get(QStringLiteral("CadInputQueue"));
        bool reset = false;
        QString now;
        do {
            const AutoValue input =
                queue.call(QStringLiteral("GetInput"), {kDataPointInput, kResetInput});
            reset = input.get(QStringLiteral("InputType")).toInt() == kResetInput;
            // GetInput has taken the input out of the queue, so it must be sent on to the command
            // before the handle can change.
            queue.call(QStringLiteral("SendLastInput"));
            now = lastElementHandle();
        } while (now == before && !reset);
        vkApp.get(QStringLiteral("CommandState")).call(QStringLiteral("StartDefaultCommand"));
        // Read afresh after the command has ended, so the answer also holds when a reset ended the
        // loop.
        return lastElementHandle() != before;
    } catch (const AutomationError&) {
        return false;
    }
}
