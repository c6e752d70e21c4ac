#pragma once

#include "core/clock.h"
#include "core/monitor/networkstate.h"

#include <QDateTime>
#include <QObject>

namespace orvedale {

// The desktop's word on the network (NetworkManager, through QNetworkInformation), and for a
// minute after the system wakes from sleep (logind, on the system bus) the network counts as
// down until it is reported up. Where neither can be asked, the network counts as up.
class SystemNetwork final : public QObject, public NetworkState {
    Q_OBJECT
public:
    explicit SystemNetwork(const Clock& clock, QObject* parent = nullptr);
    bool isDown() const override;

private Q_SLOTS:
    void onPrepareForSleep(bool goingToSleep);

private:
    static constexpr int kWakeWaitSeconds = 60;
    const Clock& m_clock;
    QDateTime m_wokeAt;
};

} // namespace orvedale
