#pragma once

#include <QString>

// Symbols at both ends of every segment of a line, turned along the segment: at its start with
// the segment's direction plus the offset, at its end half a turn more. The active angle goes
// back to 0 when a symbol was placed. 1 when a symbol was placed, else 0.

// The segments run between the points the user clicks, from "Wskaż punkt:" on through every
// "Wskaż kolejny punkt:" until a click is cancelled.
int DrawSymbolsAtPickedBreaks(const QString& symbol, double angleOffset, double scale);
// The segments of a line the user picks with the prompt.
int DrawSymbolsAtLineVertices(const QString& prompt, const QString& symbol, double angleOffset,
                              double scale);
