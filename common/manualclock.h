#pragma once

#include "common/clock.h"

#include <functional>
#include <memory>
#include <vector>

class ManualTimer;

// A clock that moves only when told to: sleeps return at once and advance it, timers fire when
// it is advanced. With auto-advance on (the default) an active timer makes the clock jump to the
// timer's next tick as soon as control is back in an event loop, so a modal window with a timer
// runs through its ticks in no real time. Actions scheduled with `at` run when the clock reaches
// their time, before a timer due at the same moment; tests use them to act "while the CAD works".
class ManualClock : public Clock
{
public:
    explicit ManualClock(qint64 startMs = 0);
    ~ManualClock() override;

    qint64 nowMs() const override { return m_now; }
    void sleepMs(int milliseconds) override;
    ClockTimer* createTimer(QObject* parent) override;

    // Moves the clock by `milliseconds`, running due actions and firing due timers in time order.
    void advance(qint64 milliseconds);
    void at(qint64 timeMs, std::function<void()> action);
    void setAutoAdvance(bool on);

    // Every sleep asked for, in order.
    const std::vector<int>& sleeps() const { return m_sleeps; }

private:
    friend class ManualTimer;
    struct Action
    {
        qint64 time;
        std::function<void()> run;
    };

    void advanceTo(qint64 target, bool fireTimers);
    bool runNextDueAction(qint64 limit);
    ManualTimer* nextDueTimer(qint64 limit) const;
    void timerStarted();
    void scheduleAutoTick();
    void autoTick();
    void forget(ManualTimer* timer);

    qint64 m_now;
    bool m_autoAdvance = true;
    bool m_tickPosted = false;
    std::vector<int> m_sleeps;
    std::vector<Action> m_actions;
    std::vector<ManualTimer*> m_timers;
    std::unique_ptr<QObject> m_context; // receiver of the posted auto ticks
};
