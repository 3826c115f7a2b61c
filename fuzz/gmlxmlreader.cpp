// The XML reader under the GML reader, held to Qt's QXmlStreamReader: every document Qt's
// reader reads without an error reads to the same tokens, in chunks of the default size and of
// a few bytes, and every document it refuses is refused (where, may differ). Left out: a
// DOCTYPE, passed over here where Qt's reader takes the entities it declares, and a NUL, which
// Qt's reader passes over in some places (after a run of "]", in an instruction) where XML
// allows none and ours refuses each.
// Input: an XML document.
#include "fuzz/support/fuzzinput.h"
#include "tests/exchange/xmltokenstream.h"

#include <QStringDecoder>

#include <cstddef>
#include <cstdint>

namespace {

bool holdsNul(const QByteArray& document)
{
    QStringDecoder decoder(QStringConverter::encodingForData(document, u'<').value_or(QStringConverter::Utf8));
    return QString(decoder(document)).contains(QChar(0));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray document = fuzzing::bytesOf(data, size);
    if (document.contains("<!DOCTYPE") || holdsNul(document))
        return 0;
    const xmltokens::Stream qt = xmltokens::Qt(document);
    const xmltokens::Stream ours = xmltokens::Ours(document);
    if (qt.error != QXmlStreamReader::NoError) {
        fuzzing::check(ours.error != QXmlStreamReader::NoError);
        return 0;
    }
    fuzzing::check(ours.error == QXmlStreamReader::NoError);
    fuzzing::check(ours.tokens == qt.tokens);
    const xmltokens::Stream small = xmltokens::Ours(document, 3);
    fuzzing::check(small.error == QXmlStreamReader::NoError && small.tokens == qt.tokens);
    return 0;
}
