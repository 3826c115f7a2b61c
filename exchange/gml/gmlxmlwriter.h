#pragma once

#include <QHash>
#include <QIODevice>
#include <QList>
#include <QPair>
#include <QString>

#include <memory>
#include <string>
#include <vector>

// The XML under a GML file: elements and attributes by qualified name, each prefix declared
// where it is first written (the known ones of the schemas with their namespaces, others with a
// namespace of their own), text escaped and cleared of what XML cannot hold. An element whose
// name the XML readers would refuse is not written, nor its end; the document is then not
// complete, and the file is not to be kept. Lines end in CR LF; it streams into the device.
class GmlXmlWriter
{
public:
    using Attributes = QList<QPair<QString, QString>>;

    explicit GmlXmlWriter(QIODevice& device);
    ~GmlXmlWriter();
    GmlXmlWriter(const GmlXmlWriter&) = delete;
    GmlXmlWriter& operator=(const GmlXmlWriter&) = delete;

    // The namespace a prefix stands for where it is declared; known prefixes need none.
    void setNamespace(const QString& prefix, const QString& uri);
    static QString KnownNamespace(const QString& prefix);
    // The known prefix of a namespace, so that a file's own prefixes read as ours; empty for
    // any other namespace.
    static QString KnownPrefix(QStringView uri);

    void startDocument();
    void endDocument();
    // False, and nothing written, when the name is no qualified XML name: the refusal is kept,
    // and the endElement that matches it, which every start has, writes nothing. The element's
    // attributes: a bad one, or a repeated one, is left out.
    bool startElement(const QString& qualifiedName, const Attributes& attributes = {});
    // Declares the prefix on the element just started, unless it is declared already.
    void declare(const QString& prefix);
    // Ends the innermost element started; without one nothing is written and the document is
    // not complete.
    void endElement();
    // An attribute of the element just started, before its content.
    void attribute(const QString& qualifiedName, const QString& value);
    // An element of text, started and ended; false when its name was refused.
    bool textElement(const QString& qualifiedName, const QString& text,
                     const Attributes& attributes = {});
    void characters(const QString& text);

    bool hasError() const;
    // Every element written as asked and ended: none refused, none ended twice, none open.
    bool complete() const;
    // How many elements were refused, and the name of the first.
    int refusals() const { return m_refusals; }
    const QString& firstRefusedName() const { return m_refused; }
    // The element's depth: 0 outside the root.
    int depth() const { return int(m_scopes.size()); }

    static bool IsNcName(QStringView name);
    static bool IsQName(QStringView name);
    // The text without the characters XML 1.0 cannot carry (controls other than tab, line
    // feed and carriage return, unpaired surrogates, U+FFFE and U+FFFF).
    static QString XmlSafe(const QString& text);

private:
    class Output;
    struct Tag
    {
        std::size_t nameStart; // in m_tagNames
        std::size_t declarations; // how many of m_declarations stand outside the element
    };
    bool declared(QStringView prefix) const;
    void declareNow(const QString& prefix);
    // The markup as Qt's stream writer lays it out with automatic formatting (one blank a
    // level), so that files stay byte for byte as they were.
    bool finishStartTag(bool contents);
    void indent(std::size_t level);
    void writeStartTag(QStringView qualifiedName);
    void writeNamespace(const QString& uri, const QString& prefix);
    void writeDeclaration(std::size_t i);
    void writeAttribute(QStringView qualifiedName, QStringView value);
    void writeEndTag();

    std::unique_ptr<Output> m_output;
    QHash<QString, QString> m_namespaces;
    // The prefixes declared by the open elements, innermost last, and how many each open
    // element declared (kRefusedScope for one that was not written).
    static constexpr int kRefusedScope = -1;
    std::vector<QString> m_declared;
    std::vector<int> m_scopes;
    int m_refusals = 0;
    QString m_refused;
    bool m_unbalanced = false;

    // The markup's own state: the open tags' names one after another, the namespace
    // declarations in force (prefix and URI as UTF-8), and where the last start tag stands.
    std::string m_tagNames;
    std::vector<Tag> m_tags;
    std::vector<std::pair<std::string, std::string>> m_declarations;
    std::size_t m_lastDeclaration = 0;
    bool m_inStartTag = false;
    bool m_lastWasStartTag = false;
    bool m_wroteSomething = false;
};
