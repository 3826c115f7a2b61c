#include "cadhost/drawing/tables.h"

#include <cmath>

namespace cadhost {

double Linetype::patternLength() const
{
    double length = 0.0;
    for (double dash : pattern) {
        length += std::abs(dash);
    }
    return length;
}

} // namespace cadhost
