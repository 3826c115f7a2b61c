/*
 * Simulates time for code that sleeps or waits for timers. Time moves in advanceTo, which runs the
 * scheduled actions and fires the timers that have fallen due; sleepMs, advance and the automatic
 * tick all end there. Clock and timers hold plain pointers to each other, so whichever is
 * destroyed first must unlink itself from the other.
 */
#include "common/manualclock.h"

#include <algorithm>
#include <limits>

class ManualTimer : public ClockTimer
{
public:
    ManualTimer(ManualClock* clock, QObject* parent)
        : ClockTimer(parent)
        , m_clock(clock)
    {
    }
    ~ManualTimer() override
    {
        if (m_clock)
            m_clock->forget(this);
    }

    // A running timer keeps its due time; the new interval counts from the next tick or start.
    void setInterval(int milliseconds) override { m_interval = std::max(0, milliseconds); }
    int interval() const override { return m_interval; }
    void start() override
    {
        if (!m_clock)
            return;
        m_active = true;
        m_due = m_clock->nowMs() + m_interval;
        m_clock->timerStarted();
    }
    void stop() override { m_active = false; }
    bool isActive() const override { return m_active; }

    qint64 due() const { return m_due; }
    void detach() { m_clock = nullptr; }
    // At least 1 ms is added, or a timer with interval 0 would stay due and advanceTo would never
    // end. A timer of 50 ms that was due at 100 and fires at 250 is next due at 300; the ticks
    // missed in between are not made up.
    void fire()
    {
        // The next tick is counted from now, as a timer that was late does.
        m_due = m_clock->nowMs() + std::max(1, m_interval);
        emit timeout();
    }

private:
    ManualClock* m_clock;
    int m_interval = 0;
    bool m_active = false;
    qint64 m_due = 0;
};

ManualClock::ManualClock(qint64 startMs)
    : m_now(startMs)
    , m_context(std::make_unique<QObject>())
{
}

ManualClock::~ManualClock()
{
    // Timers can outlive the clock; without this their destructors would call forget on a dead
    // object.
    for (ManualTimer* timer : m_timers)
        timer->detach();
}

void ManualClock::sleepMs(int milliseconds)
{
    // The value is recorded as asked for, even a negative one, which moves the clock by nothing.
    m_sleeps.push_back(milliseconds);
    // A sleeping thread processes no events, so timers only fall due; they fire afterwards.
    advanceTo(m_now + std::max(0, milliseconds), false);
}

ClockTimer* ManualClock::createTimer(QObject* parent)
{
    auto* timer = new ManualTimer(this, parent);
    m_timers.push_back(timer);
    return timer;
}

void ManualClock::advance(qint64 milliseconds)
{
    advanceTo(m_now + std::max<qint64>(0, milliseconds), true);
}

void ManualClock::at(qint64 timeMs, std::function<void()> action)
{
    m_actions.push_back({timeMs, std::move(action)});
}

void ManualClock::setAutoAdvance(bool on)
{
    m_autoAdvance = on;
    // Timers started while this was off posted no tick, so one is posted now.
    if (on)
        scheduleAutoTick();
}

void ManualClock::advanceTo(qint64 target, bool fireTimers)
{
    // Every round searches afresh, because an action or a timer's slot may add actions and start,
    // stop or delete timers.
    for (;;) {
        if (runNextDueAction(target))
            continue;
        if (!fireTimers)
            break;
        ManualTimer* timer = nextDueTimer(target);
        if (!timer)
            break;
        m_now = std::max(m_now, timer->due());
        timer->fire();
    }
    // An action or slot may have advanced the clock beyond target itself; time must not run back.
    m_now = std::max(m_now, target);
}

bool ManualClock::runNextDueAction(qint64 limit)
{
    auto next = m_actions.end();
    // The strict comparison lets the action added first win among those of equal time.
    for (auto it = m_actions.begin(); it != m_actions.end(); ++it)
        if (it->time <= limit && (next == m_actions.end() || it->time < next->time))
            next = it;
    if (next == m_actions.end())
        return false;
    // An action may schedule others or advance the clock itself: take it out first.
    auto action = std::move(next->run);
    m_now = std::max(m_now, next->time);
    m_actions.erase(next);
    action();
    return true;
}

ManualTimer* ManualClock::nextDueTimer(qint64 limit) const
{
    ManualTimer* next = nullptr;
    for (ManualTimer* timer : m_timers)
        if (timer->isActive() && timer->due() <= limit && (!next || timer->due() < next->due()))
            next = timer;
    return next;
}

void ManualClock::timerStarted()
{
    scheduleAutoTick();
}

void ManualClock::scheduleAutoTick()
{
    if (!m_autoAdvance || m_tickPosted)
        return;
    m_tickPosted = true;
    // Queued, so the tick runs from the event loop and not inside start(). With m_context as
    // receiver, a tick still waiting is dropped when the clock is destroyed.
    QMetaObject::invokeMethod(
        m_context.get(), [this] { autoTick(); }, Qt::QueuedConnection);
}

void ManualClock::autoTick()
{
    // Cleared first, so that a timer started by a slot during this tick can post the next one.
    m_tickPosted = false;
    if (!m_autoAdvance)
        return;
    ManualTimer* timer = nextDueTimer(std::numeric_limits<qint64>::max());
    if (!timer)
        return;
    advanceTo(std::max(m_now, timer->due()), true);
    scheduleAutoTick();
}

void ManualClock::forget(ManualTimer* timer)
{
    m_timers.erase(std::remove(m_timers.begin(), m_timers.end(), timer), m_timers.end());
}
