/*
 * Fetches pages from a local HTTP server without rendering them and checks the text that comes
 * back or the error that is raised. The fixture wires a fetcher with a 1.5 second limit on silence
 * into the page retrieval; a test first sets up a route on the server, then asks for its path
 * through fetch() for the text or failure() for the wording of the error. Tests of the total time
 * and the body cap build a fetcher of their own with tighter limits and call it directly. The
 * timing checks run on the real clock and leave room for a slow machine.
 */
#include "core/monitor/pageretrieval.h"
#include "core/monitor/simplescanfetcher.h"

#include "tests/support/fakemessageboxes.h"
#include "tests/support/httptestserver.h"
#include "tests/support/testhelpers.h"
#include "web/browsercontrol.h"
#include "web/browserfetcher.h"

#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

using namespace orvedale;
using namespace orvedale::testing;

namespace {

SiteOptions simple(const QString& url) {
    SiteOptions site;
    site.url = url;
    site.simpleScan = true;
    return site;
}

// Run by a browser, the script would add a second block. The simple scan has to hand back the
// source as it is, so comparing with this constant shows that nothing was run and nothing was
// stripped.
const QByteArray kScriptPage =
    "<html><body><p>Hello</p><script>document.body.insertAdjacentHTML("
    "'beforeend', '<div>Written by script</div>')</script></body></html>";

class SimpleScan : public ::testing::Test {
protected:
    HttpTestServer server;
    SimpleScanFetcher fetcher{{1500}};
    // PageRetrieval takes a browser fetcher too, so one has to exist although simple() asks for
    // the other path. Members are built in the order they are declared: the browser before its
    // fetcher, and both fetchers before the retrieval that refers to them.
    BrowserControl unusedBrowser;
    BrowserFetcher unusedBrowserFetcher{unusedBrowser};
    PageRetrieval retrieval{unusedBrowserFetcher, fetcher};

    QString fetch(const QString& path) {
        return retrieval.fetch(simple(server.url(path)), {}).text;
    }
    // A fetch that fails throws; runtimeErrorOf() turns the exception into its text, so that tests
    // can compare the wording.
    QString failure(const QString& url) {
        return runtimeErrorOf([&] { retrieval.fetch(simple(url), {}); });
    }
};

} // namespace

TEST_F(SimpleScan, ReturnsTheSourceWithItsScript) {
    server.page(QStringLiteral("/js"), kScriptPage);
    EXPECT_EQ(fetch(QStringLiteral("/js")), QString::fromUtf8(kScriptPage));
}

TEST_F(SimpleScan, FollowsRedirects) {
    server.page(QStringLiteral("/target"), "<p>arrived</p>");
    server.route(QStringLiteral("/moved"),
                 {302, "text/html", "", server.url(QStringLiteral("/target")).toLatin1(), false});
    EXPECT_EQ(fetch(QStringLiteral("/moved")), QStringLiteral("<p>arrived</p>"));
}

TEST_F(SimpleScan, DecodesByTheDeclaredCharset) {
    // The literal is split before the e because a hex escape takes in all the hex digits that
    // follow it: \xdfe would be read as one number. The bytes fc and df are ü and ß in Latin-1.
    server.route(QStringLiteral("/latin1"), {200,
                                             "text/html; charset=ISO-8859-1",
                                             "Gr\xfc\xdf"
                                             "e",
                                             {},
                                             false});
    // The same word in UTF-8, two bytes for ü and two for ß, with no charset declared: it has to
    // be read as UTF-8.
    server.route(QStringLiteral("/plain"), {200,
                                            "text/html",
                                            "Gr\xc3\xbc\xc3\x9f"
                                            "e",
                                            {},
                                            false});
    EXPECT_EQ(fetch(QStringLiteral("/latin1")), QStringLiteral("Grüße"));
    EXPECT_EQ(fetch(QStringLiteral("/plain")), QStringLiteral("Grüße"));
}

TEST_F(SimpleScan, ReadsALargePage) {
    const QByteArray big = "<html><body>" + QByteArray(5 * 1024 * 1024, 'x') + "</body></html>";
    server.page(QStringLiteral("/big"), big);
    // The page is plain ASCII, so characters and bytes agree: 5 * 1048576 + 26 for the tags =
    // 5242906. A transfer cut short would give fewer.
    EXPECT_EQ(fetch(QStringLiteral("/big")).size(), big.size());
}

TEST_F(SimpleScan, ReadsANonHtmlResourceAsText) {
    // The length 16 is passed because the body holds zero bytes, where a C string would end. The
    // first byte, 0x89, cannot begin a UTF-8 character and becomes U+FFFD; PNG follows as the next
    // three characters.
    server.route(QStringLiteral("/image.png"),
                 {200, "image/png", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), {}, false});
    EXPECT_EQ(fetch(QStringLiteral("/image.png")).left(4), QStringLiteral("\ufffdPNG"));
}

TEST_F(SimpleScan, FailuresAreErrorsWithTheirReason) {
    quint16 closedPort = 0;
    {
        // This server takes a port and gives it up at the end of the block, so a later connection
        // to that port is refused.
        HttpTestServer gone;
        closedPort = gone.port();
    }
    // A gzip header followed by data that is no deflate stream, and a body that is no gzip.
    server.route(QStringLiteral("/broken-gzip"),
                 {200,
                  "text/html\r\nContent-Encoding: gzip",
                  QByteArray::fromHex("1f8b0800000000000003ffffffffffffffffffff"),
                  {},
                  false});
    // The type is written into the response header as it stands, so the line break inside it
    // starts a second header line. That is how a route declares an encoding.
    server.route(
        QStringLiteral("/not-gzip"),
        {200, "text/html\r\nContent-Encoding: gzip", "plain text, not compressed", {}, false});
    struct Case {
        QString url;
        const char* reason;
    };
    // The first two fail at unpacking, the third by its HTTP status, the fourth at connecting, and
    // the others by the address itself, whose scheme is absent or not one the scan reads.
    const Case cases[] = {
        {server.url(QStringLiteral("/broken-gzip")), "compressed"},
        {server.url(QStringLiteral("/not-gzip")), "compressed"},
        {server.url(QStringLiteral("/missing")), "Not Found"},
        {QStringLiteral("http://127.0.0.1:%1/").arg(closedPort), "refused"},
        {QString(), "Protocol"},
        {QStringLiteral("notaurl"), "Protocol"},
        {QStringLiteral("gopher://127.0.0.1/"), "Protocol \"gopher\" is unknown"},
        {QStringLiteral("mailto:someone@127.0.0.1"), "Protocol \"mailto\" is unknown"},
    };
    for (const Case& c : cases) {
        const QString text = failure(c.url);
        EXPECT_TRUE(text.contains(QLatin1String(c.reason)))
            << c.url.toStdString() << ": " << text.toStdString();
        // The page is named, and no reason is left empty.
        EXPECT_TRUE(text.contains(c.url)) << text.toStdString();
        EXPECT_FALSE(text.trimmed().endsWith(QLatin1Char(':'))) << text.toStdString();
    }
}

TEST_F(SimpleScan, AServerThatNeverAnswersEndsByTheTimeOutWhileTheWindowRuns) {
    server.route(QStringLiteral("/hang"), {200, "text/html", "", {}, true});
    int timerEvents = 0;
    QTimer other;
    QObject::connect(&other, &QTimer::timeout, [&] { ++timerEvents; });
    other.start(100);
    EXPECT_TRUE(
        failure(server.url(QStringLiteral("/hang"))).contains(QLatin1String("1.5 seconds")));
    // In 1.5 seconds a 100 ms timer can fire about 15 times. More than 5 shows that the wait keeps
    // the event loop running, with a margin for a busy machine.
    EXPECT_GT(timerEvents, 5);
}

TEST_F(SimpleScan, AFramesetPageEndsThePassWithItsReason) {
    server.page(QStringLiteral("/frames"),
                "<frameset><noframes>VIEWING THIS PAGE REQUIRES A BROWSER CAPABLE OF DISPLAYING "
                "FRAMES</noframes></frameset>");
    // Frames are reported in the result and not by an exception, so the whole result is needed
    // here; fetch() would pass on only its text.
    const FetchResult result = retrieval.fetch(simple(server.url(QStringLiteral("/frames"))), {});
    EXPECT_TRUE(result.endTick);
    EXPECT_EQ(result.message,
              QStringLiteral("Sorry, The simple scan option does not work pages that have frames"));
}

TEST_F(SimpleScan, ATransferEndsWithinItsBoundAndItsBodyCap) {
    // The limits are the silence allowed, 1.5 seconds, the whole transfer, 3 seconds, and the
    // body, 1 MiB.
    SimpleScanFetcher bounded{{1500, 3000, qint64(1) << 20}};
    const auto failureOf = [&](const char* path) {
        return runtimeErrorOf([&] { bounded.fetch(server.url(QLatin1String(path))); });
    };
    // This route keeps sending a little at a time, so the limit on silence is not reached and the
    // one on the whole transfer has to end it.
    server.route(QStringLiteral("/drip"), {200, "text/html", {}, {}, false, 0, true});
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(failureOf("/drip"), server.url(QStringLiteral("/drip")) +
                                      QStringLiteral(" could not be read: it took longer than 3 "
                                                     "seconds"));
    EXPECT_LT(timer.elapsed(), 6000);

    server.page(QStringLiteral("/big"), QByteArray(3 << 20, 'x'));
    EXPECT_EQ(failureOf("/big"), server.url(QStringLiteral("/big")) +
                                     QStringLiteral(" could not be read: the page is larger than "
                                                    "1 MiB"));
    // Half a MiB, 524288 characters, is under the cap and has to arrive complete.
    server.page(QStringLiteral("/fits"), QByteArray(1 << 19, 'x'));
    EXPECT_EQ(bounded.fetch(server.url(QStringLiteral("/fits"))).size(), 1 << 19);
}

TEST_F(SimpleScan, AnAddressLongerThanABrowserOpensFailsAtOnceInBothModes) {
    for (const bool simple : {true, false}) {
        SCOPED_TRACE(simple);
        SiteOptions site;
        // 3 << 20 is 3145728 characters, over the limit of 2097152 even before the server's part
        // of the address is counted.
        site.url = server.url(QStringLiteral("/p?")) + QString(3 << 20, QLatin1Char('y'));
        site.simpleScan = simple;
        const QString reason = runtimeErrorOf([&] { retrieval.fetch(site, {}); });
        EXPECT_TRUE(reason.endsWith(QStringLiteral("could not be read: the address is %1 "
                                                   "characters long; a browser opens addresses "
                                                   "of at most 2097152")
                                        .arg(site.url.size())))
            << reason.left(300).toStdString();
        // The message may quote only part of the address, or it would be over three million
        // characters long itself.
        EXPECT_LT(reason.size(), 300);
    }
}

// Every encoding asked for is unpacked; the cap counts the unpacked body, and a declared length
// over it fails before any of the body comes.
TEST_F(SimpleScan, UnpacksWhatItAsksForWithinItsCap) {
    struct Case {
        const char* encoding;
        QByteArray body;
    };
    // qCompress() puts a four-byte length before its zlib stream; mid(4) drops it and leaves what
    // HTTP calls deflate. Each body unpacks to a sentence that names its own encoding, so a mix-up
    // would show.
    const Case cases[] = {
        {"gzip", QByteArray::fromHex("1f8b0800000000000003b329b02bcd2b484cce4e4d51482bcacf5548af"
                                     "ca2cb0d12fb00300d2c6325119000000")},
        {"deflate", qCompress("<p>unpacked from deflate</p>").mid(4)},
        {"br", QByteArray::fromHex("0b0b803c703e756e7061636b65642066726f6d2062723c2f703e03")},
        {"zstd", QByteArray::fromHex("28b52ffd0458c900003c703e756e7061636b65642066726f6d207a737464"
                                     "3c2f703ea0202afb")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.encoding);
        const QString path = QStringLiteral("/") + QLatin1String(c.encoding);
        server.route(
            path,
            {200, "text/html\r\nContent-Encoding: " + QByteArray(c.encoding), c.body, {}, false});
        EXPECT_EQ(fetch(path), QStringLiteral("<p>unpacked from %1</p>").arg(c.encoding));
        // Unpacking is not enough: the request has to offer the encoding too, or a server would
        // have no reason to use it.
        const QByteArray asked = server.requests(path).last().header("Accept-Encoding");
        EXPECT_TRUE(asked.contains(c.encoding)) << asked.constData();
    }

    // A full minute for the transfer keeps that limit out of the way, so that the 1 MiB cap is
    // what ends these fetches.
    SimpleScanFetcher capped{{1500, 60000, qint64(1) << 20}};
    const auto failureOf = [&](const char* path) {
        return runtimeErrorOf([&] { capped.fetch(server.url(QLatin1String(path))); });
    };
    const QByteArray bomb = qCompress(QByteArray(3 << 20, 'x'), 9).mid(4);
    // The packed body must be under the cap itself. Only then does the failure prove that the 3
    // MiB of unpacked bytes were counted.
    ASSERT_LT(bomb.size(), 1 << 20);
    server.route(QStringLiteral("/bomb"),
                 {200, "text/html\r\nContent-Encoding: deflate", bomb, {}, false});
    EXPECT_TRUE(failureOf("/bomb").endsWith(QStringLiteral("larger than 1 MiB")));
    // The last value is the length declared in the header, 5 GiB, while no body is given. The cast
    // comes before the shift because the number does not fit in 32 bits.
    server.route(QStringLiteral("/claims"),
                 {200, "text/html", {}, {}, false, 0, false, {}, qint64(5) << 30});
    QElapsedTimer timer;
    timer.start();
    EXPECT_TRUE(failureOf("/claims").endsWith(QStringLiteral("larger than 1 MiB")));
    EXPECT_LT(timer.elapsed(), 1000); // not the stall's 1.5 s
}

TEST_F(SimpleScan, ARedirectLoopEndsAndOnlyWebAddressesAreFollowed) {
    // The route points at itself, so the fetch ends only by its limit on the number of redirects.
    server.route(QStringLiteral("/loop"),
                 {302, "text/html", "", server.url(QStringLiteral("/loop")).toLatin1(), false});
    EXPECT_TRUE(failure(server.url(QStringLiteral("/loop"))).endsWith(s("too many redirects")));
    // The target of a redirect is held to the same schemes as a typed address and fails with the
    // same wording.
    server.route(QStringLiteral("/to-ftp"), {302, "text/html", "", "ftp://127.0.0.1/", false});
    EXPECT_TRUE(
        failure(server.url(QStringLiteral("/to-ftp"))).endsWith(s("Protocol \"ftp\" is unknown")));
}
