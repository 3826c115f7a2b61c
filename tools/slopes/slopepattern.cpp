// The patterns of the slope kinds, counted in cycles from the first stroke: long and short
// strokes (kind 1), with every fourth left out (kind 2), V shapes (kind 3) and a stroke with two
// slanting strokes meeting at its middle (kind 4).

#include "tools/slopes/slopestrokes.h"

#include "common/distances.h"

#include <algorithm>

namespace {

// Halfway along the stroke's plan length, at the mean height; its end for a stroke of no length.
PointXYZ middle(const SlopeStroke& stroke)
{
    if (Distance3D(stroke.start, stroke.end) <= 0)
        return stroke.end;
    return {(stroke.start.x + stroke.end.x) / 2, (stroke.start.y + stroke.end.y) / 2,
            (stroke.start.z + stroke.end.z) / 2};
}

} // namespace

void ApplySlopePattern(std::vector<SlopeStroke>& strokes, int kind)
{
    const std::size_t n = strokes.size();
    std::vector<bool> removed(n, false);
    for (std::size_t i = 0; i < n; ++i) {
        SlopeStroke& stroke = strokes[i];
        switch (kind) {
        case 1:
            if (i % 2 == 1)
                stroke.end = middle(stroke);
            break;
        case 2:
            if (i % 4 == 1)
                stroke.end = middle(stroke);
            removed[i] = i % 4 == 3;
            break;
        case 3:
            if (i % 5 == 0) {
                if (i + 1 < n)
                    stroke.end = strokes[i + 1].end;
                else
                    removed[i] = true;
            } else if (i % 5 == 2) {
                stroke.end = strokes[i - 1].end;
            }
            removed[i] = removed[i] || i % 5 == 1 || i % 5 >= 3;
            break;
        case 4:
            if (i % 5 == 0) {
                if (i + 3 < n) {
                    const PointXYZ m = middle(strokes[i + 1]);
                    stroke.end = m;
                    strokes[i + 1].start = m;
                    strokes[i + 2].end = m;
                } else {
                    for (std::size_t j = i; j < std::min(n, i + 3); ++j)
                        removed[j] = true;
                }
            }
            removed[i] = removed[i] || i % 5 >= 3;
            break;
        default:
            break;
        }
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (!removed[i])
            strokes[kept++] = strokes[i];
    }
    strokes.resize(kept);
}
