#pragma once

#include <QDialog>
#include <QList>
#include <QString>

class QLineEdit;
class QPushButton;
class QTreeWidget;

// One entry offered by the dictionary chooser.
struct DictChoice
{
    QString code;
    QString description;
};

// The entries of the attribute's dictionary (the first that serves it) without "other", nil
// reasons with their fixed descriptions, an entry without a description described by its
// value; with a filter only those whose code or description holds it (any case).
QList<DictChoice> DictionaryChoices(const QString& attributeName, const QString& filter);

// "Wybór wartości atrybutu": the dictionary of an attribute with its descriptions, to choose a
// code from.
class TDictHelperFrm : public QDialog
{
    Q_OBJECT
public:
    explicit TDictHelperFrm(QWidget* parent = nullptr);

    void Setup(const QString& attributeName, const QString& value);
    // The chosen code on OK; empty when none is selected.
    QString result() const;

    QTreeWidget* ListView1;
    QLineEdit* EditFilter;
    QPushButton* ButtonOK;
    QPushButton* ButtonCancel;

private:
    void fill();

    QString m_name;
    QString m_value;
};
