#pragma once

#include <QByteArray>
#include <QDialog>
#include <QString>

class QPushButton;
class QTreeWidget;

// "Podgląd danych XML": a structured attribute value (a group such as a person's data) shown
// read-only as the tree of the XML it stands for.
class TXmlTreeViewFrm : public QDialog
{
    Q_OBJECT
public:
    explicit TXmlTreeViewFrm(QWidget* parent = nullptr);

    void LoadValue(const QString& value);

    // The value as XML under the root "XmlData": an element per item, repeated per "|" value,
    // children for a value in parentheses; names without their prefix's ":" (so that no
    // namespace is needed), texts as they stand.
    static QByteArray PreviewXml(const QString& value);

    QTreeWidget* TreeView1;
    QPushButton* ButtonClose;
};
