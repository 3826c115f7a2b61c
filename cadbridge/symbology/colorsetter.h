#pragma once

// Makes a colour active for new elements: an index of the connected CAD's palette, -1 by layer.
// Through the symbology cache: in batch mode a repeated colour is skipped (0). 1 done, 0 failed
// or sent as an AutoCAD-family command line, -100 not for this kind.
int vkSetActiveColor(int color);

// The same for a MicroStation colour, translated for an AutoCAD-family CAD.
void vkSetActiveColorUstn(int color);
