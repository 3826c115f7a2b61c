#pragma once

// An axis-parallel rectangle by two opposite corners (interface coordinates, X the northing):
// the corners (x1, y1), (x2, y1), (x2, y2), (x1, y2). MicroStation places an unfilled block, the
// AutoCAD family a closed polyline. 1 drawn (or sent), 0 failed, -100 not for this kind.
int vkDrawRectangle(double x1, double y1, double x2, double y2);
