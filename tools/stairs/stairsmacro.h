#pragma once

// MicroStation V7: the stairs are drawn by a BASIC program of the CAD's own, started without
// waiting: the person outlines them there and the program draws the outline as a shape and
// the step edges `spacing` apart inside it. 1 when the program was started, 0 when not (a
// spacing that is no distance at six decimals is refused with a message).
int DrawStairsByMacro(double spacing);
