#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <optional>

namespace orvedale {

class BrowserControl;

// The memory a process holds for itself (anonymous, in RAM or swapped out), blind to the pages
// of shared libraries and files; nothing when it cannot be read.
std::optional<qint64> ownMemoryBytes(qint64 pid);

// Watches the page's render process while a page is read: its own memory, every few hundred
// milliseconds, ending the process once it holds more than the cap; and whether it ends.
class RendererWatch final : public QObject {
public:
    RendererWatch(BrowserControl& browser, qint64 capBytes, int intervalMilliseconds);

    bool wentOverCap() const { return m_overCap; }
    // How the render process ended while watched ("crashed", ...), if it did.
    const std::optional<QString>& endReason() const { return m_endReason; }

private:
    void check();

    BrowserControl& m_browser;
    qint64 m_capBytes;
    QTimer m_timer;
    bool m_overCap = false;
    std::optional<QString> m_endReason;
};

} // namespace orvedale
