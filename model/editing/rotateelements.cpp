/*
 * Turns the selected elements about their own origins, by a generated BASIC macro on MicroStation
 * and entity by entity through automation on the AutoCAD family. RotateElements checks the angle,
 * converts it once to counter-clockwise radians and picks the path. The macro path only writes
 * text and sends it, so its result tells nothing about single elements. The automation path
 * fetches each entity from a selection set, tells its kind where a filter is asked for, and turns
 * it with one matrix shared by the whole run.
 */
#include "model/editing/rotateelements.h"

#include "cadbridge/attach/cadversion.h"
#include "cadbridge/attach/indexbase.h"
#include "cadbridge/readback/locatemacro.h"
#include "cadbridge/selection/selectionsets.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/operationframe.h"
#include "model/editing/editedentities.h"
#include "model/editing/entitymatrix.h"
#include "model/editing/selectionmacro.h"
#include "platform/automationerror.h"

#include <cmath>
#include <numbers>

using platform::AutoValue;
using platform::AutomationError;

namespace {

// Builds the loop body as nested If blocks, so an element that fails the type test, has no origin
// or refuses the turn is not rewritten. The angle is put into the macro as a literal with six
// decimals: a clockwise 90° arrives as -1.570796.
int ustnRotate(int kind, bool absolute, double radians)
{
    SelectionMacroParts parts;
    parts.declarations << QStringLiteral("Dim points() As MbePoint");
    if (absolute) {
        // The macro calls atn2 in its body, so the function's lines must stand ahead of "Sub
        // main".
        parts.beforeMain << vkAtn2FunctionLines();
        parts.declarations << QStringLiteral("Dim rotation(1 to 3,1 to 3) as Double")
                           << QStringLiteral("Dim angle as Double");
    }
    const QStringList test = UstnKindTest(kind);
    parts.body << test
               << (kind == 0 ? QStringLiteral("If ((elem.getOrigin (point) = MBE_Success) and "
                                              "(elem.getPoints(points) <> MBE_Success)) Then")
                             : QStringLiteral("If elem.getOrigin (point) = MBE_Success Then"));
    // The angle is worked out inside the loop because each element has its own rotation; otherwise
    // one literal serves them all.
    if (absolute)
        parts.body << QStringLiteral("stat=elem.getRotation(rotation)")
                   << QStringLiteral("angle=atn2(rotation(1,1),rotation(1,2))+%1").arg(MacroNumber(radians, 6))
                   << QStringLiteral("If elem.rotate(angle, 0.0, 0.0, point) = MBE_Success Then");
    else
        parts.body << QStringLiteral("If elem.rotate(%1, 0.0, 0.0, point) = MBE_Success Then")
                          .arg(MacroNumber(radians, 6));
    parts.body << QStringLiteral("stat=elem.rewrite()") << QStringLiteral("End If") << QStringLiteral("End If");
    // Closes the type test, which is there only for kinds 1 to 3. Without this condition the
    // macro's If and End If lines would not match.
    if (!test.isEmpty())
        parts.body << QStringLiteral("End If");
    return RunEditingMacro(SelectionMacro(parts));
}

// The kind code by ObjectName, EntityName or EntityType; nothing when none can be read.
std::optional<int> kindCode(const AutoValue& entity)
{
    try {
        const QString name = entity.get(QStringLiteral("ObjectName")).toText();
        return name == QLatin1String("AcDbText")             ? kAcadTextCode
               : name == QLatin1String("AcDbBlockReference") ? kAcadBlockReferenceCode
                                                             : 0;
    } catch (const AutomationError&) {
    }
    try {
        const QString name = entity.get(QStringLiteral("EntityName")).toText();
        return name == QLatin1String("Mtext") || name == QLatin1String("Text") ? kAcadTextCode
               : name == QLatin1String("BlockInsert")                         ? kAcadBlockReferenceCode
                                                                              : 0;
    } catch (const AutomationError&) {
    }
    try {
        return entity.get(QStringLiteral("EntityType")).toInt();
    } catch (const AutomationError&) {
    }
    return std::nullopt;
}

int acadRotate(int kind, double a)
{
    const CadOperation link;
    if (!vkConnected)
        return vkFailed;
    AutoValue set;
    int count = 0;
    if (!vkGetSelectionSet(set, count)) {
        vkReleaseSelectionSet(set);
        return vkFailed;
    }
    vkDetectModelSpaceIndexBase();
    // Made once for the run, since the angle is the same for every entity; what differs is the
    // point that stays in place.
    EntityMatrix matrix = EntityMatrix::rotation(a);
    for (int i = 1; i <= count; ++i) {
        AutoValue entity;
        std::optional<int> code;
        try {
            entity = set.call(QStringLiteral("Item"),
                              {vkCadKind == CadKind::Icad ? vkIndexBase + i - 1 : count - i});
            // Without a filter the kind is not read at all, so an entity whose kind cannot be told
            // is still turned. If the fetch itself fails, code stays empty.
            code = kind == 0 ? std::optional<int>(0) : kindCode(entity);
        } catch (const AutomationError&) {
        }
        if (!code)
            break; // an entity that cannot be fetched or told ends the run
        if (kind != 0 && !PassesKindFilter(kind, *code))
            continue;
        try {
            // A refusal here passes over this entity alone, unlike a failed fetch, which ends the
            // loop. Both still lead to vkDone.
            TransformAboutOrigin(entity, kind == 0 || *code == kAcadTextCode, QStringLiteral("Rotate"), a, matrix);
        } catch (const AutomationError&) {
        }
    }
    vkReleaseSelectionSet(set);
    return vkDone;
}

} // namespace

int RotateElements(int kind, bool absolute, double angle)
{
    vkEnsureInitialized();
    // Checked before the version, so on CONNECT such an angle gives vkFailed, although a finite
    // one gives vkNotSupported.
    if (!std::isfinite(angle))
        return vkCadKind == CadKind::Ustn7 || vkCadKind == CadKind::Ustn || vkCadKind == CadKind::Acad ||
                       vkCadKind == CadKind::Icad
                   ? vkFailed
                   : vkNotSupported;
    // The user's angle turns clockwise, the CAD's counter-clockwise.
    const double radians = std::numbers::pi * -angle / 180.0;
    switch (vkCadKind) {
    case CadKind::Ustn7:
    case CadKind::Ustn:
        if (vkCadVersion >= kUstnConnectVersion)
            return vkNotSupported;
        return ustnRotate(kind, absolute, radians);
    case CadKind::Acad:
    case CadKind::Icad:
        return acadRotate(kind, radians);
    default:
        return vkNotSupported;
    }
}
