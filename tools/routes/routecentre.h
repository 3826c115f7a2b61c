#pragma once

#include "common/planepoint.h"

#include <vector>

struct ToolContext;

// The route or ditch command: the user picks the left edge ("Wskaż lewy brzeg:"), which
// becomes the tools' first line, and the right edge ("Wskaż prawy brzeg:"); the centre line
// between them is returned, and the ditch marks of the spacing (see ditchmarks.h) are drawn
// in one batch and, with "Grupuj wypełnienia", one group "Row".
struct RouteCentre
{
    int result = 0;               // 1 when a mark was drawn
    std::vector<PointXYZ> centre; // empty when a pick failed or the edges have no centre line
};
// A spacing of 0 (or no number) does nothing: nothing is picked or drawn.
RouteCentre DrawRouteCentre(ToolContext& context, double spacing);

// False for a spacing of 0 or no number; the commands say nothing of it.
bool AcceptRouteSpacing(double spacing);

// The menu's route centre line: computed as above with no marks, and drawn as one polyline
// with the active settings. 1 when it was drawn.
int DrawRouteCentreLine(ToolContext& context);
