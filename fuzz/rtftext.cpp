// RTF pages of the element help: any bytes read without failing, and what is read is a document
// no larger than the bytes it came from allow.
#include "mainwindow/rtftext.h"
#include "support/fuzzinput.h"

#include <QTextDocument>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace fuzzing;
    guiApplication();
    const QByteArray bytes = bytesOf(data, size);
    QTextDocument document;
    const bool read = ReadRtf(bytes, document);
    check(read || document.isEmpty());
    // Every shown character comes from at least one byte (a \uN, a \'hh or a plain byte).
    check(document.characterCount() <= bytes.size() + 1);
    return 0;
}
