#pragma once

// Points and numbers of the coordinate systems. Every computation runs in 80-bit extended
// floating point; the points handed in and out of a transformation are doubles.

using Extended = long double;

inline constexpr Extended kPi = 3.141592653589793238462643383279502884L;

constexpr Extended DegToRad(Extended degrees) { return degrees * (kPi / 180); }
constexpr Extended RadToDeg(Extended radians) { return radians * (180 / kPi); }

// Survey coordinates in metres: X the northing, Y the easting.
struct SurveyPoint
{
    Extended X = 0;
    Extended Y = 0;
};

// Latitude and longitude in degrees.
struct GeodeticPoint
{
    Extended Phi = 0;
    Extended Lambda = 0;
};

// Earth-centred Cartesian coordinates in metres.
struct GeocentricPoint
{
    Extended X = 0;
    Extended Y = 0;
    Extended Z = 0;
};
