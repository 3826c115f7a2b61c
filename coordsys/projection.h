#pragma once

#include "coordsys/geodesy.h"
#include "coordsys/systemparams.h"

// Gauss–Krüger and stereographic planes of the national systems, by Krüger's series.
enum class ProjectionStatus {
    Done,
    OutsideDomain, // not a number, or beyond the reach of the formulas
    NoConvergence, // the inverse of the stereographic plane did not settle
};

// Plane coordinates of the system into latitude and longitude on its ellipsoid.
ProjectionStatus ProjectInverse(const ProjectionParams& params, SurveyPoint plane,
                                GeodeticPoint& geodetic);
// Latitude and longitude into the plane; the formulas hold less than 90 degrees of longitude
// from the central meridian.
ProjectionStatus ProjectForward(const ProjectionParams& params, GeodeticPoint geodetic,
                                SurveyPoint& plane);
