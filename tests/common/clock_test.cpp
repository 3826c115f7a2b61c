/*
 * Checks simulated time in its two modes: moved by hand through sleeps and advance(), or moved by
 * a running event loop. Timers and at() actions share the one clock, and the tests pin down which
 * of them run, and when.
 */
#include "common/manualclock.h"
#include "common/processes.h"

#include <gtest/gtest.h>

#include <QEventLoop>

#include <vector>

TEST(ManualClock, SleepsAdvanceTimeAndRunDueActionsButNoTimers)
{
    ManualClock clock(1000);
    ScopedClock scoped(clock);
    std::vector<qint64> seen;
    ClockTimer* timer = clock.createTimer(nullptr);
    std::unique_ptr<ClockTimer> owner(timer);
    timer->setInterval(100);
    clock.setAutoAdvance(false);
    timer->start();
    // Ticks are recorded as negative times, actions as positive ones, so one list shows both kind
    // and order.
    QObject::connect(timer, &ClockTimer::timeout, [&] { seen.push_back(-clock.nowMs()); });
    clock.at(1250, [&] { seen.push_back(clock.nowMs()); });

    SleepMs(300); // through the program's own sleep
    EXPECT_EQ(clock.nowMs(), 1300);
    EXPECT_EQ(clock.sleeps(), std::vector<int>{300});
    EXPECT_EQ(seen, std::vector<qint64>{1250}) << "a sleeping thread runs no timer";

    // The overdue tick comes at once, the next one an interval later.
    clock.advance(100);
    // The tick due at 1100 was held back by the sleep and comes at 1300; the next follows at 1400.
    EXPECT_EQ(seen, (std::vector<qint64>{1250, -1300, -1400}));
}

TEST(ManualClock, AutoAdvanceRunsTimersInAnEventLoopInNoRealTime)
{
    ManualClock clock;
    QEventLoop loop;
    ClockTimer* timer = clock.createTimer(&loop);
    timer->setInterval(1000);
    int ticks = 0;
    QObject::connect(timer, &ClockTimer::timeout, [&] {
        if (++ticks == 60)
            loop.quit();
    });
    bool actionRan = false;
    // 30500 lies between the 30th tick at 30000 and the 31st at 31000.
    clock.at(30500, [&] {
        actionRan = true;
        EXPECT_EQ(ticks, 30) << "actions run between the ticks, in time order";
    });
    timer->start();
    loop.exec();
    EXPECT_EQ(ticks, 60);
    EXPECT_EQ(clock.nowMs(), 60000);
    EXPECT_TRUE(actionRan);
}

TEST(ManualClock, TimerOutlivingTheClockIsHarmless)
{
    // The timer belongs to this object, so it is still alive when the clock is destroyed.
    QObject owner;
    ClockTimer* timer = nullptr;
    {
        ManualClock clock;
        timer = clock.createTimer(&owner);
        timer->setInterval(10);
        timer->start();
    }
    timer->stop();
    timer->start(); // detached: does nothing
    SUCCEED();
}
