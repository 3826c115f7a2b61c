#pragma once

#include "common/planepoint.h"

#include <span>
#include <utility>
#include <vector>

// The chords that mark where two track lines meet at 60 degrees or less: for every pair of
// segments whose lines cross at such an angle, the chord of length `size` between the two
// segments, as far from the crossing as that takes, when both its ends lie on the segments.
// Plane points of the drawing.
std::vector<std::pair<PointXY, PointXY>> TrackChords(std::span<const PointXYZ> first,
                                                     std::span<const PointXYZ> second,
                                                     double size);

// The user picks the two tracks ("Wskaż pierwszy tor", "Wskaż drugi tor") and the chords are
// drawn. 1 when a chord was drawn, else 0.
int DrawTrackCrossing(double size);
