/*
 * Makes a level or layer active and creates it when it is missing, by automation first and by
 * typed commands second. vkSetActiveLevel drops empty and repeated names, then branches on the
 * connected kind. Both branches replace the characters the CAD refuses before they look the name
 * up, and pass it through an escaping function before it enters a command text. A sent key-in
 * counts as vkDone on MicroStation, while a sent command line returns vkFailed on the AutoCAD
 * family.
 */
#include "cadbridge/symbology/levelsetter.h"

#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/commands/commands.h"
#include "cadbridge/state/connectedkind.h"
#include "cadbridge/commands/escaping.h"
#include "cadbridge/state/operationframe.h"
#include "cadbridge/symbology/symbologycache.h"
#include "cadbridge/symbology/tablerecords.h"
#include "common/debuglog.h"
#include "common/numbers.h"
#include "platform/automationerror.h"

using platform::AutomationError;
using platform::AutoValue;

namespace {

// The characters the CADs do not take in level and layer names.
constexpr QStringView kUstnRefused = u"<>|?.\"*,='&";
constexpr QStringView kAcadRefused = u"<>/\":\\?,=|*";

// Works on its own copy and replaces one character by one, so the length stays the same. Different
// names can meet in one result: with the MicroStation set both "A.B" and "A,B" become "A_B".
QString withUnderscores(QString name, QStringView characters)
{
    for (QChar& c : name)
        if (characters.contains(c))
            c = u'_';
    return name;
}

// A level that automation adds is shown and usable at once.
void resetNewLevel(const AutoValue& level)
{
    const std::pair<const char*, bool> attributes[] = {
        {"IsDisplayed", true}, {"IsFrozen", false}, {"IsLocked", false}};
    // Each property has its own try, so one that the CAD refuses does not keep the others from
    // being set, nor the new level from being used.
    for (const auto& [name, value] : attributes) {
        try {
            level.put(QLatin1String(name), value);
        } catch (const AutomationError&) {
        }
    }
    try {
        level.put(QStringLiteral("IsDisplayedInView"), {1}, true);
    } catch (const AutomationError&) {
    }
}

// Looks the level up and adds it when Find returns no object. A new level gets its attributes and
// the RewriteLevels call before it is made active; an existing level keeps its attributes. A raise
// at any step returns false, which sends the caller on to the key-in.
bool setUstnLevelByAutomation(const QString& name)
{
    try {
        const AutoValue designFile = vkAppIntf.get(QStringLiteral("ActiveDesignFile"));
        const AutoValue levels = designFile.get(QStringLiteral("Levels"));
        AutoValue level = levels.call(QStringLiteral("Find"), {name});
        if (!level.isObject()) {
            level = levels.call(QStringLiteral("Add"), {name});
            resetNewLevel(level);
            designFile.call(QStringLiteral("RewriteLevels"));
        }
        vkAppIntf.get(QStringLiteral("ActiveSettings")).put(QStringLiteral("Level"), level);
        return true;
    } catch (const AutomationError& error) {
        DebugLog(QStringLiteral("Poziom przez automatyzację: ") + error.message());
        return false;
    }
}

int setUstnLevel(QString name)
{
    // A level number goes as a key-in even when automation is available: "*12" sends "lv=12". With
    // a star before something that is no number, the star is dropped and the rest is treated as a
    // name.
    if (name.startsWith(u'*')) {
        name.remove(0, 1);
        if (IsNumber(name)) {
            const std::optional<QString> number = vkKeyinArgument(name.trimmed());
            if (number)
                vkSendCommand(QStringLiteral("lv=") + *number);
            return vkDone;
        }
    }
    // Must follow the test for a star, since "*" is itself one of the replaced characters. The ";"
    // is not in the set, which is why the name still has to pass vkKeyinArgument before it is
    // sent.
    name = withUnderscores(name, kUstnRefused);
    if (vkIsUstnAutomation() && setUstnLevelByAutomation(name))
        return vkDone;
    // A ";" would end the key-in and start another one.
    const std::optional<QString> level = vkKeyinArgument(name);
    if (!level) {
        DebugLog(QStringLiteral("Nazwy poziomu nie można przesłać poleceniem: ") + name);
        return vkFailed;
    }
    // V7's levels are its 63 numbered ones, named in the design file's table: there is no
    // key-in that makes one, so a name it does not know stays refused.
    if (vkCadKind == CadKind::Ustn7)
        vkSendCommand(level->contains(u' ') ? QStringLiteral("lv=\"%1\"").arg(*level)
                                             : QStringLiteral("lv=") + *level);
    else if (level->contains(u' '))
        vkSendCommand(QStringLiteral("lv=%1;level create \"%1\";lv=%1;lv=\"%1\"").arg(*level));
    else
        vkSendCommand(QStringLiteral("lv=%1;level create %1;lv=%1").arg(*level));
    // The key-in was handed over; whether the CAD took the level is not read back.
    return vkDone;
}

// Returns vkDone for a layer that was there, 2 for one it added, and vkFailed when the caller
// should try the command line.
int setAcadLayerByAutomation(const QString& name)
{
    try {
        const AutoValue layers = vkDocument.get(QStringLiteral("Layers"));
        // Every AutoCAD drawing has layer "0", so not finding it says something about the table
        // and not about the layer asked for. Without this probe a table that does not answer would
        // look like a missing layer and lead to Add.
        if (!vkFindTableRecord(layers, QStringLiteral("0")))
            return vkFailed; // the table does not answer: the command line instead
        int result = vkDone;
        std::optional<AutoValue> layer = vkFindTableRecord(layers, name);
        if (!layer) {
            layer = layers.call(QStringLiteral("Add"), {name});
            result = 2;
        }
        // The layer has to be in the table before it can be assigned, and the update comes last so
        // that it shows the new state.
        vkDocument.put(QStringLiteral("ActiveLayer"), *layer);
        vkUpdateAfterActiveRecord();
        return result;
    } catch (const AutomationError& error) {
        DebugLog(QStringLiteral("Warstwa przez automatyzację: ") + error.message());
        return vkFailed;
    }
}

// One leading star is dropped and further ones are replaced: "**A" becomes "*A" and then "_A".
int setAcadLayer(QString name)
{
    if (name.startsWith(u'*'))
        name.remove(0, 1);
    name = withUnderscores(name, kAcadRefused);
    if (vkUseOle) {
        if (const int result = setAcadLayerByAutomation(name); result != vkFailed)
            return result;
    }
    const std::optional<QString> layer = vkCommandLineName(name);
    if (!layer) {
        DebugLog(QStringLiteral("Nazwy warstwy nie można przesłać poleceniem: ") + name);
        return vkFailed;
    }
    const QString command = vkCadKind == CadKind::Icad ? QStringLiteral("(command \"_layer\")")
                                                       : QStringLiteral("_-layer");
    // For a layer WALL the prompts get "_n", WALL, "_s", WALL and an empty answer that ends the
    // command: the layer is made first and set current second.
    vkSendCommand(vkCancelPrefix + command + QStringLiteral("\r_n\r%1\r_s\r%1\r\r").arg(*layer));
    return vkFailed;
}

} // namespace

int vkSetActiveLevel(const QString& name)
{
    // Tested before the cache, so that an empty name leaves the cached level as it was.
    if (name.isEmpty())
        return vkDone;
    // The name is cached as the caller gave it, before the CAD is asked and before characters are
    // replaced. In batch mode a repeat therefore returns vkDone whatever the first request led to.
    if (vkSkipCachedValue(vkSymbologyCache.Level, name))
        return vkDone;
    const CadOperation operation;
    switch (vkCadKind) {
    case CadKind::Ustn7:
    case CadKind::Ustn: return setUstnLevel(name);
    case CadKind::AcadR14:
    case CadKind::Acad:
    case CadKind::Icad: return setAcadLayer(name);
    default: return vkNotSupported;
    }
}

// Works from the name and vkCadKind alone and asks nothing of the CAD. On the AutoCAD family
// "*A/B" gives "A_B"; on MicroStation "*12" comes back unchanged, as it stands for a number and
// not for a name.
QString vkLevelNameAsMade(const QString& name)
{
    switch (vkCadKind) {
    case CadKind::Ustn7:
    case CadKind::Ustn:
        if (name.startsWith(u'*') && IsNumber(name.mid(1)))
            return name;
        return withUnderscores(name, kUstnRefused);
    case CadKind::AcadR14:
    case CadKind::Acad:
    case CadKind::Icad: return withUnderscores(name.startsWith(u'*') ? name.mid(1) : name, kAcadRefused);
    default: return name;
    }
}
