#pragma once

#include <QNetworkAccessManager>
#include <QString>

namespace orvedale {

struct TransferLimits {
    // A transfer that stalls this long (no bytes moving) fails.
    int stallMilliseconds = 30000;
    // So does one that is still going after this long, or sends a body over the cap.
    int boundMilliseconds = 60000;
    qint64 bodyCapBytes = qint64(64) << 20;
};

// The raw page: one GET, redirects followed, the body decoded by its charset.
class SimpleScanFetcher {
public:
    explicit SimpleScanFetcher(TransferLimits limits = {});

    // Waits in the event loop; throws RuntimeError with the reason when the fetch fails.
    QString fetch(const QString& url);

private:
    QNetworkAccessManager m_network;
    TransferLimits m_limits;
};

} // namespace orvedale
