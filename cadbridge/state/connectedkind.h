#pragma once

#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"

// Which branch of an operation the connected CAD takes.

inline bool vkIsMicroStation()
{
    return vkCadKind == CadKind::Ustn7 || vkCadKind == CadKind::Ustn;
}

// AutoCAD R14, the AutoCAD family and the IntelliCAD family.
inline bool vkIsAcadFamily()
{
    return vkCadKind == CadKind::AcadR14 || vkCadKind == CadKind::Acad ||
           vkCadKind == CadKind::Icad;
}

// The AutoCAD family and the IntelliCAD family (not R14).
inline bool vkIsAcadOrIcad()
{
    return vkCadKind == CadKind::Acad || vkCadKind == CadKind::Icad;
}

// MicroStation V8 or later over automation.
inline bool vkIsUstnAutomation()
{
    return vkCadKind == CadKind::Ustn && vkUseOle;
}

// An AutoCAD- or IntelliCAD-family CAD over automation (not R14).
inline bool vkIsAcadAutomation()
{
    return (vkCadKind == CadKind::Acad || vkCadKind == CadKind::Icad) && vkUseOle;
}
