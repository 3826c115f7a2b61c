#include "model/textblockattribute.h"

#include "cadbridge/elements/elementhandles.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/xdata/xdata.h"
#include "cadbridge/xdata/xdatatext.h"
#include "platform/automationerror.h"

using platform::AutomationError;
using platform::AutoValue;

namespace {

// The attribute of the block whose tag is `tag`, or an empty value.
AutoValue attributeTagged(const AutoValue& block, const QString& tag)
{
    if (!block.get(QStringLiteral("HasAttributes")).toBool())
        return AutoValue();
    const AutoValue attributes = block.call(QStringLiteral("GetAttributes"));
    for (const AutoValue& attribute : attributes.toArray()) {
        if (attribute.get(QStringLiteral("TagString")).toText() == tag)
            return attribute;
    }
    return AutoValue();
}

} // namespace

int AttachTextToBlockAttribute(const QString& tag, const AutoValue& block, const AutoValue& text)
{
    try {
        vkSetXData(text, vkXDataAppName, QStringLiteral("LINK=") + vkHandleFromElement(block));
        if (vkCadKind == CadKind::Ustn7 || vkCadKind == CadKind::Ustn)
            return 1;
        if (vkCadKind != CadKind::Acad && vkCadKind != CadKind::Icad)
            return 0;
        const AutoValue attribute = attributeTagged(block, tag);
        if (attribute.isEmpty())
            return 0;
        for (const char* property :
             {"Layer", "Color", "Height", "Rotation", "TextString", "StyleName", "ScaleFactor",
              "ObliqueAngle", "Alignment", "InsertionPoint", "TextAlignmentPoint"}) {
            const QString name = QString::fromLatin1(property);
            // A property the text lacks is passed over.
            try {
                attribute.put(name, text.get(name));
            } catch (const AutomationError&) {
            }
        }
        attribute.call(QStringLiteral("Update"));
        text.call(QStringLiteral("Delete"));
        return 1;
    } catch (const AutomationError&) {
        return 0;
    }
}
