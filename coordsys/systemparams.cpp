/*
 * Turns the name of a coordinate system into the constants its projection needs. A datum suffix is
 * taken off first, the rest is compared with a fixed table, and a name not found there is tried as
 * a UTM zone. The plane constants and the datum are filled in before the ellipsoid, which is
 * chosen from the datum. A name that fails leaves the caller's parameters as they were.
 */
#include "coordsys/systemparams.h"

#include "common/numbers.h"

#include <cmath>

namespace {

// Filled by position: semi-major axis, eccentricity, rectifying radius, then the series
// coefficients. The radius and the coefficients belong to this one ellipsoid, so they change only
// together with a and e.
struct Ellipsoid
{
    Extended a, e, A;
    std::array<Extended, 4> alpha, beta, delta;
};

constexpr Ellipsoid kKrasowski = {
    6378245.0L, 0.0818133340169L, 6367558.49687L,
    {0.0008376117571403L, 7.606346141534e-07L, 1.197122824063e-09L, 2.441972616146e-12L},
    {-0.0008376121004223L, -5.904168570212e-08L, -1.672768339465e-10L, -2.16649252299e-13L},
    {0.003356069601754L, 6.569986331658e-06L, 1.763896519657e-08L, 5.39737981693e-11L},
};

// Serves both ETRF datums and UTM; those differ by the datum shift, not by the ellipsoid.
constexpr Ellipsoid kGrs80 = {
    6378137.0L, 0.0818191910428L, 6367449.14577L,
    {0.0008377318247344L, 7.608527788826e-07L, 1.197638019173e-09L, 2.44337624251e-12L},
    {-0.0008377321681641L, -5.905869626083e-08L, -1.673488904988e-10L, -2.167737805597e-13L},
    {0.003356551485597L, 6.571873148459e-06L, 1.764656426454e-08L, 5.40048218776e-11L},
};

// The parts are simply added: dms(21, 30, 10) = 21 + 0.5 + 0.002778 = 21.502778 degrees. A
// negative angle would need the sign on each part.
constexpr Extended dms(Extended degrees, Extended minutes, Extended seconds = 0)
{
    return degrees + minutes / 60 + seconds / 3600;
}

// The last two fields matter to stereographic rows only; the others leave them at zero.
struct SystemRow
{
    const char* name;
    bool stereographic;
    Extended centralMeridian, scaleFactor, falseNorthing, falseEasting;
    DatumIndex datum;
    Extended sphereRadius = 0, originNorthing = 0;
};

// Names are matched whole, so "1942/15" and "1942/15(6)" are separate rows that differ only in the
// false easting. Zone 5 is the one 1965 zone that is not stereographic and so gives no sphere
// radius.
const SystemRow kSystems[] = {
    {"1992", false, 19, 0.9993L, -5300000, 500000, DatumETRF2000},
    {"2000/5", false, 15, 0.999923L, 0, 5500000, DatumETRF2000},
    {"2000/6", false, 18, 0.999923L, 0, 6500000, DatumETRF2000},
    {"2000/7", false, 21, 0.999923L, 0, 7500000, DatumETRF2000},
    {"2000/8", false, 24, 0.999923L, 0, 8500000, DatumETRF2000},
    {"1965/1", true, dms(21, 5), 0.9998L, 5467000, 4637000, DatumKrasowski,
     6382390.1649837L, 5610467.5770417L},
    {"1965/2", true, dms(21, 30, 10), 0.9998L, 5806000, 4603000, DatumKrasowski,
     6384119.4273046L, 5874939.874115L},
    {"1965/3", true, dms(17, 0, 30), 0.9998L, 5999000, 3501000, DatumKrasowski,
     6384536.7935655L, 5939644.7701117L},
    {"1965/4", true, dms(16, 40, 20), 0.9998L, 5627000, 3703000, DatumKrasowski,
     6383155.1651299L, 5726819.6678288L},
    {"1965/5", false, dms(18, 57, 30), 0.999983L, -4700000, 237000, DatumKrasowski},
    {"GUGiK-80", true, dms(19, 10), 0.9997142857L, 500000, 500000, DatumKrasowski,
     6383515.6754446L, 5781989.9020447L},
    {"1942/15", false, 15, 1, 0, 5500000, DatumKrasowski},
    {"1942/18", false, 18, 1, 0, 6500000, DatumKrasowski},
    {"1942/21", false, 21, 1, 0, 7500000, DatumKrasowski},
    {"1942/24", false, 24, 1, 0, 8500000, DatumKrasowski},
    {"1942/15(6)", false, 15, 1, 0, 3500000, DatumKrasowski},
    {"1942/21(6)", false, 21, 1, 0, 4500000, DatumKrasowski},
};

void setPlane(ProjectionParams& params, const SystemRow& row)
{
    params.Stereographic = row.stereographic;
    params.CentralMeridian = row.centralMeridian;
    params.ScaleFactor = row.scaleFactor;
    params.FalseNorthing = row.falseNorthing;
    params.FalseEasting = row.falseEasting;
    params.Datum = row.datum;
    params.SphereRadius = row.sphereRadius;
    params.StereoOriginNorthing = row.originNorthing;
}

// "WGS 84 / UTM zone 34N": zone 34, northern hemisphere; without an "N" the southern one.
bool setUtm(ProjectionParams& params, QString name)
{
    // Leaves the zone and its hemisphere letter, such as "34N"; both are read from this remainder.
    name.remove(QStringLiteral("WGS 84 / UTM zone "));
    const double zone = StrToFloatTolerant(name);
    // No zone lies outside 1 to 60: such a name would put the meridian off the globe.
    if (!(zone >= 1 && zone <= 60) || zone != std::trunc(zone))
        return false;
    // Reset only once the zone is accepted, so a refused name does not disturb the caller's
    // values.
    params = ProjectionParams();
    // Zones are 6 degrees wide and zone 1 is centred on −177: zone 34 gives 6 · 34 − 183 = 21.
    params.CentralMeridian = 6 * Extended(zone) - 183;
    params.ScaleFactor = 0.9996L;
    params.FalseEasting = 500000;
    // The test is case-sensitive. The southern offset keeps northings below the equator positive.
    params.FalseNorthing = name.contains(u'N') ? 0 : 10000000;
    params.Datum = DatumETRF2000;
    return true;
}

// Reads params.Datum, so it must run after setPlane or setUtm.
void setEllipsoid(ProjectionParams& params)
{
    const Ellipsoid& ellipsoid = params.Datum == DatumKrasowski ? kKrasowski : kGrs80;
    params.SemiMajorAxis = ellipsoid.a;
    params.Eccentricity = ellipsoid.e;
    params.RectifyingRadius = ellipsoid.A;
    params.Alpha = ellipsoid.alpha;
    params.Beta = ellipsoid.beta;
    params.Delta = ellipsoid.delta;
}

} // namespace

bool GetSystemParams(const QString& name, ProjectionParams& params)
{
    QString rest = name;
    DatumIndex datum = DatumETRF2000;
    // Only these names may carry the suffix: "2000/6 ETRF89" becomes "2000/6" on datum 0, while
    // "1965/1 ETRF89" keeps its suffix and matches no row.
    if (rest.startsWith(QLatin1String("2000/")) || rest.startsWith(QLatin1String("1992"))) {
        if (rest.contains(QLatin1String(" ETRF89"))) {
            datum = DatumETRF89;
            rest.remove(QStringLiteral(" ETRF89"));
        }
    }

    bool found = false;
    for (const SystemRow& row : kSystems) {
        if (rest == QLatin1String(row.name)) {
            params = ProjectionParams();
            setPlane(params, row);
            // The suffix decides between the two ETRF datums; a Krasowski row keeps its own.
            if (row.datum != DatumKrasowski)
                params.Datum = datum;
            found = true;
            break;
        }
    }
    if (!found && rest.contains(QLatin1String("UTM")))
        found = setUtm(params, rest);
    if (!found)
        return false;
    setEllipsoid(params);
    return true;
}
