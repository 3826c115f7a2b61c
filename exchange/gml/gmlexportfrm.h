#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QToolButton;
class TSaveDialogEx;

// "Eksport do GML": the bases to export, the coordinate order, editorial elements, land-cover
// detection, elements without attributes and the difference file. Created on first use and kept
// for the run, so the choices stay. Closing with OK asks for the output file.
class TGML_ExportFrm : public QDialog
{
    Q_OBJECT
public:
    explicit TGML_ExportFrm(QWidget* parent = nullptr);

    // What the window gives after OK: the output file (empty when nothing is to be exported),
    // the earlier file of a difference (empty without) and the filter of the chosen bases
    // between commas: ",EGiB,GESUT,".
    const QString& OutputFileName() const { return m_outputFile; }
    const QString& OldFileName() const { return m_oldFile; }
    const QString& BaseFilter() const { return m_baseFilter; }

    // A difference file needs the GML reader; without it the choice stays disabled.
    // How the window warns (the main window's messages).
    void setMessageHandler(std::function<void(const QString&)> handler) { m_message = std::move(handler); }

    // The bases offered: the entries of the dictionary "odniesienieDoBazy" of the known bases.
    static bool IsKnownBase(const QString& code);

    void FormShow();
    bool FormCloseQuery();
    void FormClose();
    void CheckBoxDiffClick();

    QLabel* Label1;
    QListWidget* CheckListBoxBaseSelect;
    QGroupBox* GroupBox2;
    QRadioButton* RadioButtonGeoCS;
    QRadioButton* RadioButton2;
    QCheckBox* CheckBoxRedakcyjne;
    QCheckBox* CheckBoxCoverProc;
    QCheckBox* CheckBoxEksportBezAtrybutow;
    QCheckBox* CheckBoxDiff;
    QLabel* LabelDiff;
    QLineEdit* EditOldPath;
    QToolButton* ButtonOldPath;
    QPushButton* BtnOK;
    QPushButton* BtnCancel;
    TSaveDialogEx* SaveDialogEx1;

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void chooseOldFile();

    QString m_outputFile;
    QString m_oldFile;
    QString m_baseFilter;
    std::function<void(const QString&)> m_message;
};
