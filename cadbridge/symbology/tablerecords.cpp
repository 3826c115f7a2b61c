/*
 * Looks up records of automation tables by name and refreshes the CAD after a new active record,
 * for the layer, linetype and text style setters.
 */
#include "cadbridge/symbology/tablerecords.h"

#include "cadbridge/state/bridgestate.h"
#include "platform/automationerror.h"

using platform::AutomationError;
using platform::AutoValue;

std::optional<AutoValue> vkFindTableRecord(const AutoValue& table, const QString& name)
{
    AutoValue record;
    try {
        record = table.item(name);
    } catch (const AutomationError&) {
        try {
            record = table.item(AutoValue::wideText(name));
        } catch (const AutomationError&) {
            return std::nullopt;
        }
    }
    // An item call that did not raise is not yet a hit: the record counts as found once its Name
    // can be read and is not empty.
    try {
        if (record.get(QStringLiteral("Name")).toText().isEmpty())
            return std::nullopt;
    } catch (const AutomationError&) {
        return std::nullopt;
    }
    return record;
}

void vkUpdateAfterActiveRecord()
{
    if (vkCadName == QLatin1String("ZwCAD") || vkCadName == QLatin1String("GstarCAD"))
        return;
    try {
        vkApp.call(QStringLiteral("Update"));
    } catch (const AutomationError&) {
    }
}
