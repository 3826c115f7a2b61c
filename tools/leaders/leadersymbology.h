#pragma once

// The picked text's symbology (vkLastPickHandle) becomes the active one, so that the leader
// is drawn like its text: layer or level, colour, weight and line style (class too in
// MicroStation, whose leader takes the solid style). What cannot be read is left as it is.
void TakeLeaderTextSymbology();
