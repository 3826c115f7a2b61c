#include "exchange/attributes/xmltreeviewfrm.h"


#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <vector>

namespace {

enum NodeImage { ElementImage = 0, ElementWithTextImage = 1, TextImage = 2 };

// A letter every XML reader takes in a name: the readers' tables predate most of Unicode's
// letters (the preview's own reader refuses a Syriac or Latin Extended-B one), so past ASCII
// only the Latin letters of Polish and its neighbours are kept.
bool xmlNameLetter(const QChar c)
{
    const char16_t u = c.unicode();
    if ((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z'))
        return true;
    return (u >= 0xC0 && u <= 0xFF && u != 0xD7 && u != 0xF7) ||
           (u >= 0x100 && u <= 0x17E && u != 0x132 && u != 0x133 && u != 0x13F && u != 0x140 && u != 0x149);
}

// An XML name for an item's name: those letters, ASCII digits, "_", "-" and "." kept, others "_".
QString elementName(const QString& name)
{
    QString out;
    for (const QChar c : name.trimmed()) {
        const bool kept = xmlNameLetter(c) || (c >= u'0' && c <= u'9') || c == u'_' || c == u'-' || c == u'.';
        out += kept ? c : u'_';
    }
    if (out.isEmpty() || !(xmlNameLetter(out[0]) || out[0] == u'_'))
        out.prepend(u'_');
    return out;
}

// The items of a value written as elements, in one pass over the text however deep its
// groups nest: each level is a range of the text and reads only the characters at its own
// depth, stepping over a group in one jump, so the work and the memory grow with the text.
// A level reads as its own text would: depth counts from the level's start, a ")" that takes
// it below that start hides what follows until a "(" brings it back, and a "(" never closed
// hides the rest of the level.
class PreviewWriter
{
public:
    PreviewWriter(const QString& text, QXmlStreamWriter& xml)
        : m_text(text)
        , m_xml(xml)
        , m_jump(std::size_t(text.size()), -1)
    {
        // m_jump[i] for a parenthesis at i: the first j > i after which the depth is again what
        // it was before i. Found right to left, keeping the first place of each depth.
        const qsizetype n = text.size();
        std::vector<int> depthAfter(static_cast<std::size_t>(n));
        int depth = 0;
        for (qsizetype i = 0; i < n; ++i) {
            depth += text[i] == u'(' ? 1 : text[i] == u')' ? -1 : 0;
            depthAfter[std::size_t(i)] = depth;
        }
        std::vector<qsizetype> firstAt(static_cast<std::size_t>(2 * n + 1), -1); // by depth + n
        for (qsizetype i = n - 1; i >= 0; --i) {
            const int before = i > 0 ? depthAfter[std::size_t(i - 1)] : 0;
            if (text[i] == u'(' || text[i] == u')')
                m_jump[std::size_t(i)] = firstAt[std::size_t(before + n)];
            firstAt[std::size_t(depthAfter[std::size_t(i)] + n)] = i;
        }
    }

    void write(qsizetype begin, qsizetype end)
    {
        std::vector<Level> open{Level{end, begin}};
        while (!open.empty()) {
            Level& level = open.back();
            if (level.piece > level.valueEnd && !nextItem(level)) {
                open.pop_back();
                if (!open.empty())
                    m_xml.writeEndElement();
                continue;
            }
            // The next "|" value of the item.
            const qsizetype pieceEnd = find(level.piece, level.valueEnd, u'|');
            const qsizetype piece = level.piece;
            level.piece = pieceEnd + 1;
            // An empty last value is dropped, unless it is the only one.
            if (pieceEnd == piece && piece == level.valueEnd && !level.firstPiece)
                continue;
            level.firstPiece = false;
            if (pieceEnd > piece && m_text[piece] == u'(') {
                m_xml.writeStartElement(level.name);
                const qsizetype inner = m_text[pieceEnd - 1] == u')' && pieceEnd - 1 > piece ? pieceEnd - 1 : pieceEnd;
                open.push_back(Level{inner, piece + 1});
            } else {
                m_xml.writeTextElement(level.name, m_text.mid(piece, pieceEnd - piece));
            }
        }
    }

private:
    struct Level
    {
        qsizetype end;      // of the level's text
        qsizetype next;     // where its next item starts
        qsizetype piece = 0;     // where the item's next "|" value starts; past valueEnd when
        qsizetype valueEnd = -1; // the item is done
        bool firstPiece = true;
        QString name;
    };

    // The first `stop` at the level's own depth in [from, end), or `end`.
    qsizetype find(qsizetype from, qsizetype end, QChar stop) const
    {
        qsizetype i = from;
        while (i < end) {
            const QChar c = m_text[i];
            if (c == stop)
                return i;
            if (c == u'(' || c == u')') {
                const qsizetype back = m_jump[std::size_t(i)];
                if (back < 0 || back >= end)
                    return end;
                i = back + 1;
            } else {
                ++i;
            }
        }
        return end;
    }

    // The next item of the level that has a "=" at its depth: its name and value range.
    bool nextItem(Level& level)
    {
        while (level.next < level.end) {
            const qsizetype item = level.next;
            const qsizetype itemEnd = find(item, level.end, u';');
            level.next = itemEnd + 1;
            const qsizetype equals = find(item, itemEnd, u'=');
            if (equals >= itemEnd)
                continue;
            level.name = elementName(nameAt(item, equals));
            level.piece = equals + 1;
            level.valueEnd = itemEnd;
            level.firstPiece = true;
            return true;
        }
        return false;
    }

    // The characters of [from, to) at the level's depth, without the parentheses.
    QString nameAt(qsizetype from, qsizetype to) const
    {
        QString name;
        qsizetype i = from;
        while (i < to) {
            const QChar c = m_text[i];
            if (c == u'(' || c == u')') {
                const qsizetype back = m_jump[std::size_t(i)];
                if (back < 0 || back >= to)
                    break;
                i = back + 1;
            } else {
                name += c;
                ++i;
            }
        }
        return name;
    }

    const QString& m_text;
    QXmlStreamWriter& m_xml;
    std::vector<qsizetype> m_jump;
};

QIcon nodeIcon(NodeImage image)
{
    QStyle* style = QApplication::style();
    switch (image) {
    case ElementImage: return style->standardIcon(QStyle::SP_DirIcon);
    case ElementWithTextImage: return style->standardIcon(QStyle::SP_FileDialogDetailedView);
    case TextImage: return style->standardIcon(QStyle::SP_FileIcon);
    }
    return {};
}

} // namespace

TXmlTreeViewFrm::TXmlTreeViewFrm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("XmlTreeViewFrm"));
    setWindowTitle(QStringLiteral("Podgląd danych XML"));
    auto* layout = new QVBoxLayout(this);
    TreeView1 = new QTreeWidget;
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    ButtonClose = new QPushButton(QStringLiteral("Zamknij"));
    ButtonClose->setObjectName(QStringLiteral("ButtonClose"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ButtonClose);
    layout->addWidget(TreeView1, 1);
    layout->addLayout(buttons);
    connect(ButtonClose, &QPushButton::clicked, this, &QDialog::accept);
    resize(360, 320);
}

QByteArray TXmlTreeViewFrm::PreviewXml(const QString& value)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.writeStartDocument(QStringLiteral("1.0"));
    xml.writeStartElement(QStringLiteral("XmlData"));
    PreviewWriter writer(value, xml);
    if (value.startsWith(u'('))
        writer.write(1, value.size() > 1 && value.endsWith(u')') ? value.size() - 1 : value.size());
    else
        writer.write(0, value.size());
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

void TXmlTreeViewFrm::LoadValue(const QString& value)
{
    TreeView1->clear();
    QXmlStreamReader xml(PreviewXml(value));
    std::vector<QTreeWidgetItem*> open; // the node of each open element below the root
    int depth = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (depth++ == 0)
                continue; // the root
            auto* node = open.empty() ? new QTreeWidgetItem(TreeView1) : new QTreeWidgetItem(open.back());
            node->setText(0, xml.name().toString());
            node->setIcon(0, nodeIcon(ElementImage));
            node->setData(0, Qt::UserRole, ElementImage);
            open.push_back(node);
        } else if (xml.isEndElement()) {
            if (--depth > 0)
                open.pop_back();
        } else if (xml.isCharacters() && !xml.isWhitespace() && !open.empty()) {
            auto* text = new QTreeWidgetItem(open.back());
            text->setText(0, xml.text().toString());
            text->setIcon(0, nodeIcon(TextImage));
            text->setData(0, Qt::UserRole, TextImage);
            open.back()->setIcon(0, nodeIcon(ElementWithTextImage));
            open.back()->setData(0, Qt::UserRole, ElementWithTextImage);
        }
    }
    TreeView1->expandAll();
}
