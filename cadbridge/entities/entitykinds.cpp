#include "cadbridge/entities/entitykinds.h"

#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "platform/automationerror.h"

using platform::AutomationError;
using platform::AutoValue;

namespace {

int acadTypeCode(const AutoValue& entity)
{
    QString name;
    for (const char* member : {"EntityName", "ObjectName"}) {
        try {
            name = entity.get(QLatin1String(member)).toText().toUpper();
        } catch (const AutomationError&) {
        }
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
    const struct
    {
        int code;
        QStringList parts;
    } kinds[] = {
        {22, {QStringLiteral("LIGHTWEIGHTPOLYLINE"), QStringLiteral("ACDB2DPOLYLINE")}},
        {2, {QStringLiteral("3DPOLY")}},
        {25, {QStringLiteral("POLYLINE")}},
        {40, {QStringLiteral("MLINE")}},
        {21, {QStringLiteral("LINE")}},
        {33, {QStringLiteral("MTEXT"), QStringLiteral("TEXT")}},
        {6, {QStringLiteral("BLOCK")}},
        {18, {QStringLiteral("IMAGE"), QStringLiteral("RASTER")}},
        {24, {QStringLiteral("POINT")}},
        {7, {QStringLiteral("CIRCLE")}},
    };
    for (const auto& kind : kinds)
        for (const QString& part : kind.parts)
            if (name.contains(part))
                return kind.code;
    try {
        return entity.get(QStringLiteral("EntityType")).toInt();
    } catch (const AutomationError&) {
        return -1;
    }
}

int ustnTypeCode(const AutoValue& element)
{
    try {
        auto is = [&element](const char* test) {
            return element.get(QLatin1String(test)).toBool();
        };
        if (is("IsLinear"))
            return 2;
        if (is("IsText") || is("IsTextNode"))
            return 33;
        if (is("IsClosed") && is("IsEllipse"))
            return 7;
    } catch (const AutomationError&) {
    }
    return 0;
}

} // namespace

int vkGetEntityTypeCode(const AutoValue& entity)
{
    switch (vkCadKind) {
    case CadKind::AcadR14:
    case CadKind::Acad:
    case CadKind::Icad: return acadTypeCode(entity);
    case CadKind::Ustn: return ustnTypeCode(entity);
    default: return 0;
    }
}
