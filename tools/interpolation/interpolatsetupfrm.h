#pragma once

#include "common/pointerform.h"
#include "tools/interpolation/contourmarks.h"

#include <QString>

#include <functional>
#include <optional>

class PointTables;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TValEdit;

// "Ustawienia pomocnika interpolacji ręcznej": where the heights of the two points come from,
// which contours are marked and in which colour, the marks' text height and level, 3D and
// repetition; and the tool itself (Interpolate). Made on first use and kept, so the settings
// last for the run.
class TInterpolatSetupFrm : public TPointerform
{
    Q_OBJECT
public:
    // The coordinate tables of the main window; `tablesExist` tells whether any is attached.
    TInterpolatSetupFrm(QWidget* mainWindow, const PointTables& tables, std::function<bool()> tablesExist);

    QGroupBox* GroupBox1; // "Pobieraj wartość rzędnej z"
    QRadioButton* RadioButtonInterpolatM1;
    QRadioButton* RadioButtonInterpolatM2;
    QRadioButton* RadioButtonInterpolatM3;
    QCheckBox* CheckBoxW1;
    QLineEdit* EditW1;
    QCheckBox* CheckBoxW2;
    QLineEdit* EditW2;
    QCheckBox* CheckBoxW3;
    QLineEdit* EditW3;
    QCheckBox* CheckBoxW4;
    QLineEdit* EditW4;
    QLabel* Label1; // "Wysokość tekstu: "
    TValEdit* EditInterpolatTH;
    QLabel* Label2; // "Warstwa: "
    QLineEdit* EditInterpolatLayer;
    QCheckBox* CheckBoxInterpolat3D;
    QCheckBox* CheckBoxInterpolatRepeat;
    QPushButton* BitBtn1; // "OK"
    QPushButton* BitBtn2; // "Anuluj"

    // Pairs of points picked in the CAD and their marks drawn, until a pick is cancelled (or
    // after one pair without "Powtarzaj"). The CAD's level, colour and text settings are
    // those of before afterwards.
    void Interpolate();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The table choice only while a table is attached; the height texts otherwise.
    void applyTableChoice();
    std::optional<HeightPoint> pickHeightText(const QString& prompt, const QString& again);
    std::optional<HeightPoint> pickModelPoint(const QString& prompt);
    std::optional<HeightPoint> pickTablePoint(const QString& prompt, const QString& again);
    void drawMark(const ContourMark& mark);

    const PointTables& m_tables;
    std::function<bool()> m_tablesExist;
};
