#pragma once

#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/placementstate.h"

// Other names under which parts of the program know some bridge globals. Each is a reference to
// the one global, never a second variable.
inline platform::AutoValue& vkCadApplication = vkApp;
inline platform::AutoValue& vkCadDoc = vkDocument;
inline platform::AutoValue& vkUstnApplication = vkAppIntf;
inline QString& vkLastElementHandle = vkPlacedHandle;
inline QString& vkLastElementXData = vkPendingAttributes;
inline bool& vkWaitForPlacement = vkLockWhileDrawing;
