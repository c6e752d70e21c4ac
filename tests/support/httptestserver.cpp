#include "tests/support/httptestserver.h"

#include <QTcpSocket>
#include <QTimer>

namespace orvedale::testing {

HttpTestServer::HttpTestServer() {
    m_server.listen(QHostAddress::LocalHost);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

HttpTestServer::~HttpTestServer() {
    for (const QPointer<QTcpSocket>& socket : m_hanging) {
        if (socket) {
            socket->abort();
        }
    }
}

void HttpTestServer::route(const QString& path, Response response) {
    m_routes.insert(path, std::move(response));
}

void HttpTestServer::routeInTurn(const QString& path, QVector<Response> responses) {
    m_inTurn.insert(path, std::move(responses));
}

QByteArray HttpTestServer::Request::header(const QByteArray& name) const {
    for (const QByteArray& line : head.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0) {
            return line.mid(colon + 1).trimmed();
        }
    }
    return {};
}

QString HttpTestServer::url(const QString& path) const {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path);
}

void HttpTestServer::serve(QTcpSocket* socket) {
    QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    socket->setProperty("request", request);
    const qsizetype headEnd = request.indexOf("\r\n\r\n");
    if (headEnd < 0) {
        return;
    }
    Request arrived{{}, request.left(headEnd), request.mid(headEnd + 4)};
    if (arrived.body.size() < arrived.header("Content-Length").toLongLong()) {
        return; // the rest of the body is still on its way
    }
    socket->setProperty("request", QByteArray("answered"));
    const QList<QByteArray> requestLine = request.left(request.indexOf("\r\n")).split(' ');
    arrived.method = requestLine.value(0);
    const QString path = QString::fromLatin1(requestLine.value(1));
    ++m_hits[path];
    m_requests[path].push_back(arrived);
    const auto found = m_routes.constFind(path);
    QVector<Response>& inTurn = m_inTurn[path];
    const Response response = !inTurn.isEmpty() ? inTurn.takeFirst()
                              : found != m_routes.constEnd()
                                  ? *found
                                  : Response{404, "text/plain", "missing"};
    if (response.hang) {
        m_hanging.push_back(socket);
        return;
    }
    if (response.drip) {
        m_hanging.push_back(socket);
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\n\r\n");
        auto* drops = new QTimer(socket);
        QObject::connect(drops, &QTimer::timeout, socket, [socket] { socket->write("x"); });
        drops->start(100);
        return;
    }
    if (response.declaredLength > 0) {
        m_hanging.push_back(socket);
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " +
                      QByteArray::number(response.declaredLength) + "\r\n\r\n");
        return;
    }
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + " " +
                      (response.status == 200   ? "OK"
                       : response.status == 404 ? "Not Found"
                                                : "Status") +
                      "\r\nContent-Type: " + response.contentType +
                      "\r\nContent-Length: " + QByteArray::number(response.body.size()) +
                      "\r\nConnection: close\r\n";
    if (!response.location.isEmpty()) {
        head += "Location: " + response.location + "\r\n";
    }
    head += response.headers;
    const QByteArray reply = head + "\r\n" + response.body;
    const auto answer = [socket = QPointer<QTcpSocket>(socket), reply] {
        if (socket) {
            socket->write(reply);
            socket->disconnectFromHost();
        }
    };
    if (response.delayMilliseconds > 0) {
        QTimer::singleShot(response.delayMilliseconds, socket, answer);
    } else {
        answer();
    }
}

} // namespace orvedale::testing
