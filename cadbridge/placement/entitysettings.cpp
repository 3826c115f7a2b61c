#include "cadbridge/placement/entitysettings.h"

#include "cadbridge/entities/automationpoints.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/symbology/applysymbology.h"
#include "platform/automationerror.h"

using platform::AutomationError;
using platform::AutoValue;

namespace {

const QString kCelWeight = QStringLiteral("CELWEIGHT");

bool sameName(const AutoValue& entity, const char* property, const QString& name)
{
    return entity.get(QLatin1String(property)).toText().compare(name, Qt::CaseInsensitive) == 0;
}

// A line weight the CAD must give a new entity, compared on a text made for the test.
bool keepsWeightOnNewText()
{
    vkDocument.call(QStringLiteral("SetVariable"), {kCelWeight, 0});
    const AutoValue text = vkDocument.get(QStringLiteral("ModelSpace"))
                               .call(QStringLiteral("AddText"),
                                     {QStringLiteral("x"), vkMakePoint(0, 0, 0), 0.1});
    const bool kept = text.get(QStringLiteral("Lineweight")).toInt() == 0;
    text.call(QStringLiteral("Delete"));
    vkDocument.call(QStringLiteral("SetVariable"), {kCelWeight, -1});
    return kept;
}

// Whether the entity got what is active: 0 it did, 1 it did not. The first active setting
// other than its default tells.
int testActiveStyle(const AutoValue& entity)
{
    try {
        const QString layer =
            vkDocument.get(QStringLiteral("ActiveLayer")).get(QStringLiteral("Name")).toText();
        if (layer != QLatin1String("0"))
            return sameName(entity, "Layer", layer) ? 0 : 1;
        const QString linetype =
            vkDocument.get(QStringLiteral("ActiveLinetype")).get(QStringLiteral("Name")).toText();
        if (linetype.compare(QLatin1String("ByLayer"), Qt::CaseInsensitive) != 0)
            return sameName(entity, "Linetype", linetype) ? 0 : 1;
        const int weight = vkDocument.call(QStringLiteral("GetVariable"), {kCelWeight}).toInt();
        if (weight != -1)
            return entity.get(QStringLiteral("Lineweight")).toInt() == weight ? 0 : 1;
        return keepsWeightOnNewText() ? 0 : 1;
    } catch (const AutomationError&) {
        return 0;
    }
}

} // namespace

void vkApplyActiveLayerStyle(const AutoValue& entity)
{
    if (vkCadKind != CadKind::Icad)
        return;
    if (vkActiveStyleTest == -1)
        vkActiveStyleTest = testActiveStyle(entity);
    if (vkActiveStyleTest == 1)
        vkApplyActiveSymbology(entity);
}
