/*
 * Sorts automation objects of different CADs into one set of numeric kind codes. The AutoCAD
 * family is judged by class name, looked up in a table after the name is reduced to its bare
 * class, and MicroStation by asking the element yes-or-no properties. Errors of the CAD end in a
 * fallback code instead of an exception.
 */
#include "cadbridge/entities/entitykinds.h"

#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "platform/automationerror.h"

using platform::AutomationError;
using platform::AutoValue;

namespace {

vkEntityKindCode acadTypeCode(const AutoValue& entity)
{
    QString name;
    for (const char* member : {"EntityName", "ObjectName"}) {
        try {
            name = entity.get(QLatin1String(member)).toText().toUpper();
        } catch (const AutomationError&) {
        }
        // The second member is asked when the first raises or is empty. If both fail, the empty
        // name matches no table row and EntityType decides.
        if (!name.isEmpty())
            break;
    }
    if (vkCadKind == CadKind::Icad && vkCadSubVersion == CadSubVersion::ZwCad2010) {
        // This ZwCAD names its two polylines the other way round.
        if (name == QLatin1String("POLYLINE"))
            return 22;
        if (name == QLatin1String("LIGHTWEIGHTPOLYLINE"))
            return 25;
    }
    // Whole names: a spline or a construction line is no line, a point cloud no point.
    const struct
    {
        int code;
        QStringList names;
    } kinds[] = {
        {22, {QStringLiteral("LIGHTWEIGHTPOLYLINE"), QStringLiteral("2DPOLYLINE")}},
        {2, {QStringLiteral("3DPOLYLINE")}},
        {25, {QStringLiteral("POLYLINE"), QStringLiteral("LWPOLYLINE")}},
        {40, {QStringLiteral("MLINE")}},
        {21, {QStringLiteral("LINE")}},
        {33, {QStringLiteral("MTEXT"), QStringLiteral("TEXT")}},
        {6,
         {QStringLiteral("BLOCKREFERENCE"), QStringLiteral("BLOCKINSERT"),
          QStringLiteral("MINSERTBLOCK"), QStringLiteral("BLOCK")}},
        {18, {QStringLiteral("RASTERIMAGE"), QStringLiteral("IMAGE"), QStringLiteral("RASTER")}},
        {24, {QStringLiteral("POINT")}},
        {7, {QStringLiteral("CIRCLE")}},
    };
    // "AcDbMText" arrives as ACDBMTEXT, is cut to MTEXT and gives 33.
    const QString entityClass = vkAcadEntityClass(name);
    for (const auto& kind : kinds)
        if (kind.names.contains(entityClass))
            return kind.code;
    try {
        // Classes outside the table return the CAD's own number, unmapped.
        return entity.get(QStringLiteral("EntityType")).toInt();
    } catch (const AutomationError&) {
        return -1;
    }
}

vkEntityKindCode ustnTypeCode(const AutoValue& element)
{
    try {
        auto is = [&element](const char* test) {
            return element.get(QLatin1String(test)).toBool();
        };
        // The first match wins, and a property that raises skips the remaining tests and gives 0.
        if (is("IsLinear"))
            return 2;
        if (is("IsText") || is("IsTextNode"))
            return 33;
        // Both are needed, so that an open element is not taken for a circle. A closed ellipse
        // gives 7 as well.
        if (is("IsClosed") && is("IsEllipse"))
            return 7;
    } catch (const AutomationError&) {
    }
    return 0;
}

} // namespace

QString vkAcadEntityClass(const QString& name)
{
    QString upper = name.trimmed().toUpper();
    // Upper case comes first so that the prefix is found in any spelling.
    if (upper.startsWith(QLatin1String("ACDB")))
        upper.remove(0, 4);
    return upper;
}

vkEntityKindCode vkGetEntityTypeCode(const AutoValue& entity)
{
    switch (vkCadKind) {
    case CadKind::AcadR14:
    case CadKind::Acad:
    case CadKind::Icad: return acadTypeCode(entity);
    case CadKind::Ustn: return ustnTypeCode(entity);
    default: return 0;
    }
}
