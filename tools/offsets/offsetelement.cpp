/*
 * Copies or moves the placed element in parallel, by the means the running CAD has. OffsetElement
 * takes the placed element, activates the target row and hands over to offsetInUstn, which feeds a
 * MicroStation command with points, or to offsetInAcad, which offsets the entity itself.
 * OffsetElementPoints gives the two points for the first way. vkPlacedHandle ties the steps
 * together: on a copy it stays with the source, which is how OffsetElement tells a new element
 * from the old one and what the link names.
 */
#include "tools/offsets/offsetelement.h"

#include "cadbridge/elements/elementhandles.h"
#include "cadbridge/elements/elementrange.h"
#include "cadbridge/input/commandcontrol.h"
#include "cadbridge/placement/entitysettings.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/operationframe.h"
#include "cadbridge/symbology/applysymbology.h"
#include "cadbridge/xdata/xdata.h"
#include "cadbridge/xdata/xdatatext.h"
#include "common/numbers.h"
#include "common/segmentpoints.h"
#include "platform/automationerror.h"
#include "tools/shared/toolcontext.h"
#include "tools/special/placedelement.h"
#include "tools/special/specialdefinitions.h"

#include <cmath>

using platform::AutoValue;

namespace {

AutoValue cadPoint(PointXY p)
{
    return AutoValue::point(p.x, p.y, 0.0);
}

// A copy gets the active level, colour, style, weight and class, as a target definition set
// them.
void takeActiveSettings(AutoValue& element)
{
    const AutoValue active = vkApp.get(QStringLiteral("ActiveSettings"));
    for (const char* name : {"Level", "Color", "LineStyle", "LineWeight"})
        element.put(QString::fromLatin1(name), active.get(QString::fromLatin1(name)));
    try {
        element.put(QStringLiteral("Class"), active.get(QStringLiteral("ElementClass")));
    } catch (const platform::AutomationError&) {
        // an edition without element classes on its elements
    }
    // The element object holds the new values only in memory until Rewrite puts them in the
    // drawing.
    element.call(QStringLiteral("Rewrite"));
}

// MicroStation: the parallel command located on the element and given the side point.
bool offsetInUstn(const QString& handle, bool copy, bool toTarget, double distance,
                  const OffsetPoints& points)
{
    try {
        const AutoValue queue = vkApp.get(QStringLiteral("CadInputQueue"));
        const AutoValue element = vkElementFromHandle(handle);
        if (copy) {
            // The copy takes its distance as text with five places; the move below sets it as a
            // number.
            queue.call(QStringLiteral("SendKeyin"),
                       {QStringLiteral("COPY PARALLEL KEYIN;") + FloatToStrDec(5, distance)});
        } else {
            queue.call(QStringLiteral("SendCommand"), {QStringLiteral("MOVE PARALLEL OFFSET ")});
            const auto set = [](const char* expression, const AutoValue& value) {
                vkApp.call(QStringLiteral("SetCExpressionValue"),
                           {QString::fromLatin1(expression), value, QStringLiteral("3DMODIFY")});
            };
            set("tcb->ms3DToolSettings.offsetCurve.distance.locked", 1);
            set("tcb->ms3DToolSettings.offsetCurve.distance.value", distance);
            set("tcb->ms3DToolSettings.offsetCurve.makeCopy", 0);
            set("tcb->ms3DToolSettings.offsetCurve.activeSymb", 0);
            set("advOptions.offsetCurve.segment", 0);
            set("advOptions.offsetCurve.cuspTreatment", 2);
        }
        // The command is fed in this order: the element, then the side, then a reset to end it.
        // The newest handle can tell of a copy only after that.
        queue.call(QStringLiteral("SendDataPointForLocate"), {element, cadPoint(points.locate)});
        queue.call(QStringLiteral("SendDataPoint"), {cadPoint(points.side)});
        queue.call(QStringLiteral("SendReset"));
        if (copy && toTarget) {
            const QString newest = vkGetNewestElementHandle();
            // When nothing new was made, the newest handle may be the source's own, and the source
            // must keep its symbology.
            if (!newest.isEmpty() && newest != handle) {
                AutoValue made = vkElementFromHandle(newest);
                takeActiveSettings(made);
            }
        }
        vkStartDefaultCommand();
        return true;
    } catch (const platform::AutomationError&) {
        // The default command is started on failure too, so that no half-fed parallel command
        // waits for input.
        vkStartDefaultCommand();
        return false;
    }
}

// The AutoCAD family: the entity's offset. A move puts the new entity in the source's place.
bool offsetInAcad(const QString& handle, bool copy, bool toTarget, double distance,
                  std::size_t vertexCount)
{
    try {
        AutoValue element = vkElementFromHandle(handle);
        AutoValue made;
        // A circle (or another element read as its centre) grows outwards the other way.
        if (vertexCount == 1)
            distance = -distance;
        if (!vkOffsetEntity(element, made, distance))
            return false;
        if (copy) {
            if (toTarget)
                vkApplyActiveSymbology(made);
        } else {
            // The source is deleted only once its offset exists, so a failed offset leaves it in
            // place; vkPlacedHandle then passes to the new entity.
            vkDeleteElement(element);
            vkPlacedHandle = vkHandleFromElement(made);
        }
        return true;
    } catch (const platform::AutomationError&) {
        return false;
    }
}

} // namespace

// For vertices (0, 0) and (10, 0) and a distance of 2 or -2, the points are (5, 0) and (5, -2).
// Where the first two vertices coincide there is no direction, and the side falls back to the
// middle.
OffsetPoints OffsetElementPoints(std::span<const PointXYZ> vertices, double distance)
{
    if (vertices.empty())
        return {};
    const PointXY first = vertices[0].xy();
    if (vertices.size() == 1)
        return {first, first};
    const PointXY second = vertices[1].xy();
    const PointXY middle{(first.x + second.x) / 2.0, (first.y + second.y) / 2.0};
    // To the right as the CAD shows it: a negative offset to the left.
    const std::optional<PointXY> side = OffsetPoint(middle, second, 0.0, -std::abs(distance));
    return {middle, side.value_or(middle)};
}

int OffsetElement(const ToolContext& context, DrawingEngine& engine,
                  SpecialDefinitions& definitions, const QString& targetId, bool copy,
                  double distance, bool linkToSource)
{
    // A distance of 0 is a copy in place, as under another definition.
    if (!std::isfinite(distance)) {
        if (context.status)
            context.status(QStringLiteral("Nieprawidłowa odległość odsunięcia."));
        return 0;
    }
    const CadOperation link;
    // A target counts for a copy alone; for a move the name is dropped here.
    const QString target = copy ? SpecialDefinitions::noneToEmpty(targetId) : QString();
    // Taken before the target row is activated, so that an element placed at this moment does not
    // come out in the target's symbology.
    const std::optional<PlacedElement> placed = TakePlacedElement(engine);
    if (!placed)
        return 0;
    const OffsetPoints points = OffsetElementPoints(placed->vertices, distance);
    const int targetRow = definitions.row(target);
    definitions.activate(targetRow);
    const bool toTarget = !target.isEmpty();
    bool offset = false;
    if (vkCadKind == CadKind::Ustn)
        offset = offsetInUstn(placed->handle, copy, toTarget, distance, points);
    else if (vkCadKind == CadKind::Acad || vkCadKind == CadKind::Icad)
        offset = offsetInAcad(placed->handle, copy, toTarget, distance, placed->vertices.size());
    if (offset && copy) {
        // A copy is checked once more by its handle: if the newest element is still the placed
        // one, nothing was copied.
        const QString newest = vkGetNewestElementHandle();
        offset = !newest.isEmpty() && newest != vkPlacedHandle;
        if (offset && linkToSource) {
            try {
                vkSetXData(vkElementFromHandle(newest), vkXDataAppName,
                           QStringLiteral("LINK=") + vkPlacedHandle);
            } catch (const platform::AutomationError&) {
            }
        }
    }
    // An element placed now counts even when its offset failed, since the drawing has changed.
    return offset || placed->placedNow ? 1 : 0;
}
