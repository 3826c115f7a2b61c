/*
 * Tests whether the model space collection counts from 0 or from 1 by asking for its item 0.
 */
#include "cadbridge/attach/indexbase.h"

#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "platform/automationerror.h"

using platform::AutomationError;

void vkDetectModelSpaceIndexBase()
{
    vkIndexBase = 0;
    if (vkCadKind != CadKind::Icad || vkCadSubVersion == CadSubVersion::GstarCad2010 ||
        vkCadSubVersion == CadSubVersion::GstarCad2012)
        return;
    try {
        // An empty model space has no item 0 under either base, so it proves nothing and 0 stays.
        if (vkModelSpace.get(QStringLiteral("Count")).toInt() <= 0)
            return;
    } catch (const AutomationError&) {
        return; // nothing to test the base with
    }
    try {
        const QString handle = vkApp.get(QStringLiteral("ActiveDocument"))
                                   .get(QStringLiteral("ModelSpace"))
                                   .item(0)
                                   .get(QStringLiteral("Handle"))
                                   .toText();
        // An empty handle counts like a raised error: item 0 is not a real entity.
        if (handle.isEmpty())
            vkIndexBase = 1;
    } catch (const AutomationError&) {
        vkIndexBase = 1;
    }
}
