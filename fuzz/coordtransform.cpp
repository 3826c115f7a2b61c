// Transformations: any pair of system names and any coordinates end, fail cleanly or give a
// finite point.
#include "coordsys/coordinatetransform.h"

#include <QStringList>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Two coordinates, a switch byte, then the two names on their own lines.
    if (size < 2 * sizeof(double) + 1)
        return 0;
    double x = 0, y = 0;
    std::memcpy(&x, data, sizeof x);
    std::memcpy(&y, data + sizeof x, sizeof y);
    const std::uint8_t switches = data[2 * sizeof(double)];
    const std::size_t rest = 2 * sizeof(double) + 1;
    const QStringList names =
        QString::fromUtf8(reinterpret_cast<const char*>(data + rest), qsizetype(size - rest))
            .split(u'\n');

    CoordinateTransform transform;
    transform.SetSourceSystem(names.value(0), switches & 1);
    transform.SetTargetSystem(names.value(1), switches & 2);
    double outX = 1, outY = 2;
    if (transform.TransformPoint(outX, outY, x, y)) {
        if (!std::isfinite(outX) || !std::isfinite(outY))
            __builtin_trap();
    } else if (outX != 1 || outY != 2) {
        __builtin_trap();
    }
    return 0;
}
