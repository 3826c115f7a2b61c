#pragma once

#include <QDialog>
#include <QString>

class QPlainTextEdit;
class QPushButton;

// "Lista wartości - edycja": the values of a "|" list, one a line. A list comes back with "|"
// after each value, which marks it as a list.
class TMultiValueEditorFrm : public QDialog
{
    Q_OBJECT
public:
    explicit TMultiValueEditorFrm(QWidget* parent = nullptr);

    void Load(const QString& attributeName, const QString& value);
    // The memo's lines on OK.
    QString result() const;

    // "a|b|" as the lines "a" and "b", and back; an empty last line is no value.
    static QString LinesFromValue(const QString& value);
    static QString ValueFromLines(const QString& lines);

    QPlainTextEdit* Memo1;
    QPushButton* ButtonOK;
    QPushButton* ButtonCancel;
};
