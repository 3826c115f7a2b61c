/*
 * Starts the manual interpolation from two toolbar buttons that share one settings window, made on
 * first use. Because it is shared, the second button works with what was set through the first.
 * Before the tool starts, both commands drop the main window's topmost state and bring the CAD to
 * the front; afterwards they restore that state from the setting.
 */
#include "mainwindow/velmarfrm.h"

#include "cadbridge/attach/cadwindow.h"
#include "common/windowutils.h"
#include "tools/interpolation/interpolatsetupfrm.h"

#include <QAction>
#include <QToolBar>

TInterpolatSetupFrm& TVelmarFrm::interpolation()
{
    // The lambda asks for the tables when it is called, so tables loaded later still count.
    if (!m_interpolation)
        m_interpolation = new TInterpolatSetupFrm(this, m_coordinateTables, [this] { return m_coordinateTables.Exists(); });
    return *m_interpolation;
}

// "Ustawienia - interpolacja ręczna": the settings, and with OK the tool at once.
void TVelmarFrm::ToolbarButton9711Click()
{
    TInterpolatSetupFrm& setup = interpolation();
    SetTopMost(this, false);
    if (setup.exec() == QDialog::Accepted) {
        vkActivateCadWindow();
        setup.Interpolate();
    }
    // Reached after Cancel too, so the window gets its topmost state back either way.
    SetTopMost(this, StayOnTop());
}

// "Interpolacja ręczna": the tool with the settings as they are.
void TVelmarFrm::ToolbarButton9712Click()
{
    SetTopMost(this, false);
    TInterpolatSetupFrm& setup = interpolation();
    vkActivateCadWindow();
    setup.Interpolate();
    SetTopMost(this, StayOnTop());
}

void TVelmarFrm::fillInterpolationToolbar()
{
    QAction* settings = ToolbarInterpolat->addAction(QStringLiteral("Ustawienia - interpolacja ręczna"));
    settings->setObjectName(QStringLiteral("ToolbarButton9711"));
    connectCommand(settings, &TVelmarFrm::ToolbarButton9711Click);
    QAction* run = ToolbarInterpolat->addAction(QStringLiteral("Interpolacja ręczna"));
    run->setObjectName(QStringLiteral("ToolbarButton9712"));
    connectCommandInTurn(run, &TVelmarFrm::ToolbarButton9712Click);
}
