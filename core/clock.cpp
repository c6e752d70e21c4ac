#include "core/clock.h"

#include <QEventLoop>
#include <QTimer>

namespace orvedale {
namespace {

class QtIntervalTimer final : public IntervalTimer {
public:
    QtIntervalTimer() {
        // A coarse timer may end a long interval (a wait in the tray) seconds early or late.
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, &IntervalTimer::timeout);
    }
    void setInterval(int milliseconds) override { m_timer.setInterval(milliseconds); }
    void setEnabled(bool enabled) override {
        if (enabled && !m_timer.isActive()) {
            m_timer.start();
        } else if (!enabled) {
            m_timer.stop();
        }
    }
    bool isEnabled() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
};

} // namespace

QDateTime SystemClock::now() const {
    return QDateTime::currentDateTime();
}

std::unique_ptr<IntervalTimer> SystemClock::createTimer() {
    return std::make_unique<QtIntervalTimer>();
}

void SystemClock::sleepUntil(const QDateTime& deadline) {
    const qint64 ms = QDateTime::currentDateTime().msecsTo(deadline);
    QEventLoop loop;
    // The loop sleeps in the kernel between events; a zero wait still lets pending events run.
    QTimer::singleShot(std::max<qint64>(ms, 0), Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace orvedale
