#pragma once

// Makes a MicroStation weight number the active line weight (translated into an AutoCAD line
// weight for the AutoCAD family). Through the symbology cache: in batch mode a repeated weight
// is skipped (0). 1 done, else the result of the key-in or command line; -100 not for this kind.
int vkSetActiveWeight(int weight);
