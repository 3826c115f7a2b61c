/*
 * Decides what happens after a rejected call: wait and let CallRetry::run try again, or fail. run
 * passes each AutomationError to waitOrRethrow, which asks the registered filter for a delay and
 * sleeps on the clock that run holds. Returning means another attempt; throwing ends the call.
 */
#include "platform/callretry.h"

#include <thread>

namespace platform {

Milliseconds SystemClock::now() const
{
    // The steady clock ignores changes to the system time, so elapsed times cannot jump.
    return std::chrono::duration_cast<Milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
}

void SystemClock::sleep(Milliseconds duration)
{
    std::this_thread::sleep_for(duration);
}

void ManualClock::sleep(Milliseconds duration)
{
    m_sleeps.push_back(duration);
    m_now += duration;
}

int BusyCallRetry::retryRejectedCall(Milliseconds elapsed, RejectType type)
{
    // The limit is tested before the wait, so a call can outlast it: at 59994 ms of 60000 it still
    // waits 99 ms more.
    if (type != RejectType::RetryLater || elapsed >= m_timeLimit)
        return -1;
    return kRetryDelay;
}

CallRetry::CallRetry()
    : m_clock(std::make_shared<SystemClock>())
{
}

CallRetry& CallRetry::instance()
{
    static CallRetry retry;
    return retry;
}

void CallRetry::registerMessageFilter(std::shared_ptr<MessageFilter> filter)
{
    m_filter = std::move(filter);
}

void CallRetry::setClock(std::shared_ptr<Clock> clock)
{
    // m_clock is never left null, since run uses it unchecked.
    m_clock = clock ? std::move(clock) : std::make_shared<SystemClock>();
}

void CallRetry::waitOrRethrow(const AutomationError& error, Clock& clock, Milliseconds start)
{
    using Kind = AutomationError::Kind;
    // A bare throw passes on the exception being handled, so this must run inside a catch block.
    if (error.kind() != Kind::RetryLater && error.kind() != Kind::CallRejected)
        throw;
    const RejectType type =
        error.kind() == Kind::RetryLater ? RejectType::RetryLater : RejectType::Rejected;
    // The copy keeps the filter alive if it is replaced or revoked during its own call.
    const std::shared_ptr<MessageFilter> filter = m_filter;
    const int delay = filter ? filter->retryRejectedCall(clock.now() - start, type) : -1;
    if (delay < 0) {
        if (type == RejectType::Rejected)
            throw;
        throw AutomationError(
            Kind::CallRejected,
            QStringLiteral("Wywołanie odrzucone, program zajęty: %1").arg(error.message()));
    }
    clock.sleep(Milliseconds(delay));
}

} // namespace platform
