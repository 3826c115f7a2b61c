// The K-1 code list: any file reads without failing, and every look-up answers a code or a
// page of at most three characters.
#include "definitions/k1codelist.h"
#include "support/fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace fuzzing;
    const QByteArray bytes = bytesOf(data, size);
    const K1CodeList list(writeFile(QStringLiteral("K1_wykaz.txt"), bytes));
    for (const QByteArray& line : bytes.split('\n')) {
        const QString text = QString::fromLatin1(line);
        check(list.K1PageToCode(text.mid(4, 3)).size() <= 3);
        check(list.K1CodeToPage(text.left(3).trimmed().toInt()).size() <= 3);
    }
    return 0;
}
