#pragma once

#include <QDialog>

class QListWidget;
class QPushButton;

// The choice window: the list titles of the allowed CAD kinds in the preferred order. OK or a
// double click takes the selected kind, its family name and its settings.
class TVektoselectFrm : public QDialog
{
    Q_OBJECT
public:
    explicit TVektoselectFrm(QWidget* parent = nullptr);

    QListWidget* ListBox1;
    QPushButton* BitBtn1; // OK
    QPushButton* BitBtn2; // Anuluj

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void BitBtn1Click();
};
