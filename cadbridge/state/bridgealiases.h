#pragma once

#include "cadbridge/state/bridgestate.h"

// Other names under which parts of the program know some bridge globals. Each is a reference to
// the one global, never a second variable.
inline platform::AutoValue& vkCadApplication = vkApp;
inline platform::AutoValue& vkCadDoc = vkDocument;
inline platform::AutoValue& vkUstnApplication = vkAppIntf;
inline QString& vkLastElementHandle = vkPlacedHandle;

// Further names of the same kind, for the globals of the placement (not declared here):
// vkLastElementXData is vkPendingAttributes and vkWaitForPlacement is vkLockWhileDrawing.
// Declare each once, under its first name, and add the other name here.
