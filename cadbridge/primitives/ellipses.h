#pragma once

// Circles, ellipses and elliptic arcs around a centre in interface coordinates (X the
// northing). Angles are in degrees as the map counts them, clockwise from the X axis: the
// rotation turns the first axis, the arc runs from startAngle through sweepAngle (negative:
// the other way round); a sweep of 0 or a multiple of 360 is the whole ellipse. 1 drawn (or
// sent), 0 failed, -100 not for this kind.

// A circle: the AutoCAD family's CIRCLE (also on its command line), elsewhere an ellipse of
// two equal radii.
int vkDrawCircle(double x, double y, double z, double radius);

// An ellipse of radius a along its first axis and b along the second. The MicroStation macro
// route (no automation) draws the whole ellipse only.
int vkDrawEllipse(double x, double y, double z, double a, double b, double rotation,
                  double startAngle, double sweepAngle);
