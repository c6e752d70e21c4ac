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

QString HttpTestServer::url(const QString& path) const {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path);
}

void HttpTestServer::serve(QTcpSocket* socket) {
    QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    socket->setProperty("request", request);
    if (!request.contains("\r\n\r\n")) {
        return;
    }
    const QList<QByteArray> requestLine = request.left(request.indexOf("\r\n")).split(' ');
    const QString path = QString::fromLatin1(requestLine.value(1));
    ++m_hits[path];
    const auto found = m_routes.constFind(path);
    const Response response =
        found != m_routes.constEnd() ? *found : Response{404, "text/plain", "missing", {}, false};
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
