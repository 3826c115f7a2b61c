#pragma once

#include "common/planepoint.h"

#include <QString>

class TPointList;

// Coordinates as GML carries them: 4 decimals with ".", the two of a point separated by a
// blank, northing first in the geodetic order (the model's y before its x); heights are not
// written.
QString FormatCoords(double x, double y, bool geodeticOrder);
// The first `count` points, and the first again when `close` is set, separated by blanks.
QString FormatPointList(const TPointList& points, int count, bool close, bool geodeticOrder);
