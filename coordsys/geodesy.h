#pragma once

// Points and numbers of the coordinate systems. Every computation runs in 80-bit extended
// floating point; the points handed in and out of a transformation are doubles.

#include <cmath>

using Extended = long double;

inline constexpr Extended kPi = 3.141592653589793238462643383279502884L;

struct SinCos
{
    Extended sin, cos;
};

// Sine and cosine of an angle in radians. The C library reduces every long-double argument past
// π/4 by its method for arguments of any size, which costs more than the rest of a
// transformation; the angles here stay within a few turns, so they are reduced here by π/2 in
// two parts (the first short enough that its product with the quadrant is exact), and the
// library sees only what lies within π/4.
inline SinCos SinCosOf(Extended angle)
{
    SinCos r;
    if (!(std::fabs(angle) < 1e6L)) {
        sincosl(angle, &r.sin, &r.cos);
        return r;
    }
    constexpr Extended halfPiHigh = 863554413089.0L / 549755813888.0L; // 40 bits
    constexpr Extended halfPiLow = 7.443547480486623123588639735846997e-13L;
    // The nearest quadrant, or its neighbour: a remainder a little past π/4 is the library's.
    const long quadrant = std::lrint(double(angle) * (2 / 3.141592653589793));
    const Extended q = Extended(quadrant);
    sincosl((angle - q * halfPiHigh) - q * halfPiLow, &r.sin, &r.cos);
    switch (quadrant & 3) {
    case 1: return {r.cos, -r.sin};
    case 2: return {-r.sin, -r.cos};
    case 3: return {-r.cos, r.sin};
    default: return r;
    }
}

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
