#pragma once

#include "platform/automationerror.h"

#include <gtest/gtest.h>

#include <functional>

// How an automation call fails; a call that does not fail fails the test.
inline platform::AutomationError::Kind automationFailure(const std::function<void()>& call)
{
    try {
        call();
    } catch (const platform::AutomationError& error) {
        return error.kind();
    }
    ADD_FAILURE() << "the call did not fail";
    return platform::AutomationError::Kind::Failed;
}
