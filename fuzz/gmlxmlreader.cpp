// The XML reader under the GML reader, held to what Qt's QXmlStreamReader and xmllint (libxml2)
// read of the same bytes: a document both read without an error reads to Qt's tokens, in chunks
// of the default size and of a few bytes, and to what libxml2 reads, element by element; one
// either of them refuses, or one with a DOCTYPE, is refused, and so may be one whose declaration
// names an encoding the reader does not take. The GML read of the bytes reads
// them to their end: it is whole only where the reader read the whole document. So the import
// draws what Qt and xmllint read, or nothing, with an error.
// Input: an XML document.
#include "exchange/gml/gmlreader.h"
#include "fuzz/support/fuzzinput.h"
#include "fuzz/support/libxmlreading.h"
#include "model/cadmodel.h"
#include "tests/exchange/xmltokenstream.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QStringDecoder>

#include <cstddef>
#include <cstdint>

namespace {

// What our reader reads, in the terms of fuzzing::LibxmlReading.
QStringList itemsOf(const QByteArray& document)
{
    QBuffer device;
    device.setData(document);
    device.open(QIODevice::ReadOnly);
    GmlXmlReader xml(device);
    QStringList items;
    QString characters;
    const auto flush = [&] {
        if (!characters.isEmpty())
            items << QStringLiteral("T ") + characters;
        characters.clear();
    };
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::Characters: characters += xml.text(); break;
        case QXmlStreamReader::StartElement: {
            flush();
            QString line = QStringLiteral("E ") + xml.qualifiedName().toString() + u'|' + xml.namespaceUri().toString();
            for (const GmlXmlAttribute& a : xml.attributes())
                line += QStringLiteral(" [") + a.qualifiedName().toString() + u'|' + a.namespaceUri().toString() + u'=' +
                        a.value().toString() + u']';
            items << line;
            break;
        }
        case QXmlStreamReader::EndElement:
            flush();
            items << QStringLiteral("/");
            break;
        case QXmlStreamReader::Comment:
            flush();
            items << QStringLiteral("C ") + xml.text().toString();
            break;
        default: flush(); break;
        }
    }
    return items;
}

// Whether our reader refused the document for the encoding its declaration names, one outside
// those it takes (it knows which bytes of those xmllint refuses and Qt's reader lets pass). Qt
// and xmllint may both read such a document alike: refusing it loses nothing drawn wrongly.
bool refusedForItsEncoding(const QByteArray& document, const xmltokens::Stream& ours)
{
    if (ours.errorString != u"Encoding is unsupported.")
        return false;
    static const QRegularExpression declaration(
        QStringLiteral(R"(^(?:\x{EF}\x{BB}\x{BF})?<\?xml\s[^?]*?encoding\s*=\s*["']([A-Za-z][A-Za-z0-9._-]*)["'])"));
    const QRegularExpressionMatch match = declaration.match(QString::fromLatin1(document.left(4096)));
    if (!match.hasMatch())
        return false;
    const QStringDecoder decoder(match.captured(1).toLatin1().constData());
    if (!decoder.isValid())
        return true;
    const QString name = QString::fromLatin1(decoder.name());
    for (const char* taken : {"UTF-8", "ISO-8859-1", "ISO-8859-2", "windows-1250", "windows-1252"}) {
        if (name.compare(QLatin1String(taken), Qt::CaseInsensitive) == 0)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray document = fuzzing::bytesOf(data, size);
    const xmltokens::Stream qt = xmltokens::Qt(document);
    const xmltokens::Stream ours = xmltokens::Ours(document);
    const fuzzing::LibxmlReading libxml = fuzzing::ReadWithLibxml(document);
    const bool doctype = libxml.doctype || qt.tokens.contains(QString::number(int(QXmlStreamReader::DTD)));

    // Refused where either refuses (Qt's reader but for its limit of a name's length), or for a
    // DOCTYPE.
    const bool qtRead = qt.error == QXmlStreamReader::NoError;
    if ((!qtRead && !xmltokens::HoldsNameTooLongForQt(document)) || !libxml.read || doctype)
        fuzzing::check(ours.error != QXmlStreamReader::NoError);
    // Read as both read it where both do.
    if (ours.error == QXmlStreamReader::NoError) {
        fuzzing::check(itemsOf(document) == libxml.items);
        const xmltokens::Stream small = xmltokens::Ours(document, 3);
        fuzzing::check(small.error == QXmlStreamReader::NoError && small.tokens == ours.tokens);
        fuzzing::check(!qtRead || ours.tokens == qt.tokens);
    } else {
        fuzzing::check(!qtRead || !libxml.read || doctype || refusedForItsEncoding(document, ours));
    }

    // The GML read is whole only where the document is. The axis order of a file that names no
    // system is found by the program's systems.
    fuzzing::provideSystems("2000/7 5400000 7300000 6100000 7700000 2178\n"
                            "1992 100000 100000 800000 900000 2180\n");
    const QString file = fuzzing::writeFile(QStringLiteral("input.gml"), document);
    GmlOptions options;
    GmlReadRequest request;
    request.fileName = file;
    request.options = &options;
    request.askGeodetic = [] { return true; };
    CmEntities model;
    const GmlReadResult read = ReadGmlFile(request, model);
    fuzzing::check(read.complete != !read.error.isEmpty());
    if (read.complete)
        fuzzing::check(ours.error == QXmlStreamReader::NoError);
    return 0;
}
