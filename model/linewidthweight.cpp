#include "model/linewidthweight.h"

#include <algorithm>
#include <cmath>

int LineWidthToWeight(double widthMm)
{
    constexpr struct
    {
        double upTo;
        int weight;
    } pens[] = {{0.15, 0}, {0.18, 1}, {0.25, 2}, {0.35, 3}, {0.5, 4}, {0.7, 5}, {1.0, 6}};
    for (const auto& pen : pens) {
        if (widthMm <= pen.upTo)
            return pen.weight;
    }
    if (!std::isfinite(widthMm))
        return 0;
    // Halves go to the even step, as the CAD's own rounding does; no pen is wider than a metre.
    return int(std::nearbyint((std::min(widthMm, 1000.0) - 1.5) / 0.5)) + 7;
}
