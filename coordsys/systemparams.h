#pragma once

#include "coordsys/geodesy.h"

#include <QString>

#include <array>

// Datum of a national system.
enum DatumIndex : int {
    DatumETRF89 = 0,    // names with the suffix " ETRF89"
    DatumETRF2000 = 1,  // "1992", "2000/…" and UTM
    DatumKrasowski = 2, // "1965…", "1942…" and "GUGiK-80"
};

// Everything the projection of one system needs: its ellipsoid with the coefficients of Krüger's
// series to the fourth order in the third flattening, and the constants of its plane.
struct ProjectionParams
{
    std::array<Extended, 4> Alpha{}; // forward series
    std::array<Extended, 4> Beta{};  // inverse series, with their sign (added)
    std::array<Extended, 4> Delta{}; // conformal to geodetic latitude
    Extended Eccentricity = 0;
    Extended RectifyingRadius = 0; // turns the series' ξ, η into metres
    Extended SemiMajorAxis = 0;
    Extended FalseEasting = 0;
    Extended FalseNorthing = 0;
    Extended ScaleFactor = 1;
    Extended CentralMeridian = 0; // degrees
    // Stereographic systems only: the sphere's radius and the Gauss–Krüger northing of the
    // projection centre.
    Extended SphereRadius = 0;
    Extended StereoOriginNorthing = 0;
    bool Stereographic = false;
    DatumIndex Datum = DatumETRF2000;
};

// The parameters of a system by its name ("2000/6", "1992 ETRF89", "1965/3", "GUGiK-80",
// "1942/21(6)", "WGS 84 / UTM zone 34N"); false for a name of no system.
bool GetSystemParams(const QString& name, ProjectionParams& params);
