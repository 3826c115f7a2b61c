#pragma once

// Whether a rectangle of the drawing (two corners in interface coordinates, X northing, Y
// easting) is free: on MicroStation V8 of cells, text nodes, texts, shared cells and tags, on
// the AutoCAD family of any entity that crosses it. 1 free, 0 not, -100 for other kinds and
// without automation.
int vkRangeIsFree(double x1, double y1, double x2, double y2);
