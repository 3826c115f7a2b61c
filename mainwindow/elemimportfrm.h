#pragma once

#include "common/pointerform.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QToolButton;
struct ElementImportForm;

// "Import elementów": which properties of the picked element identify the elements to convert,
// and where the operation is recorded. Created on first use and kept, so the ticks stay. It
// stays on top of the CAD; "Importuj" needs one of layer, colour, line style and weight.
class TElemImportFrm : public TPointerform
{
    Q_OBJECT
public:
    explicit TElemImportFrm(QWidget* mainWindow = nullptr);

    // The controls as the form prepares them, and the form as the user left them.
    void load(const ElementImportForm& form);
    void store(ElementImportForm& form) const;

    // "Importuj": closes with OK when a property that searches the drawing is ticked.
    void BitBtn1Click();
    // The file buttons: the chosen name gets the extension when it has another one.
    void FilenameEditSimDialog();
    void FilenameEditScrDialog();
    // The name with ".sim" (or the extension given) added unless it ends in it, any case.
    static QString WithExtension(const QString& fileName, const QString& extension);

    QLabel* LabelInfo;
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
    QToolButton* FilenameButtonSim;
    QCheckBox* CheckBoxScr;
    QLineEdit* FilenameEditScr;
    QToolButton* FilenameButtonScr;
    QCheckBox* CheckBoxConfirmImport;
    QCheckBox* CheckBoxDisableDstLayer;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

private:
    void chooseFile(QLineEdit* edit, const QString& filter, const QString& title,
                    const QString& extension);
};
