#include "coordsys/geocentric.h"

#include <cmath>

GeocentricPoint GeodeticToGeocentric(Extended a, Extended e, GeodeticPoint geodetic, Extended h)
{
    Extended sinPhi, cosPhi, sinLambda, cosLambda;
    sincosl(DegToRad(geodetic.Phi), &sinPhi, &cosPhi);
    sincosl(DegToRad(geodetic.Lambda), &sinLambda, &cosLambda);
    const Extended N = a / std::sqrt(1 - e * e * sinPhi * sinPhi);
    return {(N + h) * cosPhi * cosLambda, (N + h) * cosPhi * sinLambda,
            (N * (1 - e * e) + h) * sinPhi};
}

GeodeticPoint GeocentricToGeodetic(Extended a, Extended e, GeocentricPoint g, Extended* height)
{
    constexpr int kMaxSteps = 50;
    const Extended e2 = e * e;
    const Extended lambda = std::atan2(g.Y, g.X);
    const Extended p = std::hypot(g.X, g.Y);
    Extended phi = std::atan2(g.Z, p), sinPhi, cosPhi;
    sincosl(phi, &sinPhi, &cosPhi);
    Extended h = p / cosPhi - a / std::sqrt(1 - e2 * sinPhi * sinPhi);
    for (int step = 0; step < kMaxSteps; ++step) {
        const Extended N = a / std::sqrt(1 - e2 * sinPhi * sinPhi);
        const Extended nextPhi = std::atan2(g.Z + e2 * N * sinPhi, p);
        sincosl(nextPhi, &sinPhi, &cosPhi);
        const Extended nextH = p / cosPhi - N;
        const bool settled = std::fabs(nextPhi - phi) < 1e-8L && std::fabs(nextH - h) < 1e-4L;
        phi = nextPhi, h = nextH;
        if (settled)
            break;
    }
    if (height)
        *height = h;
    return {RadToDeg(phi), RadToDeg(lambda)};
}
