#pragma once

#include "common/planepoint.h"

#include <span>

struct ToolContext;

// Draws the hachure of a slope between its top and foot lines (plane points of the drawing)
// as separate lines with the CAD's active symbology, in one batch and, with "Grupuj
// wypełnienia", one group "Skarpa". 1 when a stroke was drawn; a spacing so fine that the
// slope would need more strokes than computed is refused with a message.
int DrawSlopeHachure(std::span<const PointXYZ> top, std::span<const PointXYZ> foot,
                     double spacing, int kind);

// The slope command: the user picks the top line ("Wskaż szczyt skarpy"), which becomes the
// tools' first line, and the foot line ("Wskaż podnóże skarpy"); 0 when a pick is cancelled.
int DrawSlope(ToolContext& context, int kind, double spacing);
