#include "exchange/geoportal/serviceexception.h"

#include <QFile>
#include <QStringList>
#include <QXmlStreamReader>

std::optional<QString> ServiceExceptionMessage(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd() && !xml.isStartElement())
        xml.readNext();
    if (!xml.isStartElement() ||
        (xml.name() != u"ServiceExceptionReport" && xml.name() != u"ExceptionReport"))
        return std::nullopt;
    QStringList messages;
    // A report broken off keeps the messages read before the break.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"ServiceException" || xml.name() == u"ExceptionText") {
            const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements).simplified();
            if (!text.isEmpty())
                messages << text;
        }
    }
    return messages.join(u'\n');
}
