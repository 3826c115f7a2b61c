#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
struct ElementImportForm;

// "Import elementów": which properties of the picked element identify the elements to convert,
// and where the operation is recorded. Created on first use and kept, so the ticks stay.
class TElemImportFrm : public QDialog
{
    Q_OBJECT
public:
    explicit TElemImportFrm(QWidget* parent = nullptr);

    // The controls as the form prepares them, and the form as the user left them.
    void load(const ElementImportForm& form);
    void store(ElementImportForm& form) const;

    QCheckBox* CheckBoxLA;
    QCheckBox* CheckBoxCO;
    QCheckBox* CheckBoxLS;
    QCheckBox* CheckBoxWT;
    QCheckBox* CheckBoxTH;
    QCheckBox* CheckBoxTW;
    QCheckBox* CheckBoxFT;
    QCheckBox* CheckBoxSN;
    QCheckBox* CheckBoxRT;
    QSpinBox* EditRT;
    QComboBox* ComboBoxType;
    QCheckBox* CheckBoxSim;
    QLineEdit* FilenameEditSim;
    QCheckBox* CheckBoxScr;
    QLineEdit* FilenameEditScr;
    QCheckBox* CheckBoxConfirmImport;
    QCheckBox* CheckBoxDisableDstLayer;
    QPushButton* BitBtnOK;
    QPushButton* BitBtnCancel;
};
