#pragma once

// The colour and line weight of the active AutoCAD-family layer (no cache). 1 done, 0 failed or
// sent as a command line, -100 for other kinds. The line style of the layer: linestyles.h.

// A MicroStation weight number, given to the layer as its line weight in millimetres.
int vkSetLayerWeight(int weight);
// An AutoCAD colour index.
int vkSetLayerColor(int color);
