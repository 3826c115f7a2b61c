/*
 * Lists the handles of model space in drawing order, with attribute handles placed right behind
 * their block reference. DrawingHandles::current() hands out an installed reader if there is one,
 * and otherwise the automation walk kept here.
 */
#include "cadbridge/files/drawinghandles.h"

#include "cadbridge/attach/indexbase.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/connectedkind.h"
#include "platform/automationerror.h"

using platform::AutomationError;
using platform::AutoValue;

namespace {

class ModelSpaceHandles final : public DrawingHandles
{
public:
    std::optional<QStringList> read() override
    {
        if (!vkIsAcadAutomation())
            return std::nullopt;
        try {
            // Collections start at 0 or 1 depending on the CAD, so the base is found before the
            // first item call; with base 1 the first entity is item(1).
            vkDetectModelSpaceIndexBase();
            const AutoValue modelSpace = vkDocument.get(QStringLiteral("ModelSpace"));
            const int count = modelSpace.get(QStringLiteral("Count")).toInt();
            QStringList handles;
            for (int i = 0; i < count; ++i) {
                const AutoValue entity = modelSpace.item(i + vkIndexBase);
                handles << entity.get(QStringLiteral("Handle")).toText();
                addAttributes(entity, handles);
            }
            return handles;
        } catch (const AutomationError&) {
            // An error midway gives up the whole list, so a caller does not take a part for the
            // full drawing.
            return std::nullopt;
        }
    }

private:
    // Has its own try block, so an entity without these properties does not end the walk in read.
    static void addAttributes(const AutoValue& entity, QStringList& handles)
    {
        try {
            if (!entity.get(QStringLiteral("HasAttributes")).toBool())
                return;
            const AutoValue attributes = entity.call(QStringLiteral("GetAttributes"));
            for (const AutoValue& attribute : attributes.toArray())
                if (!attribute.get(QStringLiteral("TextString")).toText().isEmpty())
                    handles << attribute.get(QStringLiteral("Handle")).toText();
        } catch (const AutomationError&) {
            // not a block reference
        }
    }
};

} // namespace

DrawingHandles& DrawingHandles::current()
{
    // Made at the first call and kept, so the returned reference stays valid.
    static ModelSpaceHandles modelSpace;
    DrawingHandles* installed = ScopedDrawingHandles::installed();
    return installed ? *installed : modelSpace;
}
