#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QVector>

#include <vector>

class QTcpSocket;

namespace orvedale::testing {

// A small HTTP/1.1 server on 127.0.0.1, run by the test's own event loop.
class HttpTestServer final : public QObject {
public:
    struct Response {
        int status = 200;
        QByteArray contentType = "text/html; charset=utf-8";
        QByteArray body;
        QByteArray location{};     // for redirects
        bool hang = false;         // accept, read the request, never answer
        int delayMilliseconds = 0; // answer this long after the request
        bool drip = false;         // after the header, a byte every 100 ms, without end
        QByteArray headers{};      // more header lines, each ending in CRLF
        qint64 declaredLength = 0; // > 0: only a header claiming this long a body, then nothing
    };
    // A request as it arrived: its first line, its header lines and its whole body.
    struct Request {
        QByteArray method;
        QByteArray head;
        QByteArray body;
        QByteArray header(const QByteArray& name) const;
    };

    HttpTestServer();
    ~HttpTestServer() override;

    void route(const QString& path, Response response);
    void page(const QString& path, const QByteArray& html) {
        route(path, {200, "text/html; charset=utf-8", html, {}, false});
    }
    // Answers the next requests of a path in turn, then as `route` says.
    void routeInTurn(const QString& path, QVector<Response> responses);
    QString url(const QString& path) const;
    const QVector<Request>& requests(const QString& path) const { return m_requests[path]; }
    int hits(const QString& path) const { return m_hits.value(path); }
    quint16 port() const { return m_server.serverPort(); }

private:
    void serve(QTcpSocket* socket);

    QTcpServer m_server;
    QHash<QString, Response> m_routes;
    QHash<QString, int> m_hits;
    QHash<QString, QVector<Response>> m_inTurn;
    mutable QHash<QString, QVector<Request>> m_requests;
    std::vector<QPointer<QTcpSocket>> m_hanging;
};

} // namespace orvedale::testing
