#pragma once

#include "platform/autovalue.h"

#include <chrono>
#include <memory>
#include <vector>

namespace platform {

using Milliseconds = std::chrono::milliseconds;

// The time the seam waits on, so that tests wait in no real time.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual Milliseconds now() const = 0;
    virtual void sleep(Milliseconds duration) = 0;
};

class SystemClock final : public Clock
{
public:
    Milliseconds now() const override;
    void sleep(Milliseconds duration) override;
};

// Time moves only when someone sleeps or the test advances it.
class ManualClock final : public Clock
{
public:
    Milliseconds now() const override { return m_now; }
    void sleep(Milliseconds duration) override;
    void advance(Milliseconds duration) { m_now += duration; }
    const std::vector<Milliseconds>& sleeps() const { return m_sleeps; }

private:
    Milliseconds m_now{0};
    std::vector<Milliseconds> m_sleeps;
};

enum class RejectType { Rejected = 1, RetryLater = 2 };

// What the caller does with a call that the callee rejected: the message filter of automation.
class MessageFilter
{
public:
    virtual ~MessageFilter() = default;
    // Milliseconds to wait before the call is made again, or a negative value to fail it.
    // Elapsed is the time since the call was first made.
    virtual int retryRejectedCall(Milliseconds elapsed, RejectType type) = 0;
};

// A call rejected as "retry later" is made again after 99 ms; an outright rejection fails at
// once. A callee still busy after the time limit fails the call as well, so that a CAD stuck in
// a dialog cannot hold the program for ever.
class BusyCallRetry final : public MessageFilter
{
public:
    static constexpr int kRetryDelay = 99;
    static constexpr Milliseconds kDefaultTimeLimit{60000};

    explicit BusyCallRetry(Milliseconds timeLimit = kDefaultTimeLimit)
        : m_timeLimit(timeLimit)
    {
    }

    int retryRejectedCall(Milliseconds elapsed, RejectType type) override;

private:
    Milliseconds m_timeLimit;
};

// The message filter of the program's thread and the clock that its waits run on. Without a
// filter every rejected call fails at once, as automation does by default.
class CallRetry
{
public:
    static CallRetry& instance();

    // Puts the filter in place; the one registered before is released.
    void registerMessageFilter(std::shared_ptr<MessageFilter> filter);
    void revokeMessageFilter() { m_filter.reset(); }
    std::shared_ptr<MessageFilter> messageFilter() const { return m_filter; }

    // nullptr puts the system clock back.
    void setClock(std::shared_ptr<Clock> clock);
    std::shared_ptr<Clock> clock() const { return m_clock; }

    // Makes the call, and again each time the callee rejects it and the filter says to retry.
    // A call that is not retried fails with CallRejected.
    template <class Attempt>
    AutoValue run(Attempt&& attempt)
    {
        // Held for the whole call: a clock replaced meanwhile stays alive until it ends.
        const std::shared_ptr<Clock> clock = m_clock;
        const Milliseconds start = clock->now();
        for (;;) {
            try {
                return attempt();
            } catch (const AutomationError& error) {
                waitOrRethrow(error, *clock, start);
            }
        }
    }

private:
    CallRetry();
    // Inside the handler of a failed attempt: waits as the filter says, or raises.
    void waitOrRethrow(const AutomationError& error, Clock& clock, Milliseconds start);

    std::shared_ptr<MessageFilter> m_filter;
    std::shared_ptr<Clock> m_clock;
};

} // namespace platform
