#pragma once

#include "cadbridge/state/bridgestate.h"

#include <QString>

// The bridge's record of the active symbology as last requested (the arguments as the callers
// gave them, not what the CAD accepted). Setters skip a repeated value while batch mode is on;
// the drawing primitives take layer, line style, colour and text settings from it.
struct SymbologyCache
{
    QString Level;
    int Color = -3;
    int Weight = -3;
    QString LineStyle;
    double TextHeight = 0.0;
    double TextWidth = 0.0;
    qint16 Justification = 25; // a TextJustification code
    bool Underline = false;
};

extern SymbologyCache vkSymbologyCache;
// The next text primitive gets a background mask; the caller sets and clears it.
extern bool vkTextMask;

// Every cache field back to its initial value, and no mask for the next text.
void vkResetSymbologyCache();

// The cache test of a setter: while batch mode is on a value equal to the cached one (strings
// compared exactly) is skipped, and true tells the setter to return at once; otherwise the value
// is stored, also outside batch mode, and the setter goes on to the CAD.
template <typename T>
bool vkSkipCachedValue(T& field, const T& value)
{
    if (vkBatchMode && field == value)
        return true;
    field = value;
    return false;
}
