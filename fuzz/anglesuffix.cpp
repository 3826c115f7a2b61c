// Angle suffixes of symbol ids: any id splits without failing; the angle is a finite number,
// and the id either stays whole (angle 0) or loses exactly an "@" and the number after it.
#include "tools/special/anglesuffix.h"
#include "support/fuzzinput.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace fuzzing;
    const QString given = textOf(data, size);
    QString id = given;
    const double angle = SplitAngleSuffix(id);
    check(std::isfinite(angle));
    if (id == given) {
        check(angle == 0.0);
    } else {
        check(!id.isEmpty() && given.startsWith(id + u'@') && !id.contains(u'@'));
    }
    return 0;
}
