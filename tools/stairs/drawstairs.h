#pragma once

#include <QString>

// Stairs: the user outlines them in the CAD (or the caller hands over an outline made for this
// command in vkLastElementHandle) and the step edges are drawn inside, grouped as "Schody" with
// "Grupuj wypełnienia". `reverse` chooses the other pair of sides for the steps. 1 when step
// edges were drawn (MicroStation V7: when its program was started), 0 when not, -100 for a CAD
// without this route.
int DrawStairs(bool reverse, double spacing);
