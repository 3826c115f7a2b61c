// The same bytes as libxml2, the parser of xmllint, reads them: for the harnesses that hold
// what the program reads of a file from outside to what xmllint reads of it. Its limits of
// size and depth are lifted (they are its own, not XML's), nothing is fetched.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringDecoder>
#include <QStringList>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

namespace fuzzing {

struct LibxmlReading
{
    bool read = false;    // without an error, of namespaces either (but for a name not a URI)
    bool doctype = false; // the document declares a DOCTYPE
    // What it read, in document order: "E name|namespace [name|namespace=value]..." for an
    // element with its attributes, "/" at its end, "T text" for the characters between two
    // pieces of markup, "C text" for a comment.
    QStringList items;
    // The local names of the elements, and of every attribute with its value, in document order.
    QStringList elementNames;
    QList<QPair<QString, QString>> attributes;
};

namespace libxml {

inline QString text(const xmlChar* s)
{
    // A U+FEFF the text starts with is the document's, not a byte order mark to pass over.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return s ? QString(utf8(reinterpret_cast<const char*>(s))) : QString();
}

inline QString name(const xmlChar* local, const xmlNs* ns)
{
    const QString prefixed = ns && ns->prefix ? text(ns->prefix) + u':' + text(local) : text(local);
    return prefixed + u'|' + (ns ? text(ns->href) : QString());
}

inline void flush(QStringList& items, QString& characters)
{
    if (!characters.isEmpty())
        items << QStringLiteral("T ") + characters;
    characters.clear();
}

inline void describe(const xmlNode* node, LibxmlReading& reading, QString& characters)
{
    for (; node; node = node->next) {
        switch (node->type) {
        case XML_TEXT_NODE:
        case XML_CDATA_SECTION_NODE: characters += text(node->content); break;
        case XML_ELEMENT_NODE: {
            flush(reading.items, characters);
            QString line = QStringLiteral("E ") + name(node->name, node->ns);
            reading.elementNames << text(node->name);
            for (const xmlAttr* a = node->properties; a; a = a->next) {
                xmlChar* value = xmlNodeGetContent(reinterpret_cast<const xmlNode*>(a));
                line += QStringLiteral(" [") + name(a->name, a->ns) + u'=' + text(value) + u']';
                reading.attributes.append({text(a->name), text(value)});
                xmlFree(value);
            }
            reading.items << line;
            describe(node->children, reading, characters);
            flush(reading.items, characters);
            reading.items << QStringLiteral("/");
            break;
        }
        case XML_COMMENT_NODE:
            flush(reading.items, characters);
            reading.items << QStringLiteral("C ") + text(node->content);
            break;
        default: flush(reading.items, characters); break; // instructions, the DOCTYPE
        }
    }
}

// xmllint reads a namespace name that is not a URI, with a warning: only the other namespace
// errors make a document one it does not read.
inline void namespaceErrors(void* refused, xmlErrorPtr error)
{
    if (error && error->domain == XML_FROM_NAMESPACE && error->code != XML_WAR_NS_URI &&
        error->code != XML_WAR_NS_URI_RELATIVE)
        *static_cast<bool*>(refused) = true;
}

} // namespace libxml

inline LibxmlReading ReadWithLibxml(const QByteArray& bytes)
{
    static const bool initialised = [] {
        xmlInitParser();
        return true;
    }();
    (void)initialised;
    LibxmlReading reading;
    bool namespaceRefused = false;
    xmlSetStructuredErrorFunc(&namespaceRefused, libxml::namespaceErrors);
    xmlParserCtxtPtr context = xmlNewParserCtxt();
    xmlDocPtr document = xmlCtxtReadMemory(context, bytes.constData(), int(bytes.size()), "input.xml", nullptr,
                                           XML_PARSE_NONET | XML_PARSE_HUGE);
    xmlSetStructuredErrorFunc(nullptr, nullptr);
    reading.read = document && context->wellFormed && !namespaceRefused;
    if (document) {
        reading.doctype = document->intSubset || document->extSubset;
        QString characters;
        libxml::describe(document->children, reading, characters);
        xmlFreeDoc(document);
    }
    xmlFreeParserCtxt(context);
    return reading;
}

} // namespace fuzzing
