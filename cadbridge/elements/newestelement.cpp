/*
 * Takes the last element in drawing order as the newest one: MicroStation's cache is asked for it
 * directly, model space by its highest index. The object then goes to vkHandleFromElement for its
 * name.
 */
#include "cadbridge/elements/newestelement.h"

#include "cadbridge/attach/indexbase.h"
#include "cadbridge/elements/elementhandle.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/operationframe.h"
#include "platform/automationerror.h"

using platform::AutomationError;
using platform::AutoValue;

QString vkGetNewestElementHandle()
{
    const CadOperation operation;
    if (!vkUseOle)
        return {};
    try {
        switch (vkCadKind) {
        case CadKind::Ustn:
            return vkHandleFromElement(vkApp.get(QStringLiteral("ActiveModelReference"))
                                           .get(QStringLiteral("GraphicalElementCache"))
                                           .call(QStringLiteral("GetLastValidElement")));
        case CadKind::Acad:
        case CadKind::Icad: {
            // The base must be known before the index is worked out below.
            vkDetectModelSpaceIndexBase();
            const AutoValue modelSpace = vkDocument.get(QStringLiteral("ModelSpace"));
            const int count = modelSpace.get(QStringLiteral("Count")).toInt();
            // With no entities and base 0 the index would be -1, so an empty model space ends
            // here.
            if (count <= 0)
                return {};
            // 3 entities: item 2 at base 0, item 3 at base 1.
            return vkHandleFromElement(modelSpace.item(count - 1 + vkIndexBase));
        }
        default: return {};
        }
    } catch (const AutomationError&) {
        return {};
    }
}
