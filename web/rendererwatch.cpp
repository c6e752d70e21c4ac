#include "web/rendererwatch.h"

#include "web/browsercontrol.h"

#include <QFile>

#include <unistd.h>

namespace orvedale {
namespace {

// The memory a process holds in RAM (its resident set), or nothing when it cannot be read.
std::optional<qint64> residentBytes(qint64 pid) {
    if (pid <= 0) {
        return std::nullopt;
    }
    // Readable for every process of the user, sandboxed render processes included.
    QFile statm(QStringLiteral("/proc/%1/statm").arg(pid));
    if (!statm.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    bool ok = false;
    const qint64 pages = statm.readLine().split(' ').value(1).toLongLong(&ok);
    if (!ok) {
        return std::nullopt;
    }
    return pages * sysconf(_SC_PAGESIZE);
}

} // namespace

RendererWatch::RendererWatch(BrowserControl& browser, qint64 capBytes, int intervalMilliseconds)
    : m_browser(browser), m_capBytes(capBytes) {
    connect(&browser, &BrowserControl::renderProcessEnded, this,
            [this](const QString& reason) { m_endReason = reason; });
    connect(&m_timer, &QTimer::timeout, this, &RendererWatch::check);
    m_timer.start(intervalMilliseconds);
}

void RendererWatch::check() {
    const std::optional<qint64> resident = residentBytes(m_browser.renderProcessId());
    if (resident && *resident > m_capBytes) {
        m_overCap = true;
        m_timer.stop();
        m_browser.endRenderProcess();
    }
}

} // namespace orvedale
