#pragma once

#include <QString>

class DrawingEngine;
class SpecialDefinitions;
struct ToolContext;

// The outline the activation placed (placed now when there is none) filled with a symbol: mode
// "C" one symbol at its label point; "H", "H2" and "H4" a grid of the spacings (north, east)
// through the label point, every symbol wholly inside, and with "Inteligentne wypełnienia"
// clear of texts and cells. The symbol is measured by one sample insert, which is deleted
// again. The outline stays the placed element. 0 without automation or when nothing was
// placed, else 1, also when the outline is refused (fewer than 3 vertices for a grid) or the
// grid has too many places (the user is told).
int FillOutlineWithSymbols(const ToolContext& context, DrawingEngine& engine,
                           SpecialDefinitions& definitions, const QString& symbolId,
                           const QString& mode, double spacingNorth, double spacingEast);
