#pragma once

#include "core/channels/delivery.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

namespace orvedale {

// One request of a channel.
struct HttpRequest {
    QByteArray method = "POST";
    QString url;
    QList<QByteArray> headers; // "Name: value"
    QByteArray body;
    QByteArray user; // with a password: basic authentication
    QByteArray password;
    QString caBundle; // empty: the system's trusted certificates
};

struct HttpAnswer {
    int status = 0;     // 0: no answer
    QString failure;    // why there was no answer
    bool final = false; // no other try could go otherwise: a refused address or certificate
    QByteArray body;    // its start
    std::optional<qint64> retryAfterSeconds;
};

// Why a channel may not send to this address: only http and https, and plain http only to a
// loopback or private address, where nothing travels over the open network. None when it may.
std::optional<QString> addressProblem(const QString& url);

// One attempt, with TLS verified and no redirect followed. Blocks: call it off the UI thread.
HttpAnswer sendHttpOnce(const HttpRequest& request, const StopFlag* stop = nullptr);

// Waits between tries; false when the delivery is to give up.
using Wait = std::function<bool(std::chrono::milliseconds)>;
Wait stoppableSleep(const StopFlag* stop);

// The request until it is answered with 2xx: no answer, a 5xx or a 429 is tried again three
// times, after 2, 4 and 8 s or as long as the server's Retry-After asks (at most 5 minutes);
// another answer is final.
Delivery deliverHttp(const HttpRequest& request, const Wait& wait, const StopFlag* stop = nullptr);

} // namespace orvedale
