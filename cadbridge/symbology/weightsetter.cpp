/*
 * Hands a weight number to the connected CAD as its active line weight, through automation where
 * that is in use and otherwise as a typed command. The symbology cache is asked before anything is
 * sent, so a weight it tells to skip never reaches the CAD. The kind then picks the path:
 * MicroStation takes the number as it is, the AutoCAD family gets it translated by the weight
 * tables. An automation error is not reported but leads on to the typed command.
 */
#include "cadbridge/symbology/weightsetter.h"

#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/commands/commands.h"
#include "cadbridge/state/connectedkind.h"
#include "cadbridge/state/operationframe.h"
#include "cadbridge/symbology/symbologycache.h"
#include "cadbridge/symbology/weighttables.h"
#include "platform/automationerror.h"

using platform::AutomationError;

namespace {

int setUstnWeight(int weight)
{
    if (vkIsUstnAutomation()) {
        try {
            vkAppIntf.get(QStringLiteral("ActiveSettings"))
                .put(QStringLiteral("LineWeight"), weight);
            return vkDone;
        } catch (const AutomationError&) {
        }
    }
    // By level has a word of its own in the key-in from V8 on; V7 has no by-level weight.
    if (weight == -1 && vkCadKind == CadKind::Ustn)
        return vkSendCommand(QStringLiteral("wt=bylevel"));
    return vkSendCommand(QStringLiteral("wt=") + QString::number(weight));
}

int setAcadWeight(int weight)
{
    // Weight 3 becomes 35, while -1 stays -1, so by level turns into by layer without a case of
    // its own.
    const int lineWeight = vkLineWeightFromUstnWeight(weight);
    if (vkUseOle) {
        try {
            vkDocument.call(QStringLiteral("SetVariable"),
                            {QStringLiteral("CELWEIGHT"), lineWeight});
            return vkDone;
        } catch (const AutomationError&) {
        }
    }
    return vkSendCommand(vkCancelPrefix + QStringLiteral("CELWEIGHT ") +
                         QString::number(lineWeight) + u'\r');
}

} // namespace

int vkSetActiveWeight(int weight)
{
    if (vkSkipCachedValue(vkSymbologyCache.Weight, weight))
        return vkFailed;
    const CadOperation operation;
    switch (vkCadKind) {
    case CadKind::Ustn7:
    case CadKind::Ustn: return setUstnWeight(weight);
    case CadKind::AcadR14:
    case CadKind::Acad:
    case CadKind::Icad: return setAcadWeight(weight);
    default: return vkNotSupported;
    }
}
