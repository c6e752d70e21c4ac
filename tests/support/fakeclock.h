#pragma once

#include "core/clock.h"

#include <vector>

namespace orvedale::testing {

// A clock that moves only when the test says so. Its timers fire, in order, as time
// passes; waits inside the program move the time on to their end at once.
class FakeClock final : public Clock {
public:
    explicit FakeClock(QDateTime start = QDateTime(QDate(2026, 12, 16), QTime(9, 0, 0)));
    ~FakeClock() override;

    QDateTime now() const override { return m_now; }
    std::unique_ptr<IntervalTimer> createTimer() override;
    void sleepUntil(const QDateTime& deadline) override;

    // Moves the time on by `milliseconds`, firing every timer that falls due meanwhile.
    void advance(qint64 milliseconds);
    void advanceSeconds(qint64 seconds) { advance(seconds * 1000); }
    void advanceTo(const QDateTime& when) { runUntil(when); }
    // The machine sleeps for `seconds`: no timer fires meanwhile, each one due fires once at
    // the wake.
    void suspend(qint64 seconds);

private:
    class Timer;
    void runUntil(const QDateTime& target);

    QDateTime m_now;
    std::vector<Timer*> m_timers;
};

} // namespace orvedale::testing
