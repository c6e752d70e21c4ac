/*
 * Keeps one running process per folder: a lock file decides which one runs, and a local socket
 * carries one line each way. The first process calls claim() and later serve(); a process whose
 * claim() returned false calls handOver() to send its request and wait for the reply. Requests
 * that come before serve() has set the handler are kept in m_waiting and answered from there.
 */
#include "gui/desktop/singleinstance.h"

#include "common/publisher.h"

#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

namespace orvedale {
namespace {

// The words of the protocol, shared by both processes. handOver() takes an answer other than
// "shown" as not shown.
const QByteArray kShow = QByteArrayLiteral("show");
const QByteArray kStay = QByteArrayLiteral("stay");
const QByteArray kMonitor = QByteArrayLiteral("monitor");
const QByteArray kShown = QByteArrayLiteral("shown");
const QByteArray kNotShown = QByteArrayLiteral("not-shown");

// A running process that is starting up answers once its window exists.
constexpr int kConnectMilliseconds = 5000;
constexpr int kAnswerMilliseconds = 15000;

// One line per request: "show monitor" asks for both, "stay" for neither. The newline matters, as
// the reader waits for a complete line.
QByteArray encode(const LaterStart& start) {
    QByteArray line = start.bringForward ? kShow : kStay;
    if (start.monitor) {
        line += ' ' + kMonitor;
    }
    return line + '\n';
}

// A first word other than "stay", even an empty one, means bring the window forward.
LaterStart decode(const QByteArray& line) {
    const QList<QByteArray> words = line.trimmed().split(' ');
    return {words.constFirst() != kStay, words.contains(kMonitor)};
}

QString reportOf(const LaterStart& start, bool shown) {
    QString report = QStringLiteral("Orvedale is already running: ");
    if (!start.bringForward) {
        report += QStringLiteral("its window was left as it is.");
    } else if (shown) {
        report += QStringLiteral("its window was brought forward.");
    } else {
        report += QStringLiteral("its window could not be brought forward.");
    }
    if (start.monitor) {
        report += QStringLiteral(" Monitoring is being switched on there.");
    }
    return report;
}

} // namespace

SingleInstance::SingleInstance(const QString& folder, QObject* parent)
    : QObject(parent),
      m_socketPath(folder + QLatin1Char('/') + QLatin1String(publisher::kDesktopFileId) +
                   QStringLiteral(".socket")),
      m_lock(folder + QLatin1Char('/') + QLatin1String(publisher::kDesktopFileId) +
             QStringLiteral(".lock")) {
    // Held for the whole run: only a dead holder makes the lock stale, never its age.
    m_lock.setStaleLockTime(0);
    connect(&m_server, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::userFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

bool SingleInstance::claim() {
    // tryLock(0) does not wait, and LockFailedError means that another process holds the lock.
    // Such a start returns here, before removeServer() could take away the running process's
    // socket.
    if (!m_lock.tryLock(0) && m_lock.error() == QLockFile::LockFailedError) {
        return false;
    }
    // Without a lock at all (a folder that cannot be written) the program still starts.
    // A socket left behind by a process that crashed.
    QLocalServer::removeServer(m_socketPath);
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    m_server.listen(m_socketPath);
    return true;
}

// Blocks the calling thread until the answer comes or a deadline passes. The process number serves
// only the message and stays 0 if the lock file cannot be read.
SingleInstance::HandOver SingleInstance::handOver(const LaterStart& start) {
    qint64 pid = 0;
    QString host;
    QString application;
    m_lock.getLockInfo(&pid, &host, &application);
    const QString silent =
        QStringLiteral("Orvedale is already running (process %1), but it did not answer.").arg(pid);

    QLocalSocket socket;
    // The running process listens a moment after it took the lock.
    const QDeadlineTimer connectDeadline(kConnectMilliseconds);
    // Each attempt waits up to 500 ms, with a 50 ms pause between attempts. The deadline is
    // checked after a failed attempt, so at least one is made.
    for (;;) {
        socket.connectToServer(m_socketPath);
        if (socket.waitForConnected(500)) {
            break;
        }
        if (connectDeadline.hasExpired()) {
            return {false, silent};
        }
        QThread::msleep(50);
    }
    socket.write(encode(start));
    const QDeadlineTimer answerDeadline(kAnswerMilliseconds);
    // An answer may come in pieces, so the loop waits for a whole line, with one deadline for all
    // the pieces together.
    while (!socket.canReadLine()) {
        if (answerDeadline.hasExpired() ||
            !socket.waitForReadyRead(int(answerDeadline.remainingTime()))) {
            return {false, silent};
        }
    }
    return {true, reportOf(start, socket.readLine().trimmed() == kShown)};
}

void SingleInstance::serve(std::function<bool(const LaterStart&)> handler) {
    m_handler = std::move(handler);
    // The handler is already set, so a request that arrives during this loop is answered directly.
    // The list is emptied first, which keeps the loop on its own copy. A null socket belongs to a
    // later start that has gone.
    for (const auto& [socket, start] : std::exchange(m_waiting, {})) {
        if (socket) {
            answer(socket, start);
        }
    }
}

void SingleInstance::onNewConnection() {
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequest(socket); });
        // The request may have arrived before readyRead was connected, so it is also looked for at
        // once.
        readRequest(socket);
    }
}

void SingleInstance::readRequest(QLocalSocket* socket) {
    // Part of a line stays in the socket's buffer until the next readyRead.
    if (!socket->canReadLine()) {
        return;
    }
    const LaterStart start = decode(socket->readLine());
    if (m_handler) {
        answer(socket, start);
    } else {
        m_waiting.emplace_back(socket, start);
    }
}

// Needs m_handler to be set, which readRequest() and serve() see to.
void SingleInstance::answer(QLocalSocket* socket, const LaterStart& start) {
    const bool shown = m_handler(start);
    socket->write((shown ? kShown : kNotShown) + '\n');
    // Sends the reply now instead of when the event loop next runs, since the other process is
    // waiting for it.
    socket->flush();
}

} // namespace orvedale
