#include "tests/support/fakeclock.h"

#include <QCoreApplication>

#include <algorithm>

namespace orvedale::testing {

class FakeClock::Timer final : public IntervalTimer {
public:
    explicit Timer(FakeClock& clock) : m_clock(clock) { m_clock.m_timers.push_back(this); }
    ~Timer() override {
        auto& timers = m_clock.m_timers;
        timers.erase(std::remove(timers.begin(), timers.end(), this), timers.end());
    }
    void setInterval(int milliseconds) override { m_interval = milliseconds; }
    void setEnabled(bool enabled) override {
        if (enabled && !m_enabled) {
            m_due = m_clock.now().addMSecs(m_interval);
        }
        m_enabled = enabled;
    }
    bool isEnabled() const override { return m_enabled; }

    void fire() {
        m_due = m_due.addMSecs(m_interval);
        Q_EMIT timeout();
    }

    FakeClock& m_clock;
    int m_interval = 0;
    bool m_enabled = false;
    QDateTime m_due;
};

FakeClock::FakeClock(QDateTime start) : m_now(std::move(start)) {}

FakeClock::~FakeClock() = default;

std::unique_ptr<IntervalTimer> FakeClock::createTimer() {
    return std::make_unique<Timer>(*this);
}

void FakeClock::sleepUntil(const QDateTime& deadline) {
    QCoreApplication::processEvents();
    runUntil(deadline);
}

void FakeClock::advance(qint64 milliseconds) {
    runUntil(m_now.addMSecs(milliseconds));
}

void FakeClock::suspend(qint64 seconds) {
    m_now = m_now.addSecs(seconds);
    for (Timer* timer : m_timers) {
        timer->m_due = std::max(timer->m_due, m_now);
    }
    runUntil(m_now);
}

void FakeClock::runUntil(const QDateTime& target) {
    for (;;) {
        Timer* next = nullptr;
        for (Timer* timer : m_timers) {
            if (timer->m_enabled && timer->m_due <= target &&
                (!next || timer->m_due < next->m_due)) {
                next = timer;
            }
        }
        if (!next) {
            break;
        }
        m_now = std::max(m_now, next->m_due);
        next->fire();
    }
    m_now = std::max(m_now, target);
}

} // namespace orvedale::testing
