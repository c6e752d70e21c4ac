#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <utility>
#include <vector>

class QLocalSocket;

namespace orvedale {

// What a later start of the program asks of the one that runs.
struct LaterStart {
    bool bringForward = true; // false with --minimized: the window stays as it is
    bool monitor = false;     // switch monitoring on, as the On button does
};

// One Lumivar per user. The first start holds a lock in the user's runtime folder and
// listens on a local socket beside it; a later start hands its wishes over and ends. The lock
// names the process that holds it, so one that crashed is recognised and never blocks.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString& folder, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this process is now the one that runs.
    bool claim();

    struct HandOver {
        bool answered = false;
        QString report; // one line for the user
    };
    // Hands `start` to the running process and waits for its answer.
    HandOver handOver(const LaterStart& start);

    // From now on later starts are answered; `handler` returns whether the window is on screen
    // after it. Starts that arrived before are answered at once.
    void serve(std::function<bool(const LaterStart&)> handler);

    QString socketPath() const { return m_socketPath; }

    // The user's runtime folder ($XDG_RUNTIME_DIR).
    static QString userFolder();

private:
    void onNewConnection();
    void readRequest(QLocalSocket* socket);
    void answer(QLocalSocket* socket, const LaterStart& start);

    QString m_socketPath;
    QLockFile m_lock;
    QLocalServer m_server;
    std::function<bool(const LaterStart&)> m_handler;
    std::vector<std::pair<QPointer<QLocalSocket>, LaterStart>> m_waiting; // arrived before serve()
};

} // namespace orvedale
