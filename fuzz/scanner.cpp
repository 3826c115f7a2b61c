// The small scanner: any format over any text ends and stores no more values than targets.
#include "common/scanf.h"
#include "support/fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace fuzzing;
    const QString input = textOf(data, size);
    const qsizetype cut = input.indexOf(u'\n');
    const QString format = cut < 0 ? QStringLiteral("%d%f%s") : input.left(cut);
    const QString text = cut < 0 ? input : input.mid(cut + 1);
    int i = 0;
    double d = 0.0;
    long double e = 0.0L;
    QString s;
    check(Sscanf(text, format, {&i, &d, &e, &s}) <= 4);
    check(Sscanf(text, format, {}) == 0);
    return 0;
}
