#pragma once

#include "common/planepoint.h"

#include <span>
#include <utility>
#include <vector>

// The most steps drawn over automation: a bound against a spacing typed far too small, not a
// length of stairs anyone builds.
inline constexpr int StairStepLimit = 10'000;

// The step edges of stairs drawn inside their outline (plane points of the drawing, with
// heights). Two opposite sides carry the steps: P0->P1 and P(n-1)->P(n-2), or with `reverse`
// P0->P(n-1) and P1->P(n-2). Both are divided into N = round((e + f) / 2 spacing) equal parts
// (at least 1) and the division points joined: N + 1 lines, the first and the last along the
// outline's end sides; a line of no length (at the tip of a triangle) is left out. A closing
// vertex repeating the first is dropped.
struct StairSteps
{
    enum class Status { Ok, TooFewVertices, TooManySteps, BadSpacing };
    Status status = Status::Ok;
    int intervals = 0;
    std::vector<std::pair<PointXYZ, PointXYZ>> lines;
};
StairSteps ComputeStairSteps(std::span<const PointXYZ> outline, bool reverse, double spacing);
