#pragma once

#include "common/geopnt.h"

// Codes for the points of a table from the points of the drawing (PointsFromDrawing): a drawn
// point with a code less than 8 mm from a table point gives that point its code. With
// `keepTableCodes` a point keeps a code it has; without `allCodes` it takes the code of the
// first drawn point near it (when it has none of its own kept). With `allCodes` every
// different code near it counts, its own kept code first, and the point is listed once per
// code, in the order the drawn points were met (at most 100 codes).
void AssignCodesFromDrawing(const TGeoPntList& drawnPoints, TGeoPntList& tablePoints,
                            bool keepTableCodes, bool allCodes);
