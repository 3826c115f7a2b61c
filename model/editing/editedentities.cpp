/*
 * Reads collections of automation objects and turns or scales single entities in place.
 * TransformAboutOrigin ties the parts together: it finds the point with EntityOrigin, settles
 * aligned texts with KeepAlignedTextInPlace, then tries the CAD's own method and falls back on a
 * matrix. A property that cannot be read raises AutomationError, which the origin and alignment
 * tests take as the entity not having it.
 */
#include "model/editing/editedentities.h"

#include "cadbridge/state/bridgealiases.h"
#include "cadbridge/state/bridgestate.h"
#include "model/editing/entitymatrix.h"
#include "platform/automationerror.h"

using platform::AutoValue;
using platform::AutomationError;

std::vector<AutoValue> AutomationMembers(const AutoValue& list)
{
    std::vector<AutoValue> members;
    if (list.isArray()) {
        for (const AutoValue& v : list.toArray())
            members.push_back(v);
    } else if (list.isObject()) {
        // Item counts from vkIndexBase: with base 1 and Count 3 it is asked for 1, 2 and 3.
        const int count = list.get(QStringLiteral("Count")).toInt();
        for (int i = 0; i < count; ++i)
            members.push_back(list.call(QStringLiteral("Item"), {i + vkIndexBase}));
    }
    // A value that is neither an array nor an object gives an empty list, not an error.
    return members;
}

bool PassesKindFilter(int kind, int entityKindCode)
{
    switch (kind) {
    case 0:
        return true;
    case 1:
        return entityKindCode == kAcadTextCode;
    case 2:
        return entityKindCode == kAcadBlockReferenceCode;
    case 3:
        return entityKindCode == kAcadTextCode || entityKindCode == kAcadBlockReferenceCode;
    default:
        return true;
    }
}

std::optional<AutoValue> EntityOrigin(const AutoValue& entity)
{
    for (const char* name : {"InsertionPoint", "Center", "Coordinate", "Centroid"}) {
        try {
            return entity.get(QString::fromLatin1(name));
        } catch (const AutomationError&) {
        }
    }
    return std::nullopt;
}

void KeepAlignedTextInPlace(const AutoValue& entity)
{
    if (vkCadName == QLatin1String("progeCAD"))
        return;
    bool aligned = false;
    try {
        aligned = entity.get(QStringLiteral("VerticalAlignment")).toInt() != 0 ||
                  entity.get(QStringLiteral("HorizontalAlignment")).toInt() != 0;
    } catch (const AutomationError&) {
        return; // no alignment: nothing moves at the update
    }
    if (!aligned)
        return;
    const AutoValue before = entity.get(QStringLiteral("TextAlignmentPoint"));
    entity.call(QStringLiteral("Update"));
    const AutoValue after = entity.get(QStringLiteral("TextAlignmentPoint"));
    // Move shifts by the second point minus the first: before (10, 5) and after (12, 5) give a
    // shift of -2 in x, back to the old place.
    entity.call(QStringLiteral("Move"), {after, before});
}

void TransformAboutOrigin(const AutoValue& entity, bool keepAlignedText, const QString& method, double amount,
                          EntityMatrix& matrix)
{
    const std::optional<AutoValue> origin = EntityOrigin(entity);
    if (!origin)
        return;
    if (keepAlignedText)
        KeepAlignedTextInPlace(entity);
    try {
        entity.call(method, {*origin, amount});
        entity.call(QStringLiteral("Update"));
        return;
    } catch (const AutomationError&) {
    }
    // `amount` plays no part from here on, so the matrix must already hold the same scale or turn.
    // It is fitted to the origin in the plane only, by x and y.
    const auto [x, y] = PlanePoint(*origin);
    matrix.keepInPlace(x, y);
    entity.call(QStringLiteral("TransformBy"), {matrix.value()});
    entity.call(QStringLiteral("Update"));
}

std::vector<AutoValue> UstnSelectedElements()
{
    const AutoValue model = vkUstnApplication.get(QStringLiteral("ActiveModelReference"));
    return AutomationMembers(model.call(QStringLiteral("GetSelectedElements"))
                                 .call(QStringLiteral("BuildArrayFromContents")));
}
