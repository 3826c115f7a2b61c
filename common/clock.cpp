/*
 * Supplies the real time source, built on Qt's elapsed timer, thread sleep and QTimer, and decides
 * which clock callers get: an installed ScopedClock first, otherwise one shared system clock.
 */
#include "common/clock.h"

#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

namespace {

class SystemTimer : public ClockTimer
{
public:
    explicit SystemTimer(QObject* parent)
        : ClockTimer(parent)
        , m_timer(this)
    {
        connect(&m_timer, &QTimer::timeout, this, &ClockTimer::timeout);
    }

    void setInterval(int milliseconds) override { m_timer.setInterval(milliseconds); }
    int interval() const override { return m_timer.interval(); }
    void start() override { m_timer.start(); }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
};

class SystemClock : public Clock
{
public:
    SystemClock() { m_elapsed.start(); }

    qint64 nowMs() const override { return m_elapsed.elapsed(); }
    void sleepMs(int milliseconds) override
    {
        // A negative count cast to ulong would become an enormous wait.
        if (milliseconds > 0)
            QThread::msleep(ulong(milliseconds));
    }
    ClockTimer* createTimer(QObject* parent) override { return new SystemTimer(parent); }

private:
    QElapsedTimer m_elapsed;
};

} // namespace

Clock& Clock::current()
{
    if (Clock* clock = ScopedClock::installed())
        return *clock;
    // Built on the first call that finds no installed clock, so its nowMs counts from then.
    static SystemClock system;
    return system;
}
