#pragma once

#include "common/pointerform.h"

#include <QString>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

// "Opis piętrowy": the upper and the lower elevation(s) of a manhole or a height pair, the
// precision of a computed difference and the line under the texts or the leader. The engine
// puts it into one of two layouts before each use (SetConduitLayout: "Rzędna przewodu", one
// elevation) and reads TopText, BottomText, DialogAnswer, the line choice and the precision.
// Made on first use and kept; what was typed stays for the next run.
class TOpisStudzFrm : public TPointerform
{
    Q_OBJECT
public:
    explicit TOpisStudzFrm(QWidget* owner = nullptr);

    QLabel* Label2; // "Góra:"
    QLineEdit* EditG;
    QLabel* Label3; // "Dół:" or "Różnica:"
    QLineEdit* EditD;
    QCheckBox* CheckBox1; // "Rzędna dolna jako różnica"
    QLabel* Label4;       // "Precyzja:"
    QSpinBox* SpinEditPrec;
    QLabel* Label1; // the lower elevation or the difference, black or red
    QGroupBox* GroupBox1;
    QRadioButton* RadioButtonUnderline;
    QRadioButton* RadioButtonLeft;
    QRadioButton* RadioButtonRight;
    QRadioButton* RadioButtonNone;
    QRadioButton* RadioButtonRotate;
    QPushButton* BitBtn1; // "OK"
    QPushButton* BitBtn2; // "Anuluj"

    QString TopText;
    QString BottomText;
    int DialogAnswer = 2; // 1 after OK

    // "Kropka jako separator dziesiętny" of the main window, as it stands when the engine
    // shows the dialog.
    bool DecimalSeparatorDot = false;

    // The standard layout ("Opis piętrowy": upper and lower fields, underline or leader) or
    // the conduit one ("Rzędna przewodu": one elevation, on the conduit or as a text).
    void SetConduitLayout(bool conduit);
    bool ConduitLayout() const { return m_conduit; }

    void EditGChange();
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool m_conduit = false;
};
