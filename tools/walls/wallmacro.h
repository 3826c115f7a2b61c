#pragma once

// MicroStation before CONNECT places single groups of two retaining-wall strokes by a BASIC
// program of its own, started without waiting: the person locates both edges (lines, line
// strings, shapes or arcs) and confirms each group in the CAD. 1 when the program was started.
int DrawRetainingWallHatchByMacro(double spacing);
