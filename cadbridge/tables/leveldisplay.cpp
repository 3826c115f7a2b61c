/*
 * Turns one named level or layer on, off or to its opposite state, by key-in on V7 and through
 * automation objects on the other kinds. The mode is checked first, then the kind selects one of
 * three helpers. The two automation helpers leave the choice of the new state to shown and answer
 * vkFailed when any step throws.
 */
#include "cadbridge/tables/leveldisplay.h"

#include "cadbridge/commands/commands.h"
#include "cadbridge/commands/escaping.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/operationframe.h"
#include "common/debuglog.h"
#include "platform/automationerror.h"

#include <functional>

using platform::AutomationError;
using platform::AutoValue;

namespace {

// The display asked for; the present one is read only to toggle it.
bool shown(LevelDisplay mode, const std::function<bool()>& now)
{
    return mode == LevelDisplay::Toggle ? !now() : mode == LevelDisplay::On;
}

// "set levels off <name>" takes its view from the data point after it.
int ustn7LevelDisplay(const QString& name, LevelDisplay mode)
{
    // The key-ins below only name a target state and nothing here reads the present one, so a
    // toggle has nothing to start from.
    if (mode == LevelDisplay::Toggle)
        return vkNotSupported;
    // Without a value the name cannot go into a key-in; it is logged and nothing is sent.
    const std::optional<QString> level = vkKeyinArgument(name);
    if (!level) {
        DebugLog(QStringLiteral("Nazwa poziomu nie mieści się w poleceniu CAD: ") + name);
        return vkFailed;
    }
    // The "xy=0,0" supplies that data point; a level Walls gives "set levels off Walls;xy=0,0".
    return vkSendCommand((mode == LevelDisplay::Off ? QStringLiteral("set levels off ")
                                                    : QStringLiteral("set levels on ")) +
                         *level + QStringLiteral(";xy=0,0"));
}

int ustnLevelDisplay(const QString& name, LevelDisplay mode)
{
    try {
        const AutoValue level = vkAppIntf.get(QStringLiteral("ActiveDesignFile"))
                                    .get(QStringLiteral("Levels"))
                                    .item(name);
        const AutoValue view = vkAppIntf.get(QStringLiteral("CurrentView"));
        // The property is indexed by view, so the read for a toggle and the write after it must
        // use the same view object.
        const bool display = shown(mode, [&] {
            return level.get(QStringLiteral("IsDisplayedInView"), {view}).toBool();
        });
        level.put(QStringLiteral("IsDisplayedInView"), {view}, display);
        return vkDone;
    } catch (const AutomationError&) {
        return vkFailed;
    }
}

int acadLayerDisplay(const QString& name, LevelDisplay mode)
{
    try {
        const AutoValue layer = vkDocument.get(QStringLiteral("Layers")).item(name);
        const bool display =
            shown(mode, [&] { return layer.get(QStringLiteral("LayerOn")).toBool(); });
        layer.put(QStringLiteral("LayerOn"), display);
        return vkDone;
    } catch (const AutomationError&) {
        return vkFailed;
    }
}

} // namespace

int vkSetLevelDisplay(const QString& name, LevelDisplay mode)
{
    const CadOperation operation;
    // A number cast to LevelDisplay can lie outside the three values; unchecked, shown would take
    // it for Off and the V7 key-in for On.
    if (mode != LevelDisplay::Off && mode != LevelDisplay::On && mode != LevelDisplay::Toggle)
        return vkNotSupported;
    switch (vkCadKind) {
    case CadKind::Ustn7: return ustn7LevelDisplay(name, mode);
    // There is no fallback to a key-in here: without automation this kind answers failed, the
    // AutoCAD family not supported.
    case CadKind::Ustn: return vkUseOle ? ustnLevelDisplay(name, mode) : vkFailed;
    case CadKind::Acad:
    case CadKind::Icad: return vkUseOle ? acadLayerDisplay(name, mode) : vkNotSupported;
    default: return vkNotSupported;
    }
}
