#pragma once

#include <span>

// Polylines through the first `count` vertices of the arrays (interface coordinates, X the
// northing), at elevation 0, with the CAD's active symbology. 1 drawn (or sent), 0 failed,
// -100 not for this kind, 2 fewer than two vertices (nothing is drawn).

// A polyline; with the cached line style in the multiline notation ("#" + justification digit
// + style name) an AutoCAD-family multiline of that style.
int vkDrawPolyline(std::span<const double> x, std::span<const double> y, int count);

// A polyline whose segment from vertex i to i + 1 is an arc of bulge[i] (the tangent of a
// quarter of its included angle, positive counter-clockwise as the CAD shows it). It stays
// open; z and closed are taken and not used. MicroStation makes a complex chain of lines and
// arcs where automation allows, else places the arcs as arc elements beside the straight runs;
// the AutoCAD-family command line draws the segments straight.
int vkDrawBulgePolyline(std::span<const double> x, std::span<const double> y,
                        std::span<const double> z, std::span<const double> bulge, int count,
                        bool closed);
