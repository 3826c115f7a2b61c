/*
 * Collects the layer names of a model in one walk. A set of upper-cased names decides whether a
 * layer is new, while the list keeps the spelling met first: "Walls" followed by "WALLS" lists
 * only "Walls".
 */
#include "model/entitylayers.h"

#include "common/textchars.h"
#include "model/cadmodel.h"

#include <QSet>

QStringList GetEntityLayers(const CmEntities& model)
{
    QStringList layers;
    QSet<QString> seen;
    const auto meet = [&](const QString& layer) {
        const QString key = UpperCasePL(layer);
        if (!seen.contains(key)) {
            seen.insert(key);
            layers << layer;
        }
    };
    for (const auto& member : model.EntList()) {
        meet(member->Layer);
        if (const auto* symbol = ExactlyAs<CmSymbolEntity>(member.get())) {
            for (const auto& attribute : symbol->Attributes.EntList())
                meet(attribute->Layer);
        } else if (const auto* text = ExactlyAs<CmTextEntity>(member.get())) {
            if (text->Leader)
                meet(text->Leader->Layer);
        }
    }
    return layers;
}
