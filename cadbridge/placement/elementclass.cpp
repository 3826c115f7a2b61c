/*
 * Sets the active element class in MicroStation. Both public functions go through setClass with a
 * class number for automation and a key-in of the same meaning, and the connection decides which
 * of the two is used.
 */
#include "cadbridge/placement/elementclass.h"

#include "cadbridge/commands/commands.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/connectedkind.h"
#include "cadbridge/state/operationframe.h"
#include "platform/automationerror.h"

namespace {

constexpr int kPrimaryClass = 0;
constexpr int kConstructionClass = 2;

void setClass(int elementClass, const QString& keyin)
{
    if (!vkIsMicroStation())
        return;
    const CadOperation operation;
    if (vkIsUstnAutomation()) {
        try {
            vkApp.get(QStringLiteral("ActiveSettings"))
                .put(QStringLiteral("ElementClass"), elementClass);
        } catch (const platform::AutomationError&) {
        }
        // Returns even when the setting was refused: the key-in serves only connections without
        // automation.
        return;
    }
    vkSendCommand(keyin);
}

} // namespace

void vkSetConstructionClass()
{
    setClass(kConstructionClass, QStringLiteral("Active Class CONSTRUCTION"));
}

void vkSetPrimaryClass()
{
    setClass(kPrimaryClass, QStringLiteral("Active Class PRIMARY"));
}
