#pragma once

#include "core/monitor/rawtransfer.h"
#include "core/sites/pagevalidators.h"

#include <QString>

namespace orvedale {

struct TransferLimits {
    // A transfer that stalls this long (no bytes moving) fails.
    int stallMilliseconds = 30000;
    // So does one that is still going after this long, or sends a body over the cap.
    int boundMilliseconds = 60000;
    qint64 bodyCapBytes = qint64(64) << 20;
};

// A raw read: the decoded page, or the server's word that it has not changed.
struct RawRead {
    QString text;
    bool notModified = false;
    PageValidators validators; // of this read, for the next
};

// The raw page: one GET, redirects followed (never from https to http), the body unpacked and
// decoded by its charset.
class SimpleScanFetcher {
public:
    explicit SimpleScanFetcher(TransferLimits limits = {});

    // Waits in the event loop while the transfer runs beside it; throws RuntimeError with the
    // reason when the read fails. `sent` goes to the address it came from.
    RawRead read(const QString& url, const PageValidators& sent);
    QString fetch(const QString& url) { return read(url, {}).text; }

private:
    RawAnswer transfer(const RawRequest& request);

    RawTransfer m_transfer;
    bool m_busy = false;
    TransferLimits m_limits;
};

} // namespace orvedale
