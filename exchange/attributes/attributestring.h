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
// left out, a name given twice by its first row only; then the "->" and "KOD" items of the
// element's original string.
QString AttributeStringFromRows(const QList<EditedAttribute>& rows, const QString& original);

// The first editable row (counted from 0) whose value the attribute string cannot hold, -1 when
// all fit: a parenthesis that pairs with none, or a ";" outside parentheses, would end the value
// early or swallow the items after it, so the row would read back otherwise than it was left.
qsizetype UnstorableRow(const QList<EditedAttribute>& rows);

// The edited values put into the element's own attribute string, whose other items stay as
// they were: an item the original has is rewritten in its place, a new one goes before "KOD"
// (or to the end), a "$del" value removes the item with the separators after it (an element
// read from GML keeps the item, emptied). Linear in the lengths of the strings. For an element read
// from GML (its string holds "$geom") a nil reason is written as an empty value whose sub part
// carries xsi:nil and the reason, as GML has it.
QString MergeEditedValues(const QString& original, const QString& edited, const QList<EditedAttribute>& rows);
