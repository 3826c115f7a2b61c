#pragma once

// The tokens a reader of XML gives for a document, one line each, so that our GML XML reader
// and Qt's can be held side by side (the test and the fuzz harness of the reader).

#include "exchange/gml/gmlxmlreader.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QStringList>
#include <QXmlStreamReader>

namespace xmltokens {

struct Stream
{
    QStringList tokens;
    QXmlStreamReader::Error error = QXmlStreamReader::NoError;
    qint64 errorLine = 0;
    QString errorString;
};

template <class Reader, class Attributes>
QString describe(const Reader& xml, QXmlStreamReader::TokenType type, const Attributes& attributes)
{
    QString line = QString::number(int(type));
    switch (type) {
    case QXmlStreamReader::StartElement:
    case QXmlStreamReader::EndElement:
        line += u' ' + xml.qualifiedName().toString() + u'|' + xml.prefix().toString() + u'|' +
                xml.name().toString() + u'|' + xml.namespaceUri().toString();
        for (const auto& a : attributes) {
            line += QStringLiteral(" [") + a.qualifiedName().toString() + u'|' + a.prefix().toString() + u'|' +
                    a.name().toString() + u'|' + a.namespaceUri().toString() + u'=' + a.value().toString() + u']';
        }
        break;
    case QXmlStreamReader::Characters:
        line += QStringLiteral(" ws=%1 cdata=%2 ").arg(xml.isWhitespace()).arg(xml.isCDATA()) + xml.text().toString();
        break;
    case QXmlStreamReader::Comment: line += u' ' + xml.text().toString(); break;
    default: break;
    }
    return line;
}

// StartDocument is left out: Qt's reader gives it later or not at all for some broken starts.
template <class Reader>
Stream streamOf(Reader& xml)
{
    Stream s;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType type = xml.readNext();
        if (type == QXmlStreamReader::StartDocument || type == QXmlStreamReader::Invalid)
            continue;
        s.tokens << describe(xml, type, xml.attributes());
    }
    s.error = xml.error();
    s.errorLine = xml.hasError() ? xml.lineNumber() : 0;
    s.errorString = xml.errorString();
    return s;
}

inline Stream Qt(const QByteArray& document)
{
    QBuffer device;
    device.setData(document);
    device.open(QIODevice::ReadOnly);
    QXmlStreamReader xml(&device);
    return streamOf(xml);
}

inline Stream Ours(const QByteArray& document, qsizetype chunkSize = GmlXmlReader::kChunkSize)
{
    QBuffer device;
    device.setData(document);
    device.open(QIODevice::ReadOnly);
    GmlXmlReader xml(device, chunkSize);
    return streamOf(xml);
}

// Whether the document holds a name Qt's reader refuses for its length (over 4,096 characters,
// a limit of its own, not XML's), which ours reads.
inline bool HoldsNameTooLongForQt(const QByteArray& document)
{
    static const QRegularExpression longRun(QStringLiteral(R"([\w.:-]{4097})"));
    return longRun.match(QString::fromUtf8(document)).hasMatch();
}

} // namespace xmltokens
