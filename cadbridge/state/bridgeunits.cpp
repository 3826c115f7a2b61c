/*
 * Brackets the bridge's run: the constructor sets up what the other units expect to find, and the
 * destructor takes it down.
 */
#include "cadbridge/state/bridgeunits.h"

#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/attach/olemessagefilter.h"
#include "cadbridge/state/operationframe.h"
#include "cadbridge/symbology/symbologycache.h"
#include "cadbridge/windows/vkfrm.h"

BridgeUnits::BridgeUnits()
{
    vkSetAllowedCadKinds({CadKind::Ustn7, CadKind::Ustn, CadKind::Acad, CadKind::AcadR14,
                          CadKind::Icad, CadKind::TurboCad, CadKind::DesignCad,
                          CadKind::CorelDraw});
    vkFrm = std::make_unique<TvkFrm>();
    vkClearDrawingLispFlags();
    RegisterOleMessageFilter();
}

BridgeUnits::~BridgeUnits()
{
    // The link is released first, while its objects are still held in the globals that
    // vkResetBridgeState empties.
    vkReleaseCadLink();
    RevokeOleMessageFilter();
    vkResetBridgeState();
    vkResetSymbologyCache();
}
