#include "tools/frames/framecrosses.h"

std::vector<FrameStroke> FrameCrossStrokes(double X0, double Y0, int scale)
{
    const double S = scale;
    std::vector<FrameStroke> strokes;
    strokes.reserve(2 * (4 * 8 + 7 * 5));
    // Along Y on the lattice rows: a stroke leaving each node and one arriving at the next.
    for (int i = 1; i <= 4; ++i) {
        const double X = X0 + i * 0.1 * S;
        for (int j = 0; j <= 7; ++j) {
            strokes.push_back({X, Y0 + j * 0.1 * S, X, Y0 + (j * 0.1 + 0.005) * S});
            strokes.push_back({X, Y0 + (j * 0.1 + 0.095) * S, X, Y0 + (j + 1) * 0.1 * S});
        }
    }
    // Along X on the lattice columns.
    for (int j = 1; j <= 7; ++j) {
        const double Y = Y0 + j * 0.1 * S;
        for (int i = 0; i <= 4; ++i) {
            strokes.push_back({X0 + i * 0.1 * S, Y, X0 + (i * 0.1 + 0.005) * S, Y});
            strokes.push_back({X0 + (i * 0.1 + 0.095) * S, Y, X0 + (i + 1) * 0.1 * S, Y});
        }
    }
    return strokes;
}
