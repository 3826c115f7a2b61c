/*
 * Asks an element object for the text that names it, picking the property by the connected CAD
 * kind. An automation error ends as an empty text, so callers test for empty instead of catching.
 */
#include "cadbridge/elements/elementhandle.h"

#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "platform/automationerror.h"

using platform::AutomationError;
using platform::AutoValue;

QString vkHandleFromElement(const AutoValue& element)
{
    if (!vkUseOle)
        return {};
    try {
        switch (vkCadKind) {
        case CadKind::Ustn:
            return vkApp.call(QStringLiteral("ElementIdToText"), {element.get(QStringLiteral("ID"))})
                .toText();
        case CadKind::Acad:
        case CadKind::Icad: return element.get(QStringLiteral("Handle")).toText();
        default: return {};
        }
    } catch (const AutomationError&) {
        return {};
    }
}
