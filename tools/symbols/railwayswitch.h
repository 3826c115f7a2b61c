#pragma once

#include "common/planepoint.h"

#include <array>
#include <optional>

// The diverging rail of a railway switch: from the switch's mathematical point P0 along the
// main track to P1, with P2 the end on the other track. The rail is parallel to P0-P1, 0.75 to
// P2's side, and runs between the lines P0-P2 and P1-P2: the polyline P2, its crossing with
// P1-P2, its crossing with P0-P2. Plane points of the drawing. Nothing when P2 lies more than
// 60 degrees off the main track, on its line, or when P0 and P1 coincide: no rail crosses
// both lines then.
std::optional<std::array<PointXY, 3>> RailwaySwitchRail(PointXY p0, PointXY p1, PointXY p2);

// The user clicks the three points ("Wskaż punkt matematyczny", "Wskaż koniec rozjazdu",
// "Wskaż koniec rozjazdu na drugim torze") and the rail is drawn in the active symbology; a
// placement it cannot draw is reported on the CAD's status line. 1 drawn, else 0.
int DrawRailwaySwitchRkn();
