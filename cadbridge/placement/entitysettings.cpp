/*
 * Adjusts entities after they are made: gives them the active symbology where the CAD did not,
 * removes empty block attributes, makes offset copies and sets the multiline scale. Most of the
 * code deals with CADs that answer the same automation call differently, so a failed call often
 * leads to another way or is passed over. The result of the style test is kept in
 * vkActiveStyleTest and shared by later calls.
 */
#include "cadbridge/placement/entitysettings.h"

#include "cadbridge/attach/indexbase.h"
#include "cadbridge/commands/escaping.h"
#include "cadbridge/commands/lisp.h"
#include "cadbridge/entities/automationpoints.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/symbology/applysymbology.h"
#include "common/debuglog.h"
#include "common/numbers.h"
#include "platform/automationerror.h"

using platform::AutomationError;
using platform::AutoValue;

namespace {

const QString kCelWeight = QStringLiteral("CELWEIGHT");

bool sameName(const AutoValue& entity, const char* property, const QString& name)
{
    return entity.get(QLatin1String(property)).toText().compare(name, Qt::CaseInsensitive) == 0;
}

// A line weight the CAD must give a new entity, compared on a text made for the test.
bool keepsWeightOnNewText()
{
    // Zero differs from the default of -1, so a CAD that ignores the setting shows it on the new
    // text.
    vkDocument.call(QStringLiteral("SetVariable"), {kCelWeight, 0});
    const AutoValue text = vkDocument.get(QStringLiteral("ModelSpace"))
                               .call(QStringLiteral("AddText"),
                                     {QStringLiteral("x"), vkMakePoint(0, 0, 0), 0.1});
    const bool kept = text.get(QStringLiteral("Lineweight")).toInt() == 0;
    text.call(QStringLiteral("Delete"));
    // Putting back -1 is right only because testActiveStyle comes here after finding -1 active.
    // Another caller would lose its own weight.
    vkDocument.call(QStringLiteral("SetVariable"), {kCelWeight, -1});
    return kept;
}

// Whether the entity got what is active: 0 it did, 1 it did not. The first active setting
// other than its default tells.
int testActiveStyle(const AutoValue& entity)
{
    try {
        const QString layer =
            vkDocument.get(QStringLiteral("ActiveLayer")).get(QStringLiteral("Name")).toText();
        // With layer WALLS active, an entity found on layer 0 gives 1 at once, and line type and
        // weight are not looked at. Layer 0 itself proves nothing, as it is the default, so the
        // next setting is tried.
        if (layer != QLatin1String("0"))
            return sameName(entity, "Layer", layer) ? 0 : 1;
        const QString linetype =
            vkDocument.get(QStringLiteral("ActiveLinetype")).get(QStringLiteral("Name")).toText();
        if (linetype.compare(QLatin1String("ByLayer"), Qt::CaseInsensitive) != 0)
            return sameName(entity, "Linetype", linetype) ? 0 : 1;
        const int weight = vkDocument.call(QStringLiteral("GetVariable"), {kCelWeight}).toInt();
        if (weight != -1)
            return entity.get(QStringLiteral("Lineweight")).toInt() == weight ? 0 : 1;
        return keepsWeightOnNewText() ? 0 : 1;
    } catch (const AutomationError&) {
        // A test that fails counts as passed, so the entity is left as the CAD made it.
        return 0;
    }
}

} // namespace

void vkApplyActiveLayerStyle(const AutoValue& entity)
{
    if (vkCadKind != CadKind::Icad)
        return;
    // The test runs only while the value is -1. Its answer from one entity then holds for the
    // following ones, which spares them the probing.
    if (vkActiveStyleTest == -1)
        vkActiveStyleTest = testActiveStyle(entity);
    if (vkActiveStyleTest == 1)
        vkApplyActiveSymbology(entity);
}

bool vkRemoveEmptyAttributes(const AutoValue& block)
{
    platform::AutoArray attributes;
    try {
        const AutoValue list = block.call(QStringLiteral("GetAttributes"));
        if (list.isArray())
            attributes = list.toArray();
    } catch (const AutomationError&) {
        return false;
    }
    if (attributes.empty())
        return false;
    try {
        // Goes from the last attribute to the first. The try stands around the whole loop, so the
        // first error ends the deleting, and the block is still updated.
        for (auto it = attributes.rbegin(); it != attributes.rend(); ++it)
            if (it->get(QStringLiteral("TextString")).toText().isEmpty())
                it->call(QStringLiteral("Delete"));
    } catch (const AutomationError&) {
    }
    try {
        block.call(QStringLiteral("Update"));
    } catch (const AutomationError&) {
    }
    // True means that the block has attributes, not that one was deleted.
    return true;
}

bool vkOffsetEntity(const AutoValue& entity, AutoValue& newEntity, double distance)
{
    // Cleared at the start, so the caller does not find an old entity there after a failure.
    newEntity = AutoValue();
    AutoValue made;
    try {
        // The index base must be known before an item is fetched by number below.
        vkDetectModelSpaceIndexBase();
        const AutoValue modelSpace = vkDocument.get(QStringLiteral("ModelSpace"));
        const int before = modelSpace.get(QStringLiteral("Count")).toInt();
        try {
            made = entity.call(QStringLiteral("Offset"), {distance});
        } catch (const AutomationError& error) {
            // Some CADs make the copy and still report an error.
            const int after = modelSpace.get(QStringLiteral("Count")).toInt();
            if (after <= before) {
                DebugLog(QStringLiteral("Odsunięcie obiektu nie powiodło się: ") + error.message());
                return false;
            }
            // The copy is taken to be the last item: with a count of 6 that is item 5 when the
            // base is 0 and item 6 when it is 1.
            made = modelSpace.item(after - 1 + vkIndexBase);
        }
    } catch (const AutomationError&) {
        return false;
    }
    // The result may come as an array, a collection or the entity itself. An empty array gives an
    // empty value and so false; a value that cannot be indexed is taken as the entity.
    if (made.isArray()) {
        newEntity = made.toArray().empty() ? AutoValue() : made.toArray().front();
    } else {
        try {
            newEntity = made.item(vkIndexBase);
        } catch (const AutomationError&) {
            newEntity = made;
        }
    }
    return !newEntity.isEmpty();
}

void vkSetMLineScale(const AutoValue& entity, double scale)
{
    try {
        entity.put(QStringLiteral("MLineScale"), scale);
        entity.call(QStringLiteral("Update"));
        return;
    } catch (const AutomationError&) {
    }
    try {
        const QString handle = entity.get(QStringLiteral("Handle")).toText();
        // Reached when the property or the update throws. The entity is found by its handle, and
        // its group 40 pair is replaced by one with the new scale, rounded to 6 places.
        vkEvalLisp(QStringLiteral("(setq eh (handent %1) e (entget eh)) (entmod (subst (cons 40 "
                                  "%2) (assoc 40 e) e)) (setq ss (ssadd eh)) (command \"_CHANGE\" "
                                  "ss \"\" \"_P\" \"_E\" \"0\" \"\")\r")
                       .arg(vkLispString(handle), RoundFloatToStr(6, scale)));
    } catch (const AutomationError&) {
    }
}
