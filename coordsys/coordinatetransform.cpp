/*
 * Converts a point between two plane coordinate systems by way of geodetic coordinates. Both
 * systems have to be set first; each setter keeps the parameters in its own side, and while either
 * is unknown Transform() refuses. A point then passes through up to five steps: removal of the
 * 1965 correction, inverse projection, datum shift, forward projection and the correction of the
 * target system. The first step to fail ends the conversion, and its status is what the caller
 * gets.
 */
#include "coordsys/coordinatetransform.h"

#include "common/language.h"
#include "coordsys/correction1965.h"
#include "coordsys/datumshift.h"
#include "coordsys/geocentric.h"
#include "coordsys/projection.h"

namespace {

constexpr int kToCorrected = 1, kToStrict = 2;

TransformStatus fromCorrection(Correction1965Status status)
{
    switch (status) {
    case Correction1965Status::Done: return TransformStatus::Done;
    case Correction1965Status::NoBlock: return TransformStatus::UnknownSystem;
    case Correction1965Status::TablesMissing: return TransformStatus::CorrectionTablesMissing;
    }
    return TransformStatus::UnknownSystem;
}

TransformStatus fromProjection(ProjectionStatus status)
{
    switch (status) {
    case ProjectionStatus::Done: return TransformStatus::Done;
    case ProjectionStatus::OutsideDomain: return TransformStatus::OutsideDomain;
    case ProjectionStatus::NoConvergence: return TransformStatus::InverseFailed;
    }
    return TransformStatus::OutsideDomain;
}

} // namespace

QString TransformStatusMessage(TransformStatus status)
{
    switch (status) {
    case TransformStatus::Done: return {};
    case TransformStatus::UnknownSystem:
        return LangMsg(QStringLiteral("ProjectionsMsg3"),
                       QStringLiteral("Nieznany układ współrzędnych."));
    case TransformStatus::OutsideDomain:
        return LangMsg(QStringLiteral("ProjectionsMsg4"),
                       QStringLiteral("Punkt leży poza obszarem, w którym można przeliczać "
                                      "współrzędne tego układu."));
    case TransformStatus::InverseFailed:
        return LangMsg(QStringLiteral("ProjectionsMsg5"),
                       QStringLiteral("Nie udało się przeliczyć punktu na współrzędne "
                                      "geograficzne."));
    case TransformStatus::CorrectionTablesMissing:
        return LangMsg(QStringLiteral("ProjectionsMsg6"),
                       QStringLiteral("Brak tablic współczynników poprawki układu 1965: "
                                      "współrzędnych nie przeliczono."));
    }
    return {};
}

bool CoordinateTransform::setSide(Side& side, const QString& name, bool use1965Correction)
{
    // The side is overwritten even when the name is unknown, so a failed call does not leave the
    // earlier system in force.
    side.name = name;
    side.known = GetSystemParams(name, side.params);
    side.correction1965 = side.known && use1965Correction && name.contains(QLatin1String("1965"));
    // The sixth character is taken as the zone: "1965/3" would give 3, and a shorter name or a
    // character that is no digit gives 0.
    side.zone = name.size() > 5 && name.at(5).isDigit() ? name.at(5).digitValue() : 0;
    return side.known;
}

bool CoordinateTransform::SetSourceSystem(const QString& name, bool use1965Correction)
{
    return setSide(m_source, name, use1965Correction);
}

bool CoordinateTransform::SetTargetSystem(const QString& name, bool use1965Correction)
{
    return setSide(m_target, name, use1965Correction);
}

TransformStatus CoordinateTransform::Transform(SurveyPoint in, SurveyPoint& out) const
{
    if (!m_source.known || !m_target.known)
        return TransformStatus::UnknownSystem;
    SurveyPoint plane = in;
    // The projections work on strict coordinates, so the correction comes off before the inverse
    // here and goes on after the forward projection below.
    if (m_source.correction1965) {
        const auto status = fromCorrection(Correct1965(in, plane, m_source.zone, kToStrict));
        if (status != TransformStatus::Done)
            return status;
    }

    const ProjectionParams& source = m_source.params;
    const ProjectionParams& target = m_target.params;
    GeodeticPoint geodetic;
    if (const auto status = fromProjection(ProjectInverse(source, plane, geodetic));
        status != TransformStatus::Done)
        return status;
    // With one datum on both sides the geodetic coordinates hold for both, and the detour through
    // geocentric ones is skipped. Otherwise the source ellipsoid leads out to them and the target
    // ellipsoid leads back.
    if (source.Datum != target.Datum) {
        const GeocentricPoint g =
            GeodeticToGeocentric(source.SemiMajorAxis, source.Eccentricity, geodetic);
        geodetic = GeocentricToGeodetic(target.SemiMajorAxis, target.Eccentricity,
                                        ShiftDatum(source.Datum, target.Datum, g));
    }
    if (const auto status = fromProjection(ProjectForward(target, geodetic, plane));
        status != TransformStatus::Done)
        return status;
    if (m_target.correction1965) {
        SurveyPoint corrected;
        const auto status = fromCorrection(Correct1965(plane, corrected, m_target.zone, kToCorrected));
        if (status != TransformStatus::Done)
            return status;
        plane = corrected;
    }
    // Written only here, so a failed conversion leaves the caller's point as it was.
    out = plane;
    return TransformStatus::Done;
}

bool CoordinateTransform::TransformPoint(double& outX, double& outY, double x, double y) const
{
    SurveyPoint out;
    // On failure outX and outY keep their values. The reason is not passed on, so a caller that
    // has to report it needs Transform() itself.
    if (Transform({x, y}, out) != TransformStatus::Done)
        return false;
    outX = double(out.X);
    outY = double(out.Y);
    return true;
}
