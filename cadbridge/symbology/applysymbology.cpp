/*
 * Copies the document's active settings onto one entity, property by property. No CadOperation is
 * made here, so the caller must hold an open automation link with vkDocument set.
 */
#include "cadbridge/symbology/applysymbology.h"

#include "cadbridge/entities/entitycolors.h"
#include "cadbridge/state/automationsteps.h"
#include "cadbridge/state/bridgestate.h"
#include "common/numbers.h"
#include "platform/automationerror.h"

using platform::AutoValue;

namespace {

QString activeName(const char* active)
{
    return vkDocument.get(QLatin1String(active)).get(QStringLiteral("Name")).toText();
}

AutoValue variable(const char* name)
{
    return vkDocument.call(QStringLiteral("GetVariable"), {QString::fromLatin1(name)});
}

} // namespace

void vkApplyActiveSymbology(const AutoValue& entity)
{
    // Every property has its own guarded step, so a refused layer does not stop the linetype or
    // the colour.
    vkIgnoringAutomationErrors(
        [&] { entity.put(QStringLiteral("Layer"), activeName("ActiveLayer")); });
    vkIgnoringAutomationErrors(
        [&] { entity.put(QStringLiteral("Linetype"), activeName("ActiveLinetype")); });
    vkIgnoringAutomationErrors(
        [&] { entity.put(QStringLiteral("Lineweight"), variable("CELWEIGHT")); });
    vkIgnoringAutomationErrors([&] {
        const QString color = variable("CECOLOR").toText();
        // "BYLAYER" in any case gives -1, "3" gives 3, and other text that is no number gives 0.
        vkSetEntityColor(entity, color.compare(QLatin1String("BYLAYER"), Qt::CaseInsensitive) == 0
                                     ? -1
                                     : (IsNumber(color) ? color.trimmed().toInt() : 0));
    });
    vkIgnoringAutomationErrors([&] {
        // On an entity without this property the read raises an error, which ends the step before
        // StyleName is put.
        entity.get(QStringLiteral("TextString")); // only texts have it
        entity.put(QStringLiteral("StyleName"), activeName("ActiveTextStyle"));
    });
}
