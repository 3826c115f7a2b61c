#pragma once

#include "common/pointerform.h"

#include <QChar>
#include <QString>

class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

// "Opis przewodu": the description of a utility line composed from its network kind, type,
// source of the position data, sizes and count, editable in ComboBoxOpis, and where it goes
// against the line. The widths, heights and descriptions confirmed with OK are offered again
// for their kind while the program runs. Made on first use and kept.
class TOpisPrzewFrm : public TPointerform
{
    Q_OBJECT
public:
    explicit TOpisPrzewFrm(QWidget* owner = nullptr);

    QLabel* LabelRodzaj; // "Rodzaj:"
    QComboBox* ComboBoxRodzaj;
    QLabel* LabelTyp;
    QComboBox* ComboBoxTyp;
    QLabel* LabelZRD; // "ZRD:"
    QComboBox* ComboBoxZRD;
    QLabel* LabelSzer;
    QComboBox* ComboBoxSzer;
    QLabel* LabelWys;
    QComboBox* ComboBoxWys;
    QLabel* LabelLi;
    QSpinBox* EditLi;
    QLabel* LabelOpis; // "Opis przewodu:"
    QComboBox* ComboBoxOpis;
    QGroupBox* GroupBoxPozycja;
    QRadioButton* RadioButton1; // "nad linią"
    QRadioButton* RadioButton2; // "pod linią"
    QRadioButton* RadioButton3; // "na linii (przecinanie/zasłanianie)"
    QPlainTextEdit* MemoRecent; // hidden
    QPushButton* BitBtn1; // "OK"
    QPushButton* BitBtn2; // "Anuluj"

    QChar NetworkKind = u' ';
    QString NetworkKindName;
    QChar NetworkType;
    QString TypeCode, WidthCode, HeightCode, CountCode;
    int DialogAnswer = 2; // 1 after OK

    // The kind of the letter chosen beforehand; ' ' (or a letter of no kind) lets the user
    // choose it in the dialog.
    void SelectNetworkKind(QChar kind);

    void ComboBoxRodzajChange();
    void ComboBoxTypChange();
    void TworzOpis();
    void LoadRecent();
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void addRecent(QChar tag, const QString& value);
};
