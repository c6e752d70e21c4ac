/*
 * Reads a process's own memory from Linux's /proc and ends the page's render process when it
 * exceeds a cap. A timer runs the check, while a signal from the browser control records why the
 * process ended. Both results stay in the watch, where its owner can ask for them after each wait.
 */
#include "web/rendererwatch.h"

#include "web/browsercontrol.h"

#include <QFile>

namespace orvedale {
namespace {

// "RssAnon:    123456 kB" -> bytes.
std::optional<qint64> kilobytesField(const QByteArray& line, const QByteArray& name) {
    if (!line.startsWith(name)) {
        return std::nullopt;
    }
    bool ok = false;
    const qint64 kilobytes = line.mid(name.size()).trimmed().split(' ').value(0).toLongLong(&ok);
    // For "RssAnon:    2048 kB" the trimmed rest is "2048 kB", its first word 2048, and the result
    // 2097152 bytes.
    return ok ? std::optional<qint64>(kilobytes * 1024) : std::nullopt;
}

} // namespace

std::optional<qint64> ownMemoryBytes(qint64 pid) {
    if (pid <= 0) {
        return std::nullopt;
    }
    // Readable for every process of the user, sandboxed render processes included.
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    std::optional<qint64> anonymous;
    qint64 swapped = 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (const std::optional<qint64> bytes = kilobytesField(line, "RssAnon:")) {
            anonymous = bytes;
        } else if (const std::optional<qint64> bytes = kilobytesField(line, "VmSwap:")) {
            swapped = *bytes;
        }
    }
    // The anonymous part is required, whereas a missing VmSwap line just counts as 0.
    if (!anonymous) {
        return std::nullopt;
    }
    return *anonymous + swapped;
}

RendererWatch::RendererWatch(BrowserControl& browser, qint64 capBytes, int intervalMilliseconds)
    : m_browser(browser), m_capBytes(capBytes) {
    connect(&browser, &BrowserControl::renderProcessEnded, this,
            [this](const QString& reason) { m_endReason = reason; });
    connect(&m_timer, &QTimer::timeout, this, &RendererWatch::check);
    m_timer.start(intervalMilliseconds);
}

void RendererWatch::check() {
    const std::optional<qint64> own = ownMemoryBytes(m_browser.renderProcessId());
    // Memory that cannot be read is not taken as over the cap; the next tick tries again. Holding
    // exactly the cap is still allowed.
    if (own && *own > m_capBytes) {
        // The flag is set before the process is ended, so code that runs because of the ending
        // already finds the cap as its cause. Stopping the timer keeps the ending from being asked
        // for twice.
        m_overCap = true;
        m_timer.stop();
        m_browser.endRenderProcess();
    }
}

} // namespace orvedale
