/*
 * Measures, highlights or deletes an element through its own automation members or those of the
 * active model. The public functions choose the member by CAD kind and turn an automation error
 * into vkFailed; a kind without a branch drops through to vkNotSupported. They do not test
 * vkUseOle, so the caller must hold a working automation link.
 */
#include "cadbridge/elements/elementrange.h"

#include "cadbridge/entities/automationpoints.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/connectedkind.h"
#include "platform/automationerror.h"

using platform::AutoArgs;
using platform::AutomationError;
using platform::AutoValue;

namespace {

constexpr int kDrawHighlight = 2; // MicroStation's highlight draw mode

void readCorners(const AutoValue& low, const AutoValue& high, ElementRange& range)
{
    vkPointFromVariant(low, range.MinX, range.MinY, range.MinZ);
    vkPointFromVariant(high, range.MaxX, range.MaxY, range.MaxZ);
}

// GetBoundingBox fills its two arguments: point objects where the CAD gives points so, else
// variants it turns into arrays.
void acadBoundingBox(const AutoValue& entity, ElementRange& range)
{
    try {
        // The zero points are placeholders that the call overwrites with the lowest and highest
        // corner.
        AutoArgs corners{vkMakePoint(0, 0, 0), vkMakePoint(0, 0, 0)};
        entity.callByRef(QStringLiteral("GetBoundingBox"), corners);
        readCorners(corners[0], corners[1], range);
    } catch (const AutomationError&) {
        // An error above is not yet a failure: it may just mean that this CAD wants empty
        // variants, so the call is repeated with fresh ones. An error from this second attempt
        // leaves the function and becomes vkFailed in vkGetElementRange.
        AutoArgs corners{AutoValue(), AutoValue()};
        entity.callByRef(QStringLiteral("GetBoundingBox"), corners);
        readCorners(corners[0], corners[1], range);
    }
}

} // namespace

int vkGetElementRange(const AutoValue& element, ElementRange& range)
{
    try {
        if (vkCadKind == CadKind::Ustn) {
            const AutoValue box = element.get(QStringLiteral("Range"));
            const platform::Point3 low = box.get(QStringLiteral("Low")).toPoint();
            const platform::Point3 high = box.get(QStringLiteral("High")).toPoint();
            // Assigned once both corners have been read, so an error on the way leaves the
            // caller's range as it was.
            range = {low[0], low[1], low[2], high[0], high[1], high[2]};
            return vkDone;
        }
        if (vkIsAcadOrIcad()) {
            acadBoundingBox(element, range);
            return vkDone;
        }
    } catch (const AutomationError&) {
        return vkFailed;
    }
    return vkNotSupported;
}

int vkHighlightElement(const AutoValue& element)
{
    try {
        if (vkCadKind == CadKind::Ustn) {
            element.call(QStringLiteral("Redraw"), {kDrawHighlight});
            return vkDone;
        }
        if (vkIsAcadOrIcad()) {
            element.call(QStringLiteral("Highlight"), {true});
            return vkDone;
        }
    } catch (const AutomationError&) {
        return vkFailed;
    }
    return vkNotSupported;
}

int vkDeleteElement(const AutoValue& element)
{
    try {
        if (vkCadKind == CadKind::Ustn) {
            // MicroStation removes the element through the active model, whereas an entity of the
            // AutoCAD family deletes itself.
            vkApp.get(QStringLiteral("ActiveModelReference"))
                .call(QStringLiteral("RemoveElement"), {element});
            return vkDone;
        }
        if (vkIsAcadOrIcad() || vkCadKind == CadKind::AcadR14) {
            element.call(QStringLiteral("Delete"));
            return vkDone;
        }
    } catch (const AutomationError&) {
        return vkFailed;
    }
    return vkNotSupported;
}
