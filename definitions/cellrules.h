#pragma once

#include <QString>

struct DefinitionState;

// How a cell of the definition table is read.

// True when `item` is an entry of a list separated by `separator`: the list is the item, starts
// with item + separator, holds separator + item + separator or ends with separator + item.
// Case-sensitive, so "12;123" lists "12" and "123" but not "1" or "23".
bool ListHasItem(const QString& item, const QString& list, const QString& separator);

// The variant of a per-scale cell for scale index 1..4: up to 10 values separated by ";", "|",
// control characters or blanks (double quotes group). A cell of one value is read whole (with
// ";" written as "|"); with fewer values than the index the last one counts.
QString PickScaleVariant(const QString& text, int scaleIndex);

// The text without a leading "!" (the mark that forces colour, weight or style).
QString StripForceMark(const QString& text);

// Scale index of a map scale denominator: 1 up to 500, 2 up to 1000, 3 up to 2000, 4 above.
int ScaleIndexForMapScale(double mapScale);
// The map scale field changed: MapScale takes the value (0 is read as 1000) and ScaleIndex
// follows.
void ValEditDefScaleChange(DefinitionState& state, double valEditDefScale);
