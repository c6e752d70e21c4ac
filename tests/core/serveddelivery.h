#pragma once

#include "core/channels/httpdelivery.h"

#include <QEventLoop>
#include <QTimer>

#include <atomic>
#include <thread>
#include <vector>

namespace orvedale::testing {

// A delivery off this thread, as off the window's, while a server of this thread answers; the
// waits between tries are noted, not slept.
inline Delivery deliverServed(const HttpRequest& request, std::vector<qint64>& waits) {
    Delivery delivery;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        delivery = deliverHttp(request, [&waits](std::chrono::milliseconds wait) {
            waits.push_back(wait.count() / 1000);
            return true;
        });
        done = true;
    });
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done) {
            loop.quit();
        }
    });
    poll.start(5);
    loop.exec();
    worker.join();
    return delivery;
}

inline Delivery deliverServed(const HttpRequest& request) {
    std::vector<qint64> waits;
    return deliverServed(request, waits);
}

} // namespace orvedale::testing
