#pragma once

// Lines and points at interface coordinates (X the northing), with the CAD's active symbology.
// 1 drawn (or sent), 0 failed, -100 not for this kind. TurboCAD, DesignCAD and Corel DRAW draw
// and answer 0.

// A line; while an entity group is open the line joins it.
int vkDrawLine(double x1, double y1, double z1, double x2, double y2, double z2);

// A point: MicroStation's is a line of length zero. Corel DRAW has none (-100).
int vkDrawPoint(double x, double y, double z);
