#pragma once

#include "coordsys/geodesy.h"

// Between latitude, longitude and ellipsoidal height on the ellipsoid (a, e) and geocentric
// Cartesian coordinates.
GeocentricPoint GeodeticToGeocentric(Extended a, Extended e, GeodeticPoint geodetic, Extended h = 0);
GeodeticPoint GeocentricToGeodetic(Extended a, Extended e, GeocentricPoint geocentric,
                                   Extended* h = nullptr);
