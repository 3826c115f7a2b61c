#pragma once

// The plane geometry routines on point arrays, for callers that use many of them.
#include "common/angles.h"
#include "common/arcs.h"
#include "common/centreline.h"
#include "common/distances.h"
#include "common/intersections.h"
#include "common/planepoint.h"
#include "common/polygons.h"
#include "common/polylines.h"
#include "common/segmentpoints.h"
#include "common/swapvalues.h"
