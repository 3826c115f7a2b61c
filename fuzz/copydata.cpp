// Copy data: any bytes give a text or none, and a text travels unchanged up to its first zero.
#include "platform/windowmessages.h"
#include "support/fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace fuzzing;
    const QByteArray bytes = bytesOf(data, size);
    platform::textFromCopyData(bytes);
    const QString text = textOf(data, size);
    check(platform::textFromCopyData(platform::copyDataFromText(text))
          == text.section(QChar(0), 0, 0));
    return 0;
}
