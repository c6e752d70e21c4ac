#pragma once

#include <QObject>

class QSocketNotifier;

namespace orvedale {

// The session's end (SIGTERM, SIGHUP) and Ctrl+C in a terminal (SIGINT), delivered on the
// event loop, so that the program ends as Exit ends it instead of where the signal struck.
class EndSignals final : public QObject {
    Q_OBJECT
public:
    EndSignals();
    ~EndSignals() override;

Q_SIGNALS:
    void received();

private:
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace orvedale
