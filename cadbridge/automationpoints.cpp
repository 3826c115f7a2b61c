/*
 * Builds point arguments in the form the connected CAD accepts, chosen anew at each call from the
 * shared state.
 */
#include "cadbridge/automationpoints.h"

#include "cadbridge/bridgestate.h"
#include "cadbridge/cadkinds.h"

platform::AutoValue vkMakePoint(double x, double y, double z)
{
    if (vkCadKind == CadKind::Icad && vkIcadPointObjects)
        return vkApp.get(QStringLiteral("Library")).call(QStringLiteral("CreatePoint"), {x, y, z});
    return platform::AutoValue::point(x, y, z);
}
