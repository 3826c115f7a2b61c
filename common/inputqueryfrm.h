#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// The small modal window of the input query, the input box and the information box.
class TOvInputQueryFrm : public QDialog
{
    Q_OBJECT
public:
    explicit TOvInputQueryFrm(QWidget* parent = nullptr);

    // The information box: the text and its single button only.
    void showAsInfoBox();

    QLabel* Label1;
    QLineEdit* Edit1;
    QPushButton* BitBtn1; // OK
    QPushButton* BitBtn2; // Anuluj
    QPushButton* BitBtn3; // OK of the information box
    bool rslt = false;    // OK was pressed

private:
    void BitBtn1Click();
};
