#include "coordsys/geocentric.h"

#include <cmath>

GeocentricPoint GeodeticToGeocentric(Extended a, Extended e, GeodeticPoint geodetic, Extended h)
{
    const auto [sinPhi, cosPhi] = SinCosOf(DegToRad(geodetic.Phi));
    const auto [sinLambda, cosLambda] = SinCosOf(DegToRad(geodetic.Lambda));
    const Extended N = a / std::sqrt(1 - e * e * sinPhi * sinPhi);
    return {(N + h) * cosPhi * cosLambda, (N + h) * cosPhi * sinLambda,
            (N * (1 - e * e) + h) * sinPhi};
}

// The iteration φ := atan2(Z + e²·N(φ)·sin φ, p) runs on t = tan φ, whose sine and cosine
// need a square root only; the latitude's change is measured by the tangent of the change,
// (t' − t) / (1 + t·t'), which is never below the change itself.
GeodeticPoint GeocentricToGeodetic(Extended a, Extended e, GeocentricPoint g, Extended* height)
{
    constexpr int kMaxSteps = 50;
    const Extended e2 = e * e;
    const Extended lambda = std::atan2(g.Y, g.X);
    const Extended p = std::hypot(g.X, g.Y);
    if (!(p > 0)) {
        // On the axis: a pole, at the height above it.
        const Extended phi = g.Z < 0 ? -kPi / 2 : kPi / 2;
        if (height)
            *height = std::fabs(g.Z) - a * std::sqrt(1 - e2);
        return {RadToDeg(phi), RadToDeg(lambda)};
    }
    Extended t = g.Z / p;
    auto cosOf = [](Extended tangent) { return 1 / std::sqrt(1 + tangent * tangent); };
    Extended cosPhi = cosOf(t), sinPhi = t * cosPhi;
    Extended h = p / cosPhi - a / std::sqrt(1 - e2 * sinPhi * sinPhi);
    for (int step = 0; step < kMaxSteps; ++step) {
        const Extended N = a / std::sqrt(1 - e2 * sinPhi * sinPhi);
        const Extended nextT = (g.Z + e2 * N * sinPhi) / p;
        const Extended nextCos = cosOf(nextT);
        const Extended nextH = p / nextCos - N;
        const bool settled = std::fabs((nextT - t) / (1 + t * nextT)) < 1e-8L &&
                             std::fabs(nextH - h) < 1e-4L;
        t = nextT, cosPhi = nextCos, sinPhi = t * cosPhi, h = nextH;
        if (settled)
            break;
    }
    if (height)
        *height = h;
    return {RadToDeg(std::atan(t)), RadToDeg(lambda)};
}
