#pragma once

// Extents in survey coordinates (X the CAD's y, Y its x).

// The range of the points of the element the user selected. MicroStation below CONNECT: the
// first selected element or, with none selected, the first and third point of the design
// file's last shape; DesignCAD: its selection. True when a range of at least two points was
// read.
bool vkGetSelectedElementPoints(double& XMin, double& YMin, double& XMax, double& YMax);

// The extents of the whole drawing. True when they were read.
bool vkGetDrawingRange(double& XMin, double& YMin, double& XMax, double& YMax);

// A point inside the drawing: on the AutoCAD family the lower corner of the middle entity of
// model space, elsewhere the centre of the drawing's range. X and Y are 1e20 until found;
// true when a point was found.
bool vkGetDrawingCenter(double& X, double& Y);
