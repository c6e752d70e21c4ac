/*
 * Turns process signals into a Qt signal by way of a socket pair. The handler writes a byte to one
 * end; the notifier on the other wakes the event loop, which drains it and emits received(). The
 * pair is global because a signal handler gets no object, so only one EndSignals may exist at a
 * time.
 */
#include "gui/desktop/endsignals.h"

#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace orvedale {
namespace {

int g_pair[2] = {-1, -1};
constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

void onSignal(int) {
    const char byte = 1;
    // Only an async-signal-safe call here; a full pipe already holds a wake.
    [[maybe_unused]] const ssize_t written = ::write(g_pair[0], &byte, 1);
}

} // namespace

EndSignals::EndSignals() {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_pair) != 0) {
        return; // the default actions stay
    }
    m_notifier = new QSocketNotifier(g_pair[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        char bytes[16];
        // The socket does not block, so the loop ends once it is empty; several signals may give
        // one received().
        while (::read(g_pair[1], bytes, sizeof bytes) > 0) {
        }
        Q_EMIT received();
    });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : kSignals) {
        ::sigaction(signal, &action, nullptr);
    }
}

EndSignals::~EndSignals() {
    if (!m_notifier) {
        return;
    }
    // The default actions return before the descriptors close, so a late signal does not write to
    // a closed one.
    for (const int signal : kSignals) {
        std::signal(signal, SIG_DFL);
    }
    ::close(g_pair[0]);
    ::close(g_pair[1]);
    g_pair[0] = g_pair[1] = -1;
}

} // namespace orvedale
