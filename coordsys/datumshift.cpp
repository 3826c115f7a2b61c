/*
 * Moves geocentric points between three datums by small linear formulas, with datum 1 as the hub.
 * Each direction has its own constants, so a change to one formula needs its counterpart changed
 * too.
 */
#include "coordsys/datumshift.h"

GeocentricPoint ShiftDatum0To1(GeocentricPoint g)
{
    const Extended dx = g.X - 3696570.6591L, dy = g.Y - 1297521.5905L, dz = g.Z - 5011111.1273L;
    return {g.X - 0.0322L - 5.102e-08L * dx - 7.46e-09L * dy + 4.804e-08L * dz,
            g.Y - 0.0347L + 7.46e-09L * dx - 5.102e-08L * dy + 6.152e-08L * dz,
            g.Z - 0.0507L - 4.804e-08L * dx - 6.152e-08L * dy - 5.102e-08L * dz};
}

GeocentricPoint ShiftDatum1To0(GeocentricPoint g)
{
    // The centre is that of ShiftDatum0To1 after its translation, to within 0.1 mm.
    const Extended dx = g.X - 3696570.6268L, dy = g.Y - 1297521.5559L, dz = g.Z - 5011111.0767L;
    return {g.X + 0.0322L + 5.102e-08L * dx + 7.46e-09L * dy - 4.804e-08L * dz,
            g.Y + 0.0347L - 7.46e-09L * dx + 5.102e-08L * dy - 6.152e-08L * dz,
            g.Z + 0.0507L + 4.804e-08L * dx + 6.152e-08L * dy + 5.102e-08L * dz};
}

GeocentricPoint ShiftDatum2To1(GeocentricPoint g)
{
    // The translation comes first and the linear terms act on its result; ShiftDatum1To2 undoes
    // this in reverse order, with the linear terms on the untranslated input.
    const Extended xs = g.X + 33.4297L, ys = g.Y - 146.5746L, zs = g.Z - 76.2865L;
    return {xs - 8.4078048e-07L * xs - 4.08959962e-06L * ys - 2.5614575e-07L * zs,
            ys + 4.08960007e-06L * xs - 8.4078196e-07L * ys + 1.73888389e-06L * zs,
            zs + 2.5613864e-07L * xs - 1.73888494e-06L * ys - 8.4077363e-07L * zs};
}

GeocentricPoint ShiftDatum1To2(GeocentricPoint g)
{
    return {g.X + 8.407644e-07L * g.X + 4.08960694e-06L * g.Y + 2.5613907e-07L * g.Z - 33.4297L,
            g.Y - 4.0896065e-06L * g.X + 8.4076292e-07L * g.Y - 1.73888787e-06L * g.Z + 146.5746L,
            g.Z - 2.5614618e-07L * g.X + 1.73888682e-06L * g.Y + 8.4077125e-07L * g.Z + 76.2865L};
}

GeocentricPoint ShiftDatum(DatumIndex from, DatumIndex to, GeocentricPoint g)
{
    // Without this exit, 0 to 0 would pass through both shifts and pick up their residue.
    if (from == to)
        return g;
    // The first branch enters datum 1 and the second leaves it: 2 to 0 runs ShiftDatum2To1, then
    // ShiftDatum1To0.
    if (from == DatumETRF89)
        g = ShiftDatum0To1(g);
    else if (from == DatumKrasowski)
        g = ShiftDatum2To1(g);
    if (to == DatumETRF89)
        g = ShiftDatum1To0(g);
    else if (to == DatumKrasowski)
        g = ShiftDatum1To2(g);
    return g;
}
