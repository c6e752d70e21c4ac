#pragma once

#include <QDeadlineTimer>

namespace orvedale {

// The one clock of a fetch, started with it: every bound of the fetch is a moment after its
// start, so the bounds can neither drift apart nor add up beyond the fetch's limit.
class FetchTime {
public:
    explicit FetchTime(qint64 limitMilliseconds);

    qint64 elapsedMilliseconds() const;
    // The moment so long after the start, but never after the end.
    QDeadlineTimer at(qint64 milliseconds) const;
    QDeadlineTimer after(qint64 milliseconds) const {
        return at(elapsedMilliseconds() + milliseconds);
    }
    const QDeadlineTimer& end() const { return m_end; }

private:
    qint64 m_limit;
    QDeadlineTimer m_end;
};

} // namespace orvedale
