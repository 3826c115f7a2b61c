#pragma once

#include <vector>

// The grid of crosses of a frame: nodes every 100 mm of the paper from the lower-left corner
// of the map area, five steps along X and eight along Y. Each inner node gets a cross with
// arms of 5 mm, each edge node ticks of 5 mm.

struct FrameStroke
{
    double X1, Y1, X2, Y2; // survey coordinates, metres
};

std::vector<FrameStroke> FrameCrossStrokes(double X0, double Y0, int scale);
