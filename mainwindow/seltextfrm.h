#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

// "Wstawianie tekstu": a list of recommended values and, when its panel is shown, a free text
// line. The result is the chosen or typed text, empty when nothing was chosen.
class TSelTextFrm : public QDialog
{
    Q_OBJECT
public:
    explicit TSelTextFrm(QWidget* parent = nullptr);

    const QString& result() const { return m_result; }
    // The value of a list item: its text up to " (" or, after that, up to "(" when either comes
    // after the first character ("ul. (ulica)" gives "ul.").
    static QString ItemValue(const QString& item);

    QLabel* Label1;
    QListWidget* ListBox1;
    QWidget* PanelEd;
    QLineEdit* Edit1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BitBtn1Click();
    void ListBox1DblClick();

    QString m_result;
};
