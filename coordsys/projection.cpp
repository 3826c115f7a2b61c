#include "coordsys/projection.h"

#include <cmath>

namespace {

struct SinhCosh
{
    Extended sinh, cosh;
};

// One exponential serves both.
SinhCosh sinhCosh(Extended x)
{
    const Extended e = std::exp(x), inverse = 1 / e;
    return {(e - inverse) / 2, (e + inverse) / 2};
}

// z + Σ c_j·sin(2jz) for the complex z = ξ + iη: the real part takes sin(2jξ)·cosh(2jη), the
// imaginary part cos(2jξ)·sinh(2jη). The multiple angles come from the double angle by the
// addition theorems, so one sine, cosine and exponential serve all four terms.
SurveyPoint kruegerSeries(const std::array<Extended, 4>& c, Extended xi, Extended eta)
{
    const auto [s1, c1] = SinCosOf(2 * xi);
    const auto [sh1, ch1] = sinhCosh(2 * eta);
    Extended s = s1, co = c1, sh = sh1, ch = ch1;
    Extended x = xi, y = eta;
    for (std::size_t j = 0; j < c.size(); ++j) {
        x += c[j] * s * ch;
        y += c[j] * co * sh;
        const Extended sNext = s * c1 + co * s1, cNext = co * c1 - s * s1;
        const Extended shNext = sh * ch1 + ch * sh1, chNext = ch * ch1 + sh * sh1;
        s = sNext, co = cNext, sh = shNext, ch = chNext;
    }
    return {x, y};
}

// The exact relation z' = 2R·tan(z / 2R) from the Gauss–Krüger plane (northing taken from the
// projection centre) to the stereographic plane.
bool stereoFromGaussKrueger(Extended R, Extended x, Extended y, SurveyPoint& out)
{
    const auto [sinS, cosS] = SinCosOf(x / R);
    const auto [sinhT, coshT] = sinhCosh(y / R);
    const Extended D = cosS + coshT;
    if (!(D > 0) || !std::isfinite(D))
        return false;
    out = {2 * R * sinS / D, 2 * R * sinhT / D};
    return true;
}

// The inverse of that relation, z = 2R·arctan(z' / 2R) in closed form: with w = z' / 2R = a + ib,
// arctan w = ½·atan2(2a, 1 − a² − b²) + ¼·i·ln(((1 + b)² + a²) / ((1 − b)² + a²)), the
// principal branch, as the forward relation gives it.
ProjectionStatus gaussKruegerFromStereo(Extended R, Extended u, Extended v, SurveyPoint& out)
{
    // The plane beyond 2R from the centre shows the far hemisphere.
    if (!(std::hypot(u, v) < 2 * R))
        return ProjectionStatus::OutsideDomain;
    const Extended a = u / (2 * R), b = v / (2 * R);
    const Extended below = (1 - b) * (1 - b) + a * a;
    const Extended x = R * std::atan2(2 * a, (1 - a) * (1 + a) - b * b);
    const Extended y = R / 2 * std::log1p(4 * b / below);
    if (!std::isfinite(x) || !std::isfinite(y))
        return ProjectionStatus::NoConvergence;
    out = {x, y};
    return ProjectionStatus::Done;
}

} // namespace

ProjectionStatus ProjectInverse(const ProjectionParams& p, SurveyPoint plane, GeodeticPoint& geodetic)
{
    if (!std::isfinite(plane.X) || !std::isfinite(plane.Y))
        return ProjectionStatus::OutsideDomain;
    Extended u = (plane.X - p.FalseNorthing) / p.ScaleFactor;
    Extended v = (plane.Y - p.FalseEasting) / p.ScaleFactor;
    if (p.Stereographic) {
        SurveyPoint gk;
        const ProjectionStatus status = gaussKruegerFromStereo(p.SphereRadius, u, v, gk);
        if (status != ProjectionStatus::Done)
            return status;
        u = p.StereoOriginNorthing + gk.X;
        v = gk.Y;
    }
    const Extended xi = u / p.RectifyingRadius, eta = v / p.RectifyingRadius;
    // Northings past the pole have no latitude.
    if (!(std::fabs(xi) < kPi / 2))
        return ProjectionStatus::OutsideDomain;
    const SurveyPoint conformal = kruegerSeries(p.Beta, xi, eta);
    if (!(std::fabs(conformal.X) < kPi / 2) || !std::isfinite(conformal.Y))
        return ProjectionStatus::OutsideDomain;

    // g := 2·arctan(exp η') − π/2 has tan g = sinh η' and cos g = 1 / cosh η'.
    const auto [sinhEta, coshEta] = sinhCosh(conformal.Y);
    const auto [sinXi, cosXi] = SinCosOf(conformal.X);
    const Extended chi = std::asin(sinXi / coshEta);
    const Extended dLambda = std::atan(sinhEta / cosXi);
    const auto [s1, c1] = SinCosOf(2 * chi);
    Extended phi = chi, s = s1, c = c1;
    for (const Extended delta : p.Delta) {
        phi += delta * s;
        const Extended sNext = s * c1 + c * s1;
        c = c * c1 - s * s1;
        s = sNext;
    }
    const GeodeticPoint result{RadToDeg(phi), p.CentralMeridian + RadToDeg(dLambda)};
    if (!std::isfinite(result.Phi) || !std::isfinite(result.Lambda))
        return ProjectionStatus::OutsideDomain;
    geodetic = result;
    return ProjectionStatus::Done;
}

ProjectionStatus ProjectForward(const ProjectionParams& p, GeodeticPoint geodetic, SurveyPoint& plane)
{
    const Extended dLambdaDeg = geodetic.Lambda - p.CentralMeridian;
    if (!(std::fabs(geodetic.Phi) < 90) || !(std::fabs(dLambdaDeg) < 90))
        return ProjectionStatus::OutsideDomain;
    const auto [sinPhi, cosPhi] = SinCosOf(DegToRad(geodetic.Phi));
    const auto [sinDLambda, cosDLambda] = SinCosOf(DegToRad(dLambdaDeg));
    const Extended e = p.Eccentricity, esin = e * sinPhi;
    // χ := 2·arctan(T) − π/2 with T = tan(φ/2 + π/4)·((1 − e·sin φ)/(1 + e·sin φ))^(e/2), where
    // tan(φ/2 + π/4) = (1 + sin φ)/cos φ; its sine and cosine follow from T alone.
    // ((1 − x)/(1 + x))^(e/2) = exp(−e·artanh x), a cheaper pair than the power.
    const Extended T = (1 + sinPhi) / cosPhi * std::exp(-e * std::atanh(esin));
    const Extended sinChi = (T * T - 1) / (T * T + 1), cosChi = 2 * T / (T * T + 1);
    const Extended xiPrime = std::atan(sinChi / (cosChi * cosDLambda));
    const Extended q = cosChi * sinDLambda;
    const Extended etaPrime = std::log((1 + q) / (1 - q)) / 2;
    const SurveyPoint series = kruegerSeries(p.Alpha, xiPrime, etaPrime);
    Extended x = p.RectifyingRadius * series.X, y = p.RectifyingRadius * series.Y;
    if (p.Stereographic) {
        SurveyPoint stereo;
        // Only the hemisphere around the centre, as the inverse takes it.
        if (!stereoFromGaussKrueger(p.SphereRadius, x - p.StereoOriginNorthing, y, stereo)
            || !(std::hypot(stereo.X, stereo.Y) < 2 * p.SphereRadius))
            return ProjectionStatus::OutsideDomain;
        x = stereo.X, y = stereo.Y;
    }
    const SurveyPoint result{x * p.ScaleFactor + p.FalseNorthing, y * p.ScaleFactor + p.FalseEasting};
    if (!std::isfinite(result.X) || !std::isfinite(result.Y))
        return ProjectionStatus::OutsideDomain;
    plane = result;
    return ProjectionStatus::Done;
}
