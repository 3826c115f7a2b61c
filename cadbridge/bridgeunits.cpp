/*
 * Building this object prepares the shared bridge state and destroying it takes that state down.
 */
#include "cadbridge/bridgeunits.h"

#include "cadbridge/bridgestate.h"
#include "cadbridge/cadkinds.h"
#include "cadbridge/olemessagefilter.h"
#include "cadbridge/operationframe.h"
#include "cadbridge/symbologycache.h"
#include "cadbridge/vkfrm.h"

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
    // The CAD link is released while the message filter is still registered and before the shared
    // state is reset.
    vkReleaseCadLink();
    RevokeOleMessageFilter();
    vkResetBridgeState();
    vkResetSymbologyCache();
}
