#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <memory>
#include <vector>

class GmlXmlReader;

// One element of a GML file read into memory: a feature member at a time, never the file.
// Names carry our own prefix of their namespace (a file's "gml32:" or "ns1:" reads as "gml:"
// when it names GML's namespace), the file's prefix for namespaces we do not know.
struct GmlNode
{
    QString name;      // qualified, with our prefix
    QString localName;
    QString namespaceUri;
    QList<QPair<QString, QString>> attributes; // qualified names as above, xmlns ones left out
    QString text;      // the element's own text, trimmed
    std::vector<std::unique_ptr<GmlNode>> children;

    // The value of an attribute by its local name ("id" finds gml:id), empty when absent.
    QString attribute(QStringView localName) const;
    bool hasAttribute(QStringView localName) const;
    // The first child of that local name, null when none.
    const GmlNode* child(QStringView localName) const;
    const GmlNode* firstChild() const { return children.empty() ? nullptr : children.front().get(); }
    bool isGml() const;
};

// The nodes of members read and done with, kept with their room for the next member: a file of
// a million members does not make and free a million trees.
class GmlNodePool
{
public:
    // A node as a new one is, holding room of one read before.
    std::unique_ptr<GmlNode> Take();
    // The tree's nodes kept, as far as the pool holds them; the tree is gone.
    void Recycle(std::unique_ptr<GmlNode> tree);

private:
    std::vector<std::unique_ptr<GmlNode>> m_free;
};

// Reads the element at which the reader stands (a StartElement) with everything in it, and
// leaves the reader on its EndElement. Null when the XML breaks off or is not well-formed (the
// reader's error tells why), when the element nests deeper than any GML schema does, or when it
// holds more than itemLimit elements and attributes (the reader's error says so). With a pool
// the nodes come from it.
std::unique_ptr<GmlNode> ReadGmlNode(GmlXmlReader& xml, qsizetype itemLimit, GmlNodePool* pool = nullptr);
// The element at which the reader stands (a StartElement), its names and attributes without
// what it holds; the reader stays there.
std::unique_ptr<GmlNode> ReadGmlStartTag(const GmlXmlReader& xml);

// Our prefix of a namespace, or the file's own when we know no other.
QString GmlPrefixOf(QStringView namespaceUri, QStringView filePrefix);
