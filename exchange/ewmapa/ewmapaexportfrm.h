#pragma once

#include "common/pointerform.h"

class QComboBox;
class QLineEdit;
class QPushButton;

// "Eksport do EWMAPA": the kind and number of the operat every record names.
class TEwMapa_ExportFrm : public TPointerform
{
    Q_OBJECT
public:
    explicit TEwMapa_ExportFrm(QWidget* mainWindow);

    // The record's operat field for the choices made.
    QString OperatText() const;

    QComboBox* ComboOperat;
    QLineEdit* EditOperat;
    QPushButton* BtnOK;
    QPushButton* BtnCancel;
};
