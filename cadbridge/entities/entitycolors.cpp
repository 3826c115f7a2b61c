/*
 * Writes and reads entity colours as AutoCAD colour indexes, whether the CAD exposes Color as a
 * number or as an object. Both directions try the plain number first. When that raises, writing
 * goes through the object; reading does so on IntelliCAD, and if the object gives no clear index,
 * AutoLISP fetches group 62 through the CAD variable $USERSI1.
 */
#include "cadbridge/entities/entitycolors.h"

#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/commands/cadvariables.h"
#include "cadbridge/commands/escaping.h"
#include "cadbridge/commands/lisp.h"
#include "platform/automationerror.h"

#include <optional>

using platform::AutomationError;
using platform::AutoValue;

namespace {

// IntelliCAD's colour object.
constexpr int kMethodByLayer = 192;
constexpr int kMethodByBlock = 193;
constexpr int kMethodForeground = 197;
constexpr int kMethodIndex = 195;
constexpr int kAmbiguousIndex = 18; // also what the object reports for other methods

std::optional<int> colorFromColorObject(const AutoValue& entity)
{
    try {
        const AutoValue color = entity.get(QStringLiteral("Color"));
        switch (color.get(QStringLiteral("ColorMethod")).toInt()) {
        case kMethodByLayer: return 256;
        case kMethodByBlock: return 0;
        case kMethodForeground: return 7;
        default: break;
        }
        const int index = color.get(QStringLiteral("ColorIndex")).toInt();
        // 18 is a real index too, so it has to pass the check of the packed value below.
        if (index != kAmbiguousIndex)
            return index;
        // The mask drops a sign extension. The top byte holds the method and the low part the
        // index, so a true index 18 reads 195 * 16777216 + 18 = 3271557138.
        const qint64 value = color.get(QStringLiteral("EntityColor")).toInt64() & 0xFFFFFFFF;
        if (value == (qint64(kMethodIndex) << 24 | kAmbiguousIndex))
            return index;
    } catch (const AutomationError&) {
    }
    return std::nullopt;
}

// Group 62 of the entity's list, through AutoLISP.
int colorByLisp(const AutoValue& entity)
{
    try {
        const QString handle = entity.get(QStringLiteral("Handle")).toText();
        const QString lisp =
            QStringLiteral("(setq $USERSI1 (cdr(assoc 62 (entget(handent %1)))))\r")
                .arg(vkLispString(handle));
        // The result travels through $USERSI1, so after a failed evaluation a stale number could
        // be read as the colour.
        if (vkEvalLisp(lisp) != vkDone)
            return -1;
        const AutoValue value = vkReadCadVariable(QStringLiteral("$USERSI1"));
        return value.isNull() ? -1 : value.toInt();
    } catch (const AutomationError&) {
        return -1;
    }
}

} // namespace

void vkSetEntityColor(const AutoValue& entity, int color)
{
    // -1 becomes 256 and -2 becomes 0; other numbers, such as 5, pass unchanged.
    const int index = color == -1 ? 256 : color == -2 ? 0 : color;
    try {
        entity.put(QStringLiteral("Color"), index);
    } catch (const AutomationError&) {
        try {
            const AutoValue object = entity.get(QStringLiteral("Color"));
            object.put(QStringLiteral("ColorIndex"), index);
            entity.put(QStringLiteral("Color"), object);
        } catch (const AutomationError&) {
        }
    }
}

int vkGetEntityColor(const AutoValue& entity)
{
    try {
        return entity.get(QStringLiteral("Color")).toInt();
    } catch (const AutomationError&) {
    }
    std::optional<int> color;
    if (vkCadKind == CadKind::Icad)
        color = colorFromColorObject(entity);
    else
        color = 0; // AutoCAD: a colour it cannot tell is by block
    // Tests whether a colour was found, not its number, because 0 is a valid answer.
    return color ? *color : colorByLisp(entity);
}
