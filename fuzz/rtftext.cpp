// RTF pages of the element help: any bytes read without failing, in time linear in them; what
// is read is a document no larger than the bytes it came from allow, and its text, written as
// RTF again, reads back as the same text.
#include "mainwindow/rtftext.h"
#include "support/fuzzinput.h"

#include <QTextDocument>

namespace {

// The text with every character escaped: paragraphs, line breaks and tabs by their words.
QByteArray rtfOf(const QString& text)
{
    QByteArray rtf = "{\\rtf1\\ansi ";
    for (const QChar c : text) {
        if (c == QChar::ParagraphSeparator)
            rtf += "\\par ";
        else if (c == QChar::LineSeparator)
            rtf += "\\line ";
        else if (c == u'\t')
            rtf += "\\tab ";
        else
            rtf += "\\u" + QByteArray::number(c.unicode() > 32767 ? int(c.unicode()) - 65536 : int(c.unicode())) + '?';
    }
    return rtf + '}';
}

} // namespace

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
    if (!read)
        return 0;
    const QString text = document.toRawText();
    QTextDocument again;
    check(ReadRtf(rtfOf(text), again));
    check(again.toRawText() == text);
    return 0;
}
