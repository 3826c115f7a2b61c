#pragma once

// The drawing model's text justification code (TextJustification): a horizontal part (left 0,
// right 2, centre 6) added to a vertical part (top 0, bottom 8, middle 24); the baselines have
// codes of their own: 25 left, 27 right, 31 centre.

// MicroStation's text justification number as a TextJustification code; 25 for numbers it does
// not know.
int UstnJustificationToCode(int ustnJustification);
