#pragma once

#include "tools/grids/gridrequest.h"

#include <QDialog>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class TValEdit;

// "Generator siatki ": a regular grid over a range of survey coordinates, drawn as cells or
// blocks, crosses or numbers at the nodes, or as the map sheets of a scale, or written to a text
// file. The range comes from the edits, the drawing, the selection, a sheet designation or two
// points picked in the CAD.
class TGenSiatkiF : public QDialog
{
    Q_OBJECT
public:
    explicit TGenSiatkiF(QWidget* parent = nullptr);

    TValEdit* exmin;
    TValEdit* exmax;
    TValEdit* eymin;
    TValEdit* eymax;
    QGroupBox* RGstep; // "Odstępy"
    QRadioButton* RGstepStandard;
    QRadioButton* RGstepExact;
    QComboBox* CBsc;
    TValEdit* estep;
    QGroupBox* RGout; // "Rodzaj siatki"
    QRadioButton* RGoutCells;
    QRadioButton* RGoutCrosses;
    QRadioButton* RGoutNumbers;
    QRadioButton* RGoutSheets;
    QComboBox* AcBlk;
    QCheckBox* ChBround;
    QLineEdit* Edtprzedr;
    QPushButton* BitBtnSize;
    QMenu* MenuSize;
    QAction* MenuDrawingRange;
    QAction* MenuSelectedRange;
    QAction* MenuSheetRange;
    QAction* MenuPickedRange;
    QPushButton* BtnDraw;
    QPushButton* BtnTxt;
    QPushButton* BtnClose;

    // What the window would draw (or export) now.
    GridRequest Request(GridKind kind) const;

    void BtnDrawClick();
    void BtnTxtClick();
    // The range commands of "Określ rozmiar...".
    void DrawingRangeClick();
    void SelectedRangeClick();
    void SheetRangeClick();
    void PickedRangeClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setRange(double xmin, double ymin, double xmax, double ymax);
    // The choices of the connected CAD: blocks for the AutoCAD family, no cells where the CAD
    // has neither.
    void fitToCad();
};
