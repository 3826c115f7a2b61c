#pragma once

#include "exchange/attributes/attributelist.h"
#include "model/attributelinks.h"

#include <QList>
#include <QString>

// One row of the attribute window as the user left it.
struct EditedAttribute
{
    AttributeRow row;       // `shown` is the cell as it stands
    QString specDefault;    // what the template alone gives the row
};

// The attribute string of the window's editable rows: each as name=value, the stored value
// behind "( ... )" and behind a linked text, a dictionary attribute's value as its code
// ("missing" or "other: bd" for an empty one where the dictionary allows them), "$del" rows
// left out; then the "->" and "KOD" items of the element's original string.
QString AttributeStringFromRows(const QList<EditedAttribute>& rows, const QString& original);

// The edited values put into the element's own attribute string, whose other items stay as
// they were: an item the original has is rewritten in its place, a new one goes before "KOD"
// (or to the end), a "$del" value removes the item. For an element read from GML (its string
// holds "$geom") a nil reason is written as an empty value whose sub part carries xsi:nil and
// the reason, as GML has it.
QString MergeEditedValues(const QString& original, const QString& edited, const QList<EditedAttribute>& rows);
