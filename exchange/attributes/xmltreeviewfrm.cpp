#include "exchange/attributes/xmltreeviewfrm.h"

#include "common/paramstring.h"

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

void writeItems(QXmlStreamWriter& xml, const QString& params)
{
    for (const QString& item : ParamsToStringList(params, QStringLiteral(";"), true)) {
        if (PosTopLevel(QStringLiteral("="), item) < 0)
            continue;
        QString sub;
        QString value;
        const QString name = elementName(SplitParamItem(item, sub, value));
        const QStringList values = value.isEmpty() ? QStringList{QString()}
                                                   : ParamsToStringList(value, QStringLiteral("|"), true);
        for (const QString& v : values) {
            if (v.startsWith(u'(')) {
                xml.writeStartElement(name);
                writeItems(xml, v.endsWith(u')') ? v.mid(1, v.size() - 2) : v.mid(1));
                xml.writeEndElement();
            } else {
                xml.writeTextElement(name, v);
            }
        }
    }
}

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
    if (value.startsWith(u'('))
        writeItems(xml, value.endsWith(u')') ? value.mid(1, value.size() - 2) : value.mid(1));
    else
        writeItems(xml, value);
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
