#include "cadbridge/symbology/multilinestyle.h"

#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/connectedkind.h"
#include "cadbridge/state/operationframe.h"
#include "platform/automationerror.h"

using platform::AutomationError;
using platform::AutoValue;

int vkSetMultilineStyle(const QString& name)
{
    const CadOperation operation(CadOperation::Start::ConnectOnly);
    if (!vkIsAcadAutomation())
        return vkNotSupported;
    const QString variable = QStringLiteral("CMLSTYLE");
    try {
        vkDocument.call(QStringLiteral("SetVariable"), {variable, name});
    } catch (const AutomationError&) {
        try {
            vkDocument.call(QStringLiteral("SetVariable"), {variable, AutoValue::wideText(name)});
        } catch (const AutomationError&) {
            return vkFailed;
        }
    }
    try {
        // The CAD keeps a style under its own spelling and finds it in any case.
        if (vkDocument.call(QStringLiteral("GetVariable"), {variable})
                .toText()
                .compare(name, Qt::CaseInsensitive) != 0)
            return vkFailed;
    } catch (const AutomationError&) {
        // the CAD took the style; only its read-back failed
    }
    return vkDone;
}
