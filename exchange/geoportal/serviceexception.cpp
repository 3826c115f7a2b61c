#include "exchange/geoportal/serviceexception.h"

#include "exchange/gml/gmlnode.h"

#include <QStringList>

namespace {

bool isReport(QStringView name)
{
    return name == u"ServiceExceptionReport" || name == u"ExceptionReport";
}

// The element's text and that of the elements in it.
QString allText(const GmlNode& node)
{
    QString text = node.text;
    for (const auto& child : node.children)
        text += u' ' + allText(*child);
    return text;
}

// The messages of the reports in the element, or of the report it is part of.
void collectMessages(const GmlNode& node, bool inReport, bool& found, QStringList& messages)
{
    if (!inReport && isReport(node.localName)) {
        found = true;
        inReport = true;
    } else if (inReport && (node.localName == u"ServiceException" || node.localName == u"ExceptionText")) {
        const QString text = allText(node).simplified();
        if (!text.isEmpty())
            messages << text;
        return;
    }
    for (const auto& child : node.children)
        collectMessages(*child, inReport, found, messages);
}

} // namespace

std::optional<QString> ServiceExceptionMessage(const GmlNode& element)
{
    bool found = false;
    QStringList messages;
    collectMessages(element, false, found, messages);
    if (!found)
        return std::nullopt;
    return messages.join(u'\n');
}
