#pragma once

// Switches the background mask of the selected multiline texts: on (1) or off (0). MicroStation
// V8 and CONNECT set the background of each selected text's style (filled, no border) and stop
// at the first text that refuses; the AutoCAD family sets BackgroundFill of the selected
// multiline texts and passes over the rest. The count is shown in the CAD. 1 done, 0 nothing
// selected or stopped by a refusal, -100 without automation or on other kinds.
int SetMTextMask(int on);
