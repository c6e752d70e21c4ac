/*
 * Turns offsets from a fetch's start into deadlines by counting back from its fixed end.
 */
#include "web/fetchtime.h"

#include <algorithm>

namespace orvedale {

FetchTime::FetchTime(qint64 limitMilliseconds)
    : m_limit(limitMilliseconds), m_end(limitMilliseconds, Qt::PreciseTimer) {}

qint64 FetchTime::elapsedMilliseconds() const {
    return m_limit - (m_end.deadline() - QDeadlineTimer::current(Qt::PreciseTimer).deadline());
}

QDeadlineTimer FetchTime::at(qint64 milliseconds) const {
    // With a limit of 60000, at(27000) is the end minus 33000, and at(70000) is the end itself.
    return m_end - (m_limit - std::min(milliseconds, m_limit));
}

} // namespace orvedale
