#pragma once

#include <QString>

// The most symbols one segment of a row takes.
inline constexpr int SymbolRowLimit = 1000;

// Proposes the count of a row segment of `length`: the spacing of the previous segment
// (`previousCount` symbols over `previousLength`) kept, at least 2; 2 without a previous one.
int ProposedRowCount(double length, double previousLength, int previousCount);

// A row of evenly spaced symbols between the points the user clicks ("Wskaż punkt:", then
// "Wskaż kolejny punkt:" until a click is cancelled); for each segment the user confirms the
// count ("Szpaler", "Liczba symboli:"). A segment's first symbol is the previous one's last.
// With `rotate` the symbols are turned across the segment. Cancelling the question ends the row.
// 1 when at least one segment was placed, else 0.
int DrawSymbolRow(const QString& symbol, bool rotate, double scale);
