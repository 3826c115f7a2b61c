#pragma once

#include "tools/heights/heighttext.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TValEdit;

// "Translacja i zaokrąglanie rzędnych": the options of the command that rewrites the height
// descriptions of the map. Accepted only by "Start", with a range whose minimum is not above
// its maximum.
class TTransHfrm : public QDialog
{
    Q_OBJECT
public:
    explicit TTransHfrm(QWidget* parent = nullptr);

    // Shows the window modally; true when "Start" closed it.
    bool Execute();
    bool Accepted() const { return m_accepted; }
    // The options as the controls stand; the search radius is the main window's.
    HeightTextOptions Options(double searchRadius) const;

    QRadioButton* RadioButtonDH;
    TValEdit* ValEditDH;
    QRadioButton* RadioButtonUpd;
    QCheckBox* CheckBoxHRange;
    QLabel* LabelHmin;
    TValEdit* ValEditHmin;
    QLabel* LabelHmax;
    TValEdit* ValEditHmax;
    QRadioButton* RadioButtonOrg;
    QRadioButton* RadioButtonPrec;
    QSpinBox* SpinEditPrec;
    QCheckBox* CheckBox3D;
    QPushButton* BitBtn1; // "Start"
    QPushButton* BitBtn2; // "Anuluj"

    void FormShow();
    void BitBtn1Click();
    void RadioButtonDHClick();
    void CheckBoxHRangeClick();
    void RadioButtonPrecClick();

private:
    bool m_accepted = false;
};
