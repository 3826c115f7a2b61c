#pragma once

#include "coordsys/geodesy.h"
#include "coordsys/systemparams.h"

// Datum shifts on geocentric coordinates between the ETRF89 datum (0), the datum of "1992" and
// "2000" (1) and the Krasowski datum of "1965", "1942" and "GUGiK-80" (2).
GeocentricPoint ShiftDatum0To1(GeocentricPoint g);
GeocentricPoint ShiftDatum1To0(GeocentricPoint g);
GeocentricPoint ShiftDatum1To2(GeocentricPoint g);
GeocentricPoint ShiftDatum2To1(GeocentricPoint g);

// From one datum into another, through datum 1 where neither end is datum 1.
GeocentricPoint ShiftDatum(DatumIndex from, DatumIndex to, GeocentricPoint g);
