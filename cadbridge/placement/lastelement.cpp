/*
 * Finishes a placement: it finds the element just left in the drawing, notes its handle in
 * vkPlacedHandle and then hangs the pending attributes on it. Both variables are state shared with
 * the placement commands, which call this once the user's work is done.
 */
#include "cadbridge/placement/lastelement.h"

#include "cadbridge/attach/indexbase.h"
#include "cadbridge/elements/elementhandles.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/placementstate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/operationframe.h"
#include "cadbridge/xdata/xdata.h"
#include "cadbridge/xdata/xdatatext.h"
#include "platform/automationerror.h"

using platform::AutomationError;
using platform::AutoValue;

void vkGetLastElementHandle(const QString& handle)
{
    const CadOperation operation;
    vkPlacedHandle.clear();
    try {
        AutoValue element;
        switch (vkCadKind) {
        case CadKind::Ustn:
            element = vkApp.get(QStringLiteral("ActiveModelReference"))
                          .get(QStringLiteral("GraphicalElementCache"))
                          .call(QStringLiteral("GetLastValidElement"));
            vkPlacedHandle = vkHandleFromElement(element);
            break;
        case CadKind::Acad:
        case CadKind::Icad:
            vkDetectModelSpaceIndexBase();
            if (!handle.isEmpty()) {
                element = vkDocument.call(QStringLiteral("HandleToObject"), {handle});
                // Set only after the lookup, so that a failing HandleToObject leaves
                // vkPlacedHandle empty.
                vkPlacedHandle = handle;
            } else {
                const AutoValue modelSpace = vkDocument.get(QStringLiteral("ModelSpace"));
                // The last index is Count - 1 moved by the index base: of 5 entities it is item 4
                // with base 0 and item 5 with base 1.
                element = modelSpace.item(modelSpace.get(QStringLiteral("Count")).toInt() - 1 +
                                          vkIndexBase);
                vkPlacedHandle = element.get(QStringLiteral("Handle")).toText();
            }
            break;
        default: return;
        }
        if (!vkPendingAttributes.isEmpty())
            vkSetXData(element, vkXDataAppName, vkPendingAttributes);
    } catch (const AutomationError&) {
    }
}
