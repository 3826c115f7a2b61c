#include "coordsys/geocentric.h"

#include <cmath>

namespace {

Extended primeVerticalRadius(Extended a, Extended e, Extended phi)
{
    const Extended s = std::sin(phi);
    return a / std::sqrt(1 - e * e * s * s);
}

} // namespace

GeocentricPoint GeodeticToGeocentric(Extended a, Extended e, GeodeticPoint geodetic, Extended h)
{
    const Extended phi = DegToRad(geodetic.Phi), lambda = DegToRad(geodetic.Lambda);
    const Extended N = primeVerticalRadius(a, e, phi);
    return {(N + h) * std::cos(phi) * std::cos(lambda), (N + h) * std::cos(phi) * std::sin(lambda),
            (N * (1 - e * e) + h) * std::sin(phi)};
}

GeodeticPoint GeocentricToGeodetic(Extended a, Extended e, GeocentricPoint g, Extended* height)
{
    constexpr int kMaxSteps = 50;
    const Extended e2 = e * e;
    const Extended lambda = std::atan2(g.Y, g.X);
    const Extended p = std::hypot(g.X, g.Y);
    Extended phi = std::atan2(g.Z, p);
    Extended h = p / std::cos(phi) - primeVerticalRadius(a, e, phi);
    for (int step = 0; step < kMaxSteps; ++step) {
        const Extended N = primeVerticalRadius(a, e, phi);
        const Extended nextPhi = std::atan2(g.Z + e2 * N * std::sin(phi), p);
        const Extended nextH = p / std::cos(nextPhi) - N;
        const bool settled = std::fabs(nextPhi - phi) < 1e-8L && std::fabs(nextH - h) < 1e-4L;
        phi = nextPhi, h = nextH;
        if (settled)
            break;
    }
    if (height)
        *height = h;
    return {RadToDeg(phi), RadToDeg(lambda)};
}
