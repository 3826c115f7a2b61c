// The model's own texts: any run of UTF-16 code units, paired or not, and any UTF-8 text, comes
// back from its packed form unchanged, counts and compares as the QString it was, and stays so
// when it is grown or copied.
#include "model/packedtext.h"
#include "support/fuzzinput.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

void checkReadsAs(const PackedText& packed, const QString& text)
{
    using fuzzing::check;
    check(packed.toString() == text);
    check(packed.size() == text.size());
    check(packed.isEmpty() == text.isEmpty());
    check(packed == text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QString units(qsizetype(size / 2), Qt::Uninitialized);
    if (size >= 2)
        std::memcpy(units.data(), data, size / 2 * 2);
    const QString utf8 = fuzzing::textOf(data, size);

    for (const QString& text : {units, utf8}) {
        const PackedText packed(text);
        checkReadsAs(packed, text);
        const PackedText copy = packed;
        fuzzing::check(copy == packed);

        // Grown by its own second half.
        PackedText grown(text.left(text.size() / 2));
        grown += QStringView(text).sliced(text.size() / 2);
        checkReadsAs(grown, text);
        fuzzing::check(grown == packed);
    }
    return 0;
}
