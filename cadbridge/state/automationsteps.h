#pragma once

#include "platform/automationerror.h"

#include <functional>

// A step of an automation call whose failure does not matter (a setting the CAD may lack, a
// value put back afterwards): its automation error is dropped and the operation goes on.
inline void vkIgnoringAutomationErrors(const std::function<void()>& step)
{
    try {
        step();
    } catch (const platform::AutomationError&) {
    }
}
