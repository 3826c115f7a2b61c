/*
 * Scales the selected elements about their own origins, with the same split as rotation: a macro
 * for MicroStation before CONNECT, automation for the AutoCAD family. ScaleElements decides which
 * factors each path accepts. The macro takes its factor from the CAD's active scale, while the
 * automation path passes the number itself and a matrix made from it to each entity. On both paths
 * an element that fails the kind filter is left alone.
 */
#include "model/editing/scaleelements.h"

#include "cadbridge/attach/cadversion.h"
#include "cadbridge/attach/indexbase.h"
#include "cadbridge/entities/entitykinds.h"
#include "cadbridge/selection/selectionsets.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/operationframe.h"
#include "model/editing/editedentities.h"
#include "model/editing/entitymatrix.h"
#include "model/editing/selectionmacro.h"
#include "platform/automationerror.h"

#include <cmath>

using platform::AutoValue;
using platform::AutomationError;

namespace {

// The factor travels by way of the CAD: "as=" sets the active scale, then getScale reads it back
// into sc. A factor of 2 is sent as as=2.00000000. With 0 or less the first step is left out, so
// sc is the scale already active.
int ustnScale(int kind, double factor)
{
    SelectionMacroParts parts;
    parts.declarations << QStringLiteral("Dim points() As MbePoint") << QStringLiteral("Dim scale As MbePoint")
                       << QStringLiteral("Dim sc As Double");
    if (factor > 0.0)
        parts.beforeLoop << QStringLiteral("MbeSendCommand \"as=%1\"").arg(MacroNumber(factor, 8));
    parts.beforeLoop << QStringLiteral("stat = MbeSettings.getScale(scale)") << QStringLiteral("sc = scale.x");
    const QStringList test = UstnKindTest(kind);
    // Three End If lines close, from the inside out, the locate result, the Scale call with its
    // Else, and the origin test. The line ending in "_" runs on into the next string, so those two
    // must stay neighbours.
    parts.body << test
               << (kind == 0 ? QStringLiteral("If ((elem.getOrigin(point)=MBE_Success)and"
                                              "(elem.getPoints(points)<>MBE_Success)) Then")
                             : QStringLiteral("If elem.getOrigin(point)=MBE_Success Then"))
               << QStringLiteral("If elem.Scale(sc,sc,sc,point) = MBE_Success Then")
               << QStringLiteral("stat = elem.rewrite()") << QStringLiteral("Else")
               // An element that cannot scale itself is scaled by the CAD's own command.
               << QStringLiteral("MbeSendCommand \"SCALE\"")
               << QStringLiteral("MbeLocateElement setMember.filePos, elem.componentFilePos, _")
               << QStringLiteral("setMember.fileNum, point")
               << QStringLiteral("If MbeState.cmdResult <> MBE_ElementNotFound Then")
               << QStringLiteral("MbeSendDataPoint point") << QStringLiteral("MbeSendCommand \"NULL\"")
               << QStringLiteral("End If") << QStringLiteral("End If") << QStringLiteral("End If");
    if (!test.isEmpty())
        parts.body << QStringLiteral("End If");
    return RunEditingMacro(SelectionMacro(parts));
}

// Nothing is caught here: an error leaves the function and acadScale goes on with the next entity.
void scaleEntity(const AutoValue& entity, int kind, double factor, EntityMatrix& matrix)
{
    const vkEntityKindCode code = vkGetEntityTypeCode(entity);
    if (kind != 0 && !PassesKindFilter(kind, code))
        return;
    TransformAboutOrigin(entity, kind == 0 || code == kAcadTextCode, QStringLiteral("ScaleEntity"), factor, matrix);
}

int acadScale(int kind, double factor)
{
    const CadOperation link;
    if (!vkConnected)
        return vkFailed;
    // Writes the shared vkIndexBase in both branches, before the selection is read, so that a
    // value left by an earlier operation does not carry over.
    if (vkCadKind == CadKind::Icad)
        vkDetectModelSpaceIndexBase();
    else
        vkIndexBase = 0;
    EntityMatrix matrix = EntityMatrix::scaling(factor);
    const AutoValue selected = vkGetSelectedEntities();
    // A result that is not an array counts as failure. An array is worked through and gives vkDone
    // even if every entity in it refused.
    if (!selected.isArray())
        return vkFailed;
    for (const AutoValue& entity : selected.toArray()) {
        try {
            scaleEntity(entity, kind, factor, matrix);
        } catch (const AutomationError&) {
            // this entity stays as it was
        }
    }
    return vkDone;
}

} // namespace

int ScaleElements(int kind, double factor)
{
    vkEnsureInitialized();
    switch (vkCadKind) {
    case CadKind::Ustn7:
    case CadKind::Ustn:
        // Tested before the factor, so CONNECT answers vkNotSupported whatever factor is given.
        if (vkCadVersion >= kUstnConnectVersion)
            return vkNotSupported;
        // A factor of 0 or less keeps the CAD's active scale, which is never 0.
        return std::isfinite(factor) ? ustnScale(kind, factor) : vkFailed;
    case CadKind::Acad:
    case CadKind::Icad:
        // 0 would collapse every entity into its origin and a negative factor mirror it.
        return std::isfinite(factor) && factor > 0.0 ? acadScale(kind, factor) : vkFailed;
    default:
        return vkNotSupported;
    }
}
