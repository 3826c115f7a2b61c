#pragma once

#include <QString>

// The drawing model's text justification code (TextJustification): a horizontal part (left 0,
// right 2, centre 6) added to a vertical part (top 0, bottom 8, middle 24); the baselines have
// codes of their own: 25 left, 27 right, 31 centre. 255 stands for a name not recognised.
//
// Each code has a Polish two-letter name (L left, P right, S centre; G top, D bottom, S middle),
// an English one (L, R, C; T, B, C) and the MicroStation justification numbers that mean it.

inline constexpr int UnknownJustification = 255;

// The code whose Polish or English name is exactly `text` (case-sensitive, not trimmed); 255
// for any other text.
int JustificationFromText(const QString& text);

// The Polish name of a code; a code without a name gets "LD", the name of 8.
QString JustificationToText(int code);

// MicroStation's text justification number as a TextJustification code; 25 for numbers it does
// not know.
int UstnJustificationToCode(int ustnJustification);

// The MicroStation justification number a TextJustification code is set as; -1 for a code
// without one (the justification is then left as it is).
int CodeToUstnJustification(int code);
