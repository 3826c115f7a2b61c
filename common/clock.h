#pragma once

#include "common/scopedservice.h"

#include <QObject>

// Time as the program sees it: the time that passes, the sleeps and the timers of waiting code
// all come from one clock, so that tests can replace it and wait in no real time.

// A repeating timer of the clock; owned by its Qt parent like any component of a form.
class ClockTimer : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void setInterval(int milliseconds) = 0;
    virtual int interval() const = 0;
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;

signals:
    void timeout();
};

class Clock
{
public:
    virtual ~Clock() = default;

    // Milliseconds on a steady scale; only differences mean anything.
    virtual qint64 nowMs() const = 0;
    // Blocks the thread; no events are processed meanwhile.
    virtual void sleepMs(int milliseconds) = 0;
    // A stopped timer owned by `parent`.
    virtual ClockTimer* createTimer(QObject* parent) = 0;

    // The clock in use: the system clock unless a ScopedClock has put another in place.
    static Clock& current();
};

// Puts a clock in place for its lifetime: ScopedService<Clock>.
using ScopedClock = ScopedService<Clock>;
