#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class QRadioButton;

// The find dialog of a column: a text and a direction (down by default); "Znajdź następny"
// asks for the next match and leaves the dialog open.
class TFindDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TFindDialog(QWidget* parent = nullptr);

    QString FindText() const;
    bool Down() const;

    QLineEdit* EditFindText;
    QRadioButton* RadioButtonUp;
    QRadioButton* RadioButtonDown;
    QPushButton* ButtonFindNext;
    QPushButton* ButtonCancel;

signals:
    void Find();
};
