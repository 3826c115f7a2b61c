/*
 * Runs the CAD detection and the bridge's dialogs, each in a window that lives only for the call.
 * While detectCad runs, m_detection points to its window, so pauseDetection and resumeDetection
 * reach the attempt in progress and do nothing when the pointer is null. The CAD found is read
 * back from the shared vkCadKind.
 */
#include "cadbridge/qtbridgewindows.h"

#include "cadbridge/bridgesettings.h"
#include "cadbridge/bridgestate.h"
#include "cadbridge/cadkinds.h"
#include "cadbridge/cadnotrunningfrm.h"
#include "cadbridge/choosecadfrm.h"
#include "cadbridge/detectcadfrm.h"
#include "cadbridge/serverregistration.h"
#include "cadbridge/vektocplfrm.h"

#include <utility>

bool QtBridgeWindows::detectCad()
{
    // Each failed attempt stays silent; the caller tells the user when nothing was found.
    const bool showNotRunning = std::exchange(vkShowNotRunning, false);
    {
        TVektodetectFrm window;
        TVektodetectFrm* const outer = std::exchange(m_detection, &window);
        window.detect();
        // Put back before the window goes out of scope, so the pointer does not outlive it; a
        // nested detection returns to the outer one.
        m_detection = outer;
    }
    if (vkCadKind == CadKind::None)
        vkRegisterCadWindowWithServer();
    if (vkCadKind == CadKind::Acad && !vkUseOle && vkUseAutoSettings)
        vkMoveDdeAcadToServer();
    // Restored only after the registration steps, so they run with the message off too.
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
    dialog.ShowSheetByCAD(vkCadKind, vkCadSubVersion, allPages);
    dialog.exec();
    return dialog.Changed;
}
