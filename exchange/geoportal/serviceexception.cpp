#include "exchange/geoportal/serviceexception.h"

#include <QFile>
#include <QStringList>
#include <QXmlStreamReader>

namespace {

bool isReport(QStringView name)
{
    return name == u"ServiceExceptionReport" || name == u"ExceptionReport";
}

} // namespace

std::optional<QString> ServiceExceptionMessage(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QXmlStreamReader xml(&file);
    QStringList messages;
    bool found = false;
    int depth = 0;       // of the element being read
    int reportDepth = 0; // of the report being read, 0 outside one
    // A report may stand for the whole answer or inside a feature collection; one broken off
    // keeps the messages read before the break.
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            if (depth-- == reportDepth)
                reportDepth = 0;
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        ++depth;
        if (reportDepth == 0) {
            if (isReport(xml.name())) {
                found = true;
                reportDepth = depth;
            }
        } else if (xml.name() == u"ServiceException" || xml.name() == u"ExceptionText") {
            const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements).simplified();
            --depth; // the text read ends the element
            if (!text.isEmpty())
                messages << text;
        }
    }
    if (!found)
        return std::nullopt;
    return messages.join(u'\n');
}
