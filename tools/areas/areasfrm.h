#pragma once

#include "tools/areas/areasrun.h"

#include <QWidget>

#include <functional>

class ActivationHost;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Obliczenia powierzchni": the layers of the parcel boundaries and of their numbers, the
// options of the report, and "Analizuj i oblicz", which runs the analysis of the drawing. A
// window of its own beside the CAD, made on first use and kept; what is typed stays for the
// next run.
class TAreasFrm : public QWidget
{
    Q_OBJECT
public:
    // The main window steps aside for a pick in the CAD; its "Zawsze na wierzchu" decides the
    // window's band.
    TAreasFrm(ActivationHost& host, AreasTables tables, std::function<bool()> stayOnTop,
              QWidget* parent = nullptr);

    QLabel* Label1; // "Warstwa granic działek"
    QLineEdit* EditLayerLines;
    QPushButton* ButtonGetLevelLines;
    QLabel* Label2; // "Warstwa numerów działek"
    QLineEdit* EditLayerTexts;
    QPushButton* ButtonGetLevelTexts;
    QCheckBox* CheckBoxOnlyWithNumber;
    QCheckBox* CheckBoxSetNewNr;
    QLineEdit* Edit1;
    QCheckBox* CheckBoxEwMapaOut;
    QPushButton* Button1; // "Analizuj i oblicz"

    void Button1Click();
    // Both layer buttons: the layer of the element picked goes into the box of the button.
    void ButtonGetLevelClick(QLineEdit* target);
    void CheckBoxSetNewNrClick();
    void FormActivate();

    // The analysis as the controls ask for it.
    AreasRequest Request() const;

protected:
    bool event(QEvent* event) override;

private:
    ActivationHost& m_host;
    AreasTables m_tables;
    std::function<bool()> m_stayOnTop;
};
