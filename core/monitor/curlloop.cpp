#include "core/monitor/curlloop.h"

#include <QEventLoop>
#include <QSocketNotifier>
#include <QTimer>

#include <map>
#include <optional>

namespace orvedale {

namespace {

constexpr int kGiveUpCheckMilliseconds = 100;

struct Watch {
    std::unique_ptr<QSocketNotifier> read;
    std::unique_ptr<QSocketNotifier> write;
};

} // namespace

struct CurlLoop::State {
    CURLM* multi = curl_multi_init();
    // Kept for the fd's later sockets: never deleted from within their own signal.
    std::map<curl_socket_t, Watch> watches;
    QTimer timeout;
    CURL* running = nullptr;
    std::optional<CURLcode> result;
    QEventLoop* loop = nullptr;

    ~State() {
        watches.clear();
        curl_multi_cleanup(multi);
    }

    // Lets curl work on what is ready, then sees whether the transfer ended.
    void act(curl_socket_t socket, int events) {
        int stillRunning = 0;
        curl_multi_socket_action(multi, socket, events, &stillRunning);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg == CURLMSG_DONE && message->easy_handle == running) {
                finish(message->data.result);
            }
        }
    }
    void finish(CURLcode code) {
        if (result) {
            return;
        }
        result = code;
        timeout.stop();
        if (loop) {
            loop->quit();
        }
    }
    void watch(curl_socket_t socket, int what) {
        Watch& pair = watches[socket];
        const auto notifier = [this, socket](std::unique_ptr<QSocketNotifier>& slot,
                                             QSocketNotifier::Type type, int events) {
            if (!slot) {
                slot = std::make_unique<QSocketNotifier>(socket, type);
                QObject::connect(slot.get(), &QSocketNotifier::activated, slot.get(),
                                 [this, socket, events] { act(socket, events); });
            }
            return slot.get();
        };
        const bool reading = what == CURL_POLL_IN || what == CURL_POLL_INOUT;
        const bool writing = what == CURL_POLL_OUT || what == CURL_POLL_INOUT;
        if (reading || pair.read) {
            notifier(pair.read, QSocketNotifier::Read, CURL_CSELECT_IN)->setEnabled(reading);
        }
        if (writing || pair.write) {
            notifier(pair.write, QSocketNotifier::Write, CURL_CSELECT_OUT)->setEnabled(writing);
        }
    }

    static int onSocket(CURL*, curl_socket_t socket, int what, void* state, void*) {
        static_cast<State*>(state)->watch(socket, what == CURL_POLL_REMOVE ? 0 : what);
        return 0;
    }
    static int onTimer(CURLM*, long milliseconds, void* state) {
        auto* self = static_cast<State*>(state);
        if (milliseconds < 0) {
            self->timeout.stop();
        } else {
            self->timeout.start(int(milliseconds));
        }
        return 0;
    }
};

CurlLoop::CurlLoop() : m_state(std::make_unique<State>()) {
    State* state = m_state.get();
    state->timeout.setSingleShot(true);
    QObject::connect(&state->timeout, &QTimer::timeout,
                     [state] { state->act(CURL_SOCKET_TIMEOUT, 0); });
    curl_multi_setopt(state->multi, CURLMOPT_SOCKETFUNCTION, State::onSocket);
    curl_multi_setopt(state->multi, CURLMOPT_SOCKETDATA, state);
    curl_multi_setopt(state->multi, CURLMOPT_TIMERFUNCTION, State::onTimer);
    curl_multi_setopt(state->multi, CURLMOPT_TIMERDATA, state);
}

CurlLoop::~CurlLoop() = default;

CURLcode CurlLoop::perform(CURL* easy, const std::function<bool()>& giveUp) {
    State& state = *m_state;
    if (!state.multi) {
        return CURLE_FAILED_INIT;
    }
    state.running = easy;
    state.result.reset();
    if (curl_multi_add_handle(state.multi, easy) != CURLM_OK) {
        state.running = nullptr;
        return CURLE_FAILED_INIT;
    }
    QEventLoop loop;
    state.loop = &loop;
    QTimer watchdog;
    QObject::connect(&watchdog, &QTimer::timeout, [&state, &giveUp] {
        if (giveUp()) {
            state.finish(CURLE_ABORTED_BY_CALLBACK);
        }
    });
    watchdog.start(kGiveUpCheckMilliseconds);
    if (!state.result) {
        loop.exec();
    }
    state.loop = nullptr;
    if (!state.result) {
        state.result = CURLE_ABORTED_BY_CALLBACK; // the program is ending
    }
    curl_multi_remove_handle(state.multi, easy);
    state.running = nullptr;
    return *state.result;
}

} // namespace orvedale
