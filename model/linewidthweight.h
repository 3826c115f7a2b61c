#pragma once

// The CAD's weight number for a line width in millimetres: 0 up to 0.15 mm, then one step for
// each of the usual pen widths, and above 1 mm a step every half millimetre.
int LineWidthToWeight(double widthMm);
