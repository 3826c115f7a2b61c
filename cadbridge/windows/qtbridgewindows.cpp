/*
 * Turns the bridge's requests for user interaction into modal dialogs and reads the outcome from
 * the dialog or from the shared globals. While detection runs, m_detection lets code called from
 * inside an attempt pause and resume that window.
 */
#include "cadbridge/windows/qtbridgewindows.h"

#include "cadbridge/state/bridgesettings.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/windows/cadnotrunningfrm.h"
#include "cadbridge/windows/choosecadfrm.h"
#include "cadbridge/windows/detectcadfrm.h"
#include "cadbridge/attach/serverregistration.h"
#include "cadbridge/windows/vektocplfrm.h"

#include <utility>

bool QtBridgeWindows::detectCad()
{
    // Each failed attempt stays silent; the caller tells the user when nothing was found.
    const bool showNotRunning = std::exchange(vkShowNotRunning, false);
    {
        TVektodetectFrm window;
        // The previous pointer is kept and put back, so none to the destroyed local window remains
        // and a nested detection gives way to the outer one.
        TVektodetectFrm* const outer = std::exchange(m_detection, &window);
        window.detect();
        m_detection = outer;
    }
    if (vkCadKind == CadKind::None)
        vkRegisterCadWindowWithServer();
    if (vkCadKind == CadKind::Acad && !vkUseOle && vkUseAutoSettings)
        vkMoveDdeAcadToServer();
    vkShowNotRunning = showNotRunning;
    return vkCadKind != CadKind::None;
}

bool QtBridgeWindows::chooseCadKind()
{
    TVektoselectFrm window;
    return window.exec() == TVektoselectFrm::Accepted;
}

void QtBridgeWindows::pauseDetection()
{
    if (m_detection)
        m_detection->pause();
}

void QtBridgeWindows::resumeDetection()
{
    if (m_detection)
        m_detection->resume();
}

void QtBridgeWindows::showCadNotRunning()
{
    TVektorunerrFrm window;
    window.exec();
    if (window.settingsChosen())
        vkShowSettingsDialog(vkCadKind == CadKind::None);
}

bool QtBridgeWindows::runSettingsDialog(bool allPages)
{
    TVektocplFrm dialog;
    // The sheets are reduced before exec(), because showing the dialog fills those that are left.
    dialog.ShowSheetByCAD(vkCadKind, vkCadSubVersion, allPages);
    dialog.exec();
    return dialog.Changed;
}
