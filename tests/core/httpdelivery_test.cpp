// A channel's requests against a local server: retried when the server is busy or away, final
// when it refuses; plain http only where nothing leaves this computer or the local network.
#include "core/channels/httpdelivery.h"

#include "tests/core/serveddelivery.h"
#include "tests/support/httptestserver.h"
#include "tests/support/smtptestserver.h"
#include "tests/support/testhelpers.h"

#include <QProcess>
#include <QTcpServer>

#include <gtest/gtest.h>

using namespace orvedale;
using namespace orvedale::testing;

namespace {

using Response = HttpTestServer::Response;

Response answer(int status, QByteArray headers = {}) {
    Response response;
    response.status = status;
    response.contentType = "text/plain";
    response.body = "answer " + QByteArray::number(status);
    response.headers = std::move(headers);
    return response;
}

} // namespace

TEST(HttpDelivery, IsTriedAgainOnlyWhenTheServerIsBusyOrAway) {
    const struct {
        const char* name;
        QVector<Response> answers;
        bool delivered;
        QString status;
        int requests;
        std::vector<qint64> waits;
    } cases[] = {
        {"busy, then done",
         {answer(429, "Retry-After: 1\r\n"), answer(200)},
         true,
         s("HTTP 200"),
         2,
         {1}},
        {"down for good",
         {answer(503), answer(502), answer(500), answer(503)},
         false,
         s("HTTP 503"),
         4,
         {2, 4, 8}},
        {"refused", {answer(404)}, false, s("HTTP 404"), 1, {}},
        {"a redirect is not followed",
         {answer(301, "Location: /elsewhere\r\n")},
         false,
         s("HTTP 301"),
         1,
         {}},
        {"asked to wait too long",
         {answer(429, "Retry-After: 3600\r\n")},
         false,
         s("HTTP 429"),
         1,
         {}},
    };
    for (const auto& c : cases) {
        HttpTestServer server;
        server.routeInTurn(s("/hook"), c.answers);
        std::vector<qint64> waits;
        HttpRequest request;
        request.url = server.url(s("/hook"));
        request.body = "{\"a\": 1}";
        const Delivery delivery = deliverServed(request, waits);
        EXPECT_EQ(delivery.delivered, c.delivered) << c.name;
        EXPECT_EQ(delivery.status, c.status) << c.name;
        EXPECT_EQ(server.hits(s("/hook")), c.requests) << c.name;
        EXPECT_EQ(waits, c.waits) << c.name;
        EXPECT_TRUE(delivery.answer.startsWith(s("answer "))) << c.name;
        EXPECT_EQ(server.requests(s("/hook")).value(0).body, request.body) << c.name;
    }
}

TEST(HttpDelivery, NoServerIsTriedAgainAndNamedAsTheFailure) {
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    HttpRequest request;
    request.url = s("http://127.0.0.1:%1/hook").arg(port);
    std::vector<qint64> waits;
    const Delivery delivery = deliverServed(request, waits);
    EXPECT_FALSE(delivery.delivered);
    EXPECT_TRUE(delivery.status.contains(s("onnect"))) << delivery.status.toStdString();
    EXPECT_EQ(waits, (std::vector<qint64>{2, 4, 8}));
}

TEST(HttpDelivery, SendsItsMethodHeadersAndLogin) {
    HttpTestServer server;
    server.route(s("/put"), answer(201));
    HttpRequest request;
    request.method = "PUT";
    request.url = server.url(s("/put"));
    request.headers = {"Content-Type: application/json", "X-Gotify-Key: s3cret"};
    request.body = QByteArray(300 * 1024, 'x');
    request.user = "ann";
    request.password = "pa:ss";
    std::vector<qint64> waits;
    EXPECT_TRUE(deliverServed(request, waits).delivered);
    ASSERT_EQ(server.requests(s("/put")).size(), 1);
    const HttpTestServer::Request& arrived = server.requests(s("/put")).first();
    EXPECT_EQ(arrived.method, QByteArray("PUT"));
    EXPECT_EQ(arrived.header("X-Gotify-Key"), QByteArray("s3cret"));
    EXPECT_EQ(arrived.header("Content-Type"), QByteArray("application/json"));
    EXPECT_EQ(arrived.header("Authorization"), "Basic " + QByteArray("ann:pa:ss").toBase64());
    EXPECT_EQ(arrived.body, request.body);
}

TEST(HttpDelivery, PlainHttpOnlyToThisComputerOrTheLocalNetwork) {
    const struct {
        const char* url;
        bool allowed;
    } cases[] = {
        {"https://ntfy.sh", true},        {"https://hooks.example/x?y=1", true},
        {"http://127.0.0.1:8080/", true}, {"http://localhost/hook", true},
        {"http://[::1]:80/", true},       {"http://192.168.1.5/", true},
        {"http://10.0.0.7:9000/", true},  {"http://172.20.1.1/", true},
        {"http://172.32.1.1/", false},    {"http://ntfy.sh/", false},
        {"http://8.8.8.8/", false},       {"ftp://files.example/", false},
        {"file:///etc/passwd", false},    {"not an address", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(!addressProblem(s(c.url)).has_value(), c.allowed) << c.url;
    }
    HttpRequest request;
    request.url = s("http://ntfy.sh/topic");
    std::vector<qint64> waits;
    const Delivery refused = deliverHttp(request, [&waits](auto wait) {
        waits.push_back(wait.count());
        return true;
    });
    EXPECT_FALSE(refused.delivered);
    EXPECT_TRUE(refused.status.startsWith(s("plain http:// is only for")))
        << refused.status.toStdString();
    EXPECT_TRUE(waits.empty());
}

TEST(HttpDelivery, TheServersCertificateIsVerified) {
    // An HTTPS server on a certificate of this test run's own.
    QProcess https;
    https.start(s("python3"), {s("-c"), s(R"(import http.server, ssl, sys
class Answer(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        self.rfile.read(int(self.headers.get("Content-Length", 0)))
        self.send_response(200)
        self.send_header("Content-Length", "2")
        self.end_headers()
        self.wfile.write(b"ok")
    def log_message(self, *args):
        pass
server = http.server.HTTPServer(("127.0.0.1", 0), Answer)
tls = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
tls.load_cert_chain(sys.argv[1], sys.argv[2])
server.socket = tls.wrap_socket(server.socket, server_side=True)
print(server.server_address[1], flush=True)
server.serve_forever()
)"),
                               SmtpTestServer::certificate(), SmtpTestServer::certificateKey()});
    ASSERT_TRUE(https.waitForReadyRead(10000)) << https.readAllStandardError().constData();
    HttpRequest request;
    request.url =
        s("https://127.0.0.1:%1/hook").arg(QString::fromLatin1(https.readLine().trimmed()));
    std::vector<qint64> waits;
    const auto noted = [&waits](std::chrono::milliseconds wait) {
        waits.push_back(wait.count());
        return true;
    };

    const Delivery untrusted = deliverHttp(request, noted);
    EXPECT_FALSE(untrusted.delivered);
    EXPECT_TRUE(untrusted.status.contains(s("certificate"), Qt::CaseInsensitive))
        << untrusted.status.toStdString();
    EXPECT_TRUE(waits.empty()); // no other try would go otherwise

    request.caBundle = SmtpTestServer::certificate();
    const Delivery trusted = deliverHttp(request, noted);
    EXPECT_TRUE(trusted.delivered) << trusted.status.toStdString();
    EXPECT_EQ(trusted.answer, s("ok"));
    https.kill();
    https.waitForFinished();
}
