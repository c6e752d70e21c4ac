#pragma once

#include <QString>

#include <atomic>

namespace orvedale {

// How one delivery to a channel went, as Send Test and the history tell it.
struct Delivery {
    bool delivered = false;
    QString status; // "HTTP 200", "exit status 0", or why it failed
    QString answer; // the start of the server's answer or the command's output
};

// Set when the program ends: a delivery under way gives up at once.
using StopFlag = std::atomic<bool>;

// Send Test shows this much of an answer.
constexpr int kAnswerChars = 300;

} // namespace orvedale
