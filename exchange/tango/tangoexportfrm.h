#pragma once

#include "common/pointerform.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "Eksport do TANGO": the notification number, coordinate system, data method and the version
// of the format (which layer column and number key).
class TTANGO_ExportFrm : public TPointerform
{
    Q_OBJECT
public:
    explicit TTANGO_ExportFrm(QWidget* mainWindow);

    // FormShow: a format whose layer column the configuration lacks cannot be chosen.
    void prepare(bool hasGeoInfoV, bool hasGeoInfo6);
    bool geoInfo6() const;

    QLineEdit* EditOperat;
    QComboBox* EditCS;
    QLineEdit* EditMPD;
    QRadioButton* RadioButtonGIV;
    QRadioButton* RadioButtonGI6;
    QPushButton* BtnOK;
    QPushButton* BtnCancel;
};
