/*
 * Turns a text into a block's attribute by copying its properties across, deleting the text and
 * pointing the caller's reference at the attribute. The link to the block is written first,
 * whatever follows. The attributes are then tried as an array and, only if that raises an
 * automation error, as a collection. Both ways take the first attribute whose tag matches exactly,
 * read everything from the text before deleting it, and reassign the reference last.
 */
#include "model/textblockattribute.h"

#include "cadbridge/attach/indexbase.h"
#include "cadbridge/commands/escaping.h"
#include "cadbridge/commands/lisp.h"
#include "cadbridge/elements/elementhandles.h"
#include "cadbridge/entities/entitycolors.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/connectedkind.h"
#include "cadbridge/state/operationframe.h"
#include "cadbridge/xdata/xdata.h"
#include "cadbridge/xdata/xdatatext.h"
#include "platform/automationerror.h"

using platform::AutomationError;
using platform::AutoValue;

namespace {

// Sets a property the CAD may refuse; the attribute keeps its own value then.
void putWhereAccepted(const AutoValue& target, const QString& property, const AutoValue& value)
{
    // Only the put is guarded. The value is an argument, read before the call, so a failing read
    // reaches the caller and needs a try block there.
    try {
        target.put(property, value);
    } catch (const AutomationError&) {
    }
}

// Each property has its own try block, so one that the text cannot give or the attribute refuses
// does not stop the rest. Alignment goes first, and the callers copy the points only after this.
void copyOptional(const AutoValue& attribute, const AutoValue& text)
{
    for (const char* property : {"Alignment", "StyleName", "ScaleFactor", "ObliqueAngle"}) {
        const QString name = QLatin1String(property);
        try {
            putWhereAccepted(attribute, name, text.get(name));
        } catch (const AutomationError&) {
        }
    }
}

void refreshBlock(const AutoValue& block)
{
    // These two versions are refreshed through Lisp, where the block has to be found again by its
    // handle; the others take the automation call.
    if (vkCadSubVersion == CadSubVersion::GstarCad2010 ||
        vkCadSubVersion == CadSubVersion::GstarCad2012) {
        const QString handle = block.get(QStringLiteral("Handle")).toText();
        vkEvalLisp(QStringLiteral("(entupd (handent %1))\r").arg(vkLispString(handle)));
        return;
    }
    block.call(QStringLiteral("Update"));
}

// Attributes given as an array by GetAttributes.
bool attachToArray(const QString& tag, const AutoValue& block, AutoValue& text)
{
    // A false from here is final: the caller goes on to the collection only after an automation
    // error, for example when the block has no such property.
    if (!block.get(QStringLiteral("HasAttributes")).toBool())
        return false;
    const AutoValue attributes = block.call(QStringLiteral("GetAttributes"));
    for (const AutoValue& attribute : attributes.toArray()) {
        if (attribute.get(QStringLiteral("TagString")).toText() != tag)
            continue;
        // These five are required. A refusal leaves this function as an error and sends the caller
        // to the collection way, with the values already put left in place.
        for (const char* property : {"Layer", "Color", "Height", "Rotation", "TextString"})
            attribute.put(QLatin1String(property), text.get(QLatin1String(property)));
        copyOptional(attribute, text);
        attribute.put(QStringLiteral("InsertionPoint"), text.get(QStringLiteral("InsertionPoint")));
        // AutoCAD refuses an alignment point on left-aligned text, so a failure to read or to set
        // it is passed over.
        try {
            putWhereAccepted(attribute, QStringLiteral("TextAlignmentPoint"),
                             text.get(QStringLiteral("TextAlignmentPoint")));
        } catch (const AutomationError&) {
        }
        text.call(QStringLiteral("Delete"));
        attribute.call(QStringLiteral("Update"));
        refreshBlock(block);
        // The old reference names a deleted entity by now, so the caller is given the attribute
        // instead.
        text = attribute;
        return true;
    }
    return false;
}

// Attributes given as a collection with Item and Count.
bool attachToCollection(const QString& tag, const AutoValue& block, AutoValue& text)
{
    const AutoValue attributes = block.call(QStringLiteral("GetAttributes"));
    int base = 0;
    // Finds out whether the collection counts from 0 or from 1. With three attributes and a
    // failing item(0), the loop runs over 1 to 3. An empty collection may fail here as well, but
    // its count of 0 keeps the loop from running.
    try {
        attributes.item(0);
    } catch (const AutomationError&) {
        base = 1;
    }
    const int count = attributes.get(QStringLiteral("Count")).toInt();
    for (int i = base; i < base + count; ++i) {
        const AutoValue attribute = attributes.item(i);
        if (attribute.get(QStringLiteral("TagString")).toText() != tag)
            continue;
        attribute.put(QStringLiteral("Layer"), text.get(QStringLiteral("Layer")));
        try {
            vkSetEntityColor(attribute, vkGetEntityColor(text));
        } catch (const AutomationError&) {
        }
        putWhereAccepted(attribute, QStringLiteral("Height"), text.get(QStringLiteral("Height")));
        attribute.put(QStringLiteral("Rotation"), text.get(QStringLiteral("Rotation")));
        attribute.put(QStringLiteral("TextString"), text.get(QStringLiteral("TextString")));
        if (vkCadName == QLatin1String("progeCAD"))
            attribute.call(QStringLiteral("Update"));
        copyOptional(attribute, text);
        try {
            attribute.put(QStringLiteral("InsertionPoint"),
                          text.get(QStringLiteral("InsertionPoint")));
            putWhereAccepted(attribute, QStringLiteral("TextAlignmentPoint"),
                             text.get(QStringLiteral("TextAlignmentPoint")));
        } catch (const AutomationError&) {
            // Where the position cannot be set directly, the attribute is moved by the distance
            // between its own point and the text's: from (0,0) to (5,2) it shifts by 5 and 2. Both
            // alignments at 0 mean plain left text, placed by its insertion point; other text is
            // placed by its alignment point.
            const bool aligned =
                attribute.get(QStringLiteral("VerticalAlignment")).toInt() != 0 ||
                attribute.get(QStringLiteral("HorizontalAlignment")).toInt() != 0;
            const QString point = aligned ? QStringLiteral("TextAlignmentPoint")
                                          : QStringLiteral("InsertionPoint");
            attribute.call(QStringLiteral("Move"), {attribute.get(point), text.get(point)});
        }
        text.call(QStringLiteral("Delete"));
        attribute.call(QStringLiteral("Update"));
        block.call(QStringLiteral("Update"));
        text = attribute;
        return true;
    }
    return false;
}

} // namespace

bool AttachTextToBlockAttribute(const QString& tag, const AutoValue& block, AutoValue& text)
{
    vkEnsureInitialized();
    // A failed link does not stop the attribute from being filled.
    try {
        vkSetXData(text, vkXDataAppName,
                   QStringLiteral("LINK=") + vkHandleFromElement(block));
    } catch (const AutomationError&) {
    }
    if (vkIsMicroStation())
        return true;
    if (vkCadKind != CadKind::Acad && vkCadKind != CadKind::Icad)
        return false;
    try {
        return attachToArray(tag, block, text);
    } catch (const AutomationError&) {
    }
    try {
        return attachToCollection(tag, block, text);
    } catch (const AutomationError&) {
        return false;
    }
}
