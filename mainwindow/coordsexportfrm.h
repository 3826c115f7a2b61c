#pragma once

#include <QDialog>

class QCheckBox;
class QPushButton;

// "Eksport współrzędnych": where a point list goes and what is opened afterwards. Made at
// start-up and kept for the run, so that the boxes stay as the user left them.
class TCoordsExportFrm : public QDialog
{
    Q_OBJECT
public:
    explicit TCoordsExportFrm(QWidget* parent = nullptr);

    QCheckBox* CheckBoxTmp;
    QCheckBox* CheckBoxPV;
    QCheckBox* CheckBoxDefaultApp;
    QCheckBox* CheckBoxShowFolder;
    QPushButton* BitBtnOK;
    QPushButton* BitBtnCancel;
};
