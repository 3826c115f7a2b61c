#pragma once

#include "common/planepoint.h"
#include "platform/autovalue.h"
#include "tools/closeline/closingcorners.h"

#include <QDialog>

#include <functional>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TValEdit;

// "Zamknięcie polilinii": the ways of closing an outline the user left open. The caller puts
// the element into Element, calls CloseGeometry, shows the window modally, and on OK takes
// Element back as the element drawn (an option may have put another element there). Every
// option changes the element whole or not at all: on Cancel the element is as drawn.
class TCloseLineFrm : public QDialog
{
    Q_OBJECT
public:
    explicit TCloseLineFrm(QWidget* parent = nullptr);

    platform::AutoValue Element;

    // Reads the element and offers the closings it allows, with their corners.
    void CloseGeometry();

    QLabel* Label1;
    QPushButton* BitBtn1; // "Zwykłe domknięcie"
    QPushButton* BitBtn2; // "Przecięcie"
    QPushButton* BitBtn3; // "Prostopadle do pierwszego odcinka"
    QPushButton* BitBtn4; // "Prostopadle do ostatniego odcinka"
    QPushButton* BitBtn5; // "Przecięcie prostopadłych"
    QGroupBox* GroupBox1;
    QPushButton* BitBtn6; // "Jako obiekt wydłużony"
    QLabel* Label2;
    TValEdit* EditOffset;
    QRadioButton* RadioButtonL;
    QRadioButton* RadioButtonC;
    QRadioButton* RadioButtonR;
    QPushButton* BitBtnClose; // "Nie zamykaj polilinii"

    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void BitBtn5Click();
    void BitBtn6Click();

    // The element's vertex count as read, and the corners offered for it.
    int VertexCount() const { return m_vertexCount; }
    const ClosingCorners& Corners() const { return m_corners; }

protected:
    // FormClose: GstarCAD redraws its view after a closing.
    void done(int result) override;

private:
    // The option's bridge calls on the link; OK when they all succeeded.
    void closeWith(const std::function<bool(platform::AutoValue&)>& option);

    int m_vertexCount = 0;
    ClosingCorners m_corners;
    // A restricted MicroStation has no band for the rest of the run.
    bool m_bandRestricted = false;
};
