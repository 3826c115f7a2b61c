#pragma once

// The local scale of the 2000 system's projection (zones 5 to 8) at a point, X northing and Y
// easting in metres, and a plane area reduced by it to the ellipsoid, as the parcel-area
// report gives it.
double ScaleFactorPL2000(int zone, double X, double Y);
double ReduceAreaPL2000(int zone, double X, double Y, double area);
