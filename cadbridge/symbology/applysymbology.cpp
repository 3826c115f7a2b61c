#include "cadbridge/symbology/applysymbology.h"

#include "cadbridge/state/bridgestate.h"
#include "cadbridge/entities/entitycolors.h"
#include "common/numbers.h"
#include "platform/automationerror.h"

#include <functional>

using platform::AutomationError;
using platform::AutoValue;

namespace {

void guarded(const std::function<void()>& step)
{
    try {
        step();
    } catch (const AutomationError&) {
    }
}

QString activeName(const char* active)
{
    return vkDocument.get(QLatin1String(active)).get(QStringLiteral("Name")).toText();
}

AutoValue variable(const char* name)
{
    return vkDocument.call(QStringLiteral("GetVariable"), {QString::fromLatin1(name)});
}

} // namespace

void vkApplyActiveSymbology(const AutoValue& entity)
{
    guarded([&] { entity.put(QStringLiteral("Layer"), activeName("ActiveLayer")); });
    guarded([&] { entity.put(QStringLiteral("Linetype"), activeName("ActiveLinetype")); });
    guarded([&] { entity.put(QStringLiteral("Lineweight"), variable("CELWEIGHT")); });
    guarded([&] {
        const QString color = variable("CECOLOR").toText();
        vkSetEntityColor(entity, color.compare(QLatin1String("BYLAYER"), Qt::CaseInsensitive) == 0
                                     ? -1
                                     : (IsNumber(color) ? color.trimmed().toInt() : 0));
    });
    guarded([&] {
        entity.get(QStringLiteral("TextString")); // only texts have it
        entity.put(QStringLiteral("StyleName"), activeName("ActiveTextStyle"));
    });
}
