/*
 * Installs and removes the retry policy for calls to a busy CAD; registering hands over a new
 * BusyCallRetry.
 */
#include "cadbridge/attach/olemessagefilter.h"

#include "platform/callretry.h"

#include <memory>

void RegisterOleMessageFilter()
{
    platform::CallRetry::instance().registerMessageFilter(
        std::make_shared<platform::BusyCallRetry>());
}

void RevokeOleMessageFilter()
{
    platform::CallRetry::instance().revokeMessageFilter();
}
