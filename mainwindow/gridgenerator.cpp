#include "mainwindow/velmarfrm.h"

#include "common/valedit.h"
#include "common/windowutils.h"
#include "mainwindow/configoptions.h"
#include "tools/grids/gensiatkif.h"

#include <QComboBox>

#include <cmath>

// "Generator siatki krzyży": the window shown modally with the default scale, the main window
// minimised meanwhile.
void TVelmarFrm::Generatorsiatki1Click()
{
    const bool onTop = StayOnTop();
    SetTopMost(this, false);
    const Qt::WindowStates state = windowState();
    showMinimized();
    {
        TGenSiatkiF grid(this); // modal to the program's windows, never to the CAD's
        grid.CBsc->setCurrentText(QString::number(std::lround(double(m_options->ValEditDefScale->value()))));
        grid.exec();
    }
    setWindowState(state);
    SetTopMost(this, onTop);
    activateWindow();
}
