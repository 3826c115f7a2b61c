#pragma once

#include "common/pointerform.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class TValEdit;

// "Ustawienia eksportu do TANGO": the file, table and attribute a closed area is exported to,
// and how its new points are numbered. Created on first use and kept, so the choices stay.
class TTangoExportSetupFrm : public TPointerform
{
    Q_OBJECT
public:
    explicit TTangoExportSetupFrm(QWidget* mainWindow = nullptr);

    // The file button: a name chosen without an extension gets ".tng".
    void FilenameEdit1Dialog();

    QLineEdit* FilenameEdit1;
    QToolButton* FilenameButton1;
    QComboBox* ComboBox1; // "Nazwa tabeli:"
    QComboBox* ComboBox2; // "Nazwa atrybutu:"
    QLineEdit* Edit1;     // prefix of new point numbers
    TValEdit* ValEdit1;   // the first new number
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
};
