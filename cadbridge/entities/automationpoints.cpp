/*
 * Converts between plain x, y, z numbers and the point values that the connected CAD takes and
 * gives. Making and reading a point branch on the same test, IntelliCAD with vkIcadPointObjects,
 * so both must change together. Reading lets no AutomationError out, while making a point and
 * converting from the view pass it to the caller.
 */
#include "cadbridge/entities/automationpoints.h"

#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "platform/automationerror.h"

#include <cmath>

using platform::AutomationError;
using platform::AutoValue;

AutoValue vkMakePoint(double x, double y, double z)
{
    if (vkCadKind == CadKind::Icad && vkIcadPointObjects)
        return vkApp.get(QStringLiteral("Library")).call(QStringLiteral("CreatePoint"), {x, y, z});
    return AutoValue::point(x, y, z);
}

void vkPointFromVariant(const AutoValue& given, double& x, double& y, double& z)
{
    AutoValue point = given;
    if (vkCadKind == CadKind::Acad) {
        try {
            point = vkApp.get(QStringLiteral("ActiveDocument"))
                        .get(QStringLiteral("Utility"))
                        .call(QStringLiteral("TranslateCoordinates"), {given, 0, 1, 0});
        } catch (const AutomationError&) {
            point = given;
        }
    }
    try {
        if (vkCadKind == CadKind::Icad && vkIcadPointObjects) {
            x = point.get(QStringLiteral("x")).toDouble();
            y = point.get(QStringLiteral("y")).toDouble();
            z = point.get(QStringLiteral("z")).toDouble();
            return;
        }
        const platform::AutoArray& values = point.toArray();
        // The outputs are assigned one by one: an array of two values sets x and y, then at(2)
        // throws out_of_range and z keeps the caller's value.
        x = values.at(0).toDouble();
        y = values.at(1).toDouble();
        const double read = values.at(2).toDouble();
        z = std::abs(read) < 1e-100 ? 0.0 : read;
    } catch (const AutomationError&) {
    } catch (const std::out_of_range&) {
    }
}

platform::Point3 vkViewToWorld(double x, double y, double z)
{
    // The last three are places that the call fills by reference.
    platform::AutoArgs args{x, y, z, 0.0, 0.0, 0.0};
    vkActiveView.callByRef(QStringLiteral("ViewToWorld"), args);
    return {args[3].toDouble(), args[4].toDouble(), args[5].toDouble()};
}
