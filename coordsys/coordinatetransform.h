#pragma once

#include "coordsys/geodesy.h"
#include "coordsys/systemparams.h"

#include <QString>

enum class TransformStatus {
    Done,
    UnknownSystem,           // a side was never set or its name is no system
    OutsideDomain,           // the point lies beyond the reach of a system's formulas
    InverseFailed,           // the stereographic inverse did not settle
    CorrectionTablesMissing, // the 1965 correction was asked for and its tables are not there
};

// The user's text of a status, in Polish.
QString TransformStatusMessage(TransformStatus status);

// Transforms plane coordinates from a source system into a target system: inverse projection
// onto the source ellipsoid, a datum shift where the datums differ, forward projection, and the
// 1965 correction on the plane of a 1965 zone where a side asks for it. Both sides stay as last
// set; X is the northing and Y the easting.
class CoordinateTransform
{
public:
    // False for a name of no system; that side then transforms nothing. The 1965 correction of
    // the side is on when the name holds "1965" and `use1965Correction` is set.
    bool SetSourceSystem(const QString& name, bool use1965Correction);
    bool SetTargetSystem(const QString& name, bool use1965Correction);

    const QString& SourceSystem() const { return m_source.name; }
    const QString& TargetSystem() const { return m_target.name; }
    bool SourceCorrection1965() const { return m_source.correction1965; }
    bool TargetCorrection1965() const { return m_target.correction1965; }

    // `out` is written only when the transformation was done.
    TransformStatus Transform(SurveyPoint in, SurveyPoint& out) const;
    // True when done; outX and outY stay as they were otherwise.
    bool TransformPoint(double& outX, double& outY, double x, double y) const;

private:
    struct Side
    {
        QString name;
        ProjectionParams params;
        bool known = false;
        bool correction1965 = false;
        int zone = 0; // of a 1965 name, from its sixth character
    };

    static bool setSide(Side& side, const QString& name, bool use1965Correction);

    Side m_source;
    Side m_target;
};
