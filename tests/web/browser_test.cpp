#include "core/runtimeerror.h"
#include "web/browsercontrol.h"
#include "web/browserfetcher.h"

#include "tests/support/httptestserver.h"
#include "tests/support/testhelpers.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEnginePage>

#include <gtest/gtest.h>

#include <signal.h>

using namespace orvedale;
using namespace orvedale::testing;

namespace {

// Sets an environment variable for as long as it lives.
class EnvironmentOverride {
public:
    EnvironmentOverride(const char* name, const QString& value)
        : m_name(name), m_was(qEnvironmentVariableIsSet(name)), m_before(qgetenv(name)) {
        qputenv(name, QFile::encodeName(value));
    }
    ~EnvironmentOverride() {
        if (m_was) {
            qputenv(m_name, m_before);
        } else {
            qunsetenv(m_name);
        }
    }

private:
    const char* m_name;
    bool m_was;
    QByteArray m_before;
};

class BrowserMode : public ::testing::Test {
protected:
    HttpTestServer server;
    BrowserControl browser;
    BrowserFetcher fetcher{browser};

    QString fetch(const QString& path) { return fetcher.fetch(server.url(path)); }
    QString failure(const QString& url) {
        return runtimeErrorOf([&] { fetcher.fetch(url); });
    }
};

// Hostile pages, read under lowered limits.
class HostilePages : public BrowserMode {
protected:
    explicit HostilePages(PageWaitLimits limits) : bounded(browser, limits) {}

    // The error of a fetch that must fail, and how long it took.
    std::pair<QString, qint64> timedFailure(const QString& path, const QString& selector = {}) {
        QElapsedTimer timer;
        timer.start();
        const QString error = runtimeErrorOf([&] { bounded.fetch(server.url(path), selector); });
        return {error, timer.elapsed()};
    }
    void expectTheNextPageReads() {
        server.page(QStringLiteral("/next"), "<p>the next page</p>");
        EXPECT_EQ(bounded.fetch(server.url(QStringLiteral("/next"))),
                  QStringLiteral("the next page"));
    }

    BrowserFetcher bounded;
};

// A short bound, so that pages that never end do so within seconds.
class BoundedBrowserMode : public HostilePages {
protected:
    static constexpr qint64 kBoundSeconds = 2;
    BoundedBrowserMode() : HostilePages({27, kBoundSeconds}) {}
};

// A lowered memory cap, and time enough that only the cap can end a page.
class MemoryCappedBrowserMode : public HostilePages {
protected:
    MemoryCappedBrowserMode() : HostilePages({27, 30, qint64(400) << 20, 100}) {}
};

} // namespace

TEST_F(BrowserMode, SeesTheTextThatAScriptWrites) {
    server.page(QStringLiteral("/js"),
                "<html><body><p>Hello</p><script>document.body.insertAdjacentHTML('beforeend', "
                "'<div>Written by script</div>')</script></body></html>");
    EXPECT_EQ(fetch(QStringLiteral("/js")), QStringLiteral("Hello\r\n\r\nWritten by script"));
}

TEST_F(BrowserMode, ReloadsThenNavigatesAndReadsTheNewText) {
    server.page(QStringLiteral("/a"), "<p>first</p>");
    EXPECT_EQ(fetch(QStringLiteral("/a")), QStringLiteral("first"));
    server.page(QStringLiteral("/a"), "<p>second</p>");
    server.page(QStringLiteral("/b"), "<p>other</p>");
    EXPECT_EQ(fetch(QStringLiteral("/b")), QStringLiteral("other"));
    EXPECT_EQ(server.hits(QStringLiteral("/a")), 2); // the reload before the navigation
    EXPECT_EQ(fetch(QStringLiteral("/a")), QStringLiteral("second"));
}

TEST_F(BrowserMode, FollowsRedirects) {
    server.page(QStringLiteral("/target"), "<p>arrived</p>");
    server.route(QStringLiteral("/moved"),
                 {302, "text/html", "", server.url(QStringLiteral("/target")).toLatin1(), false});
    EXPECT_EQ(fetch(QStringLiteral("/moved")), QStringLiteral("arrived"));
    EXPECT_EQ(browser.locationUrl(), server.url(QStringLiteral("/target")));
}

TEST_F(BrowserMode, AFailedNavigationIsAFailedTransferNotTheErrorPagesText) {
    quint16 closedPort = 0;
    {
        HttpTestServer gone;
        closedPort = gone.port();
    }
    server.route(QStringLiteral("/empty404"), {404, "text/html", "", {}, false});
    const QString refused = QStringLiteral("http://127.0.0.1:%1/").arg(closedPort);
    EXPECT_EQ(failure(server.url(QStringLiteral("/empty404"))),
              server.url(QStringLiteral("/empty404")) +
                  QStringLiteral(" could not be read: the server answered with HTTP status 404"));
    EXPECT_EQ(failure(refused),
              refused + QStringLiteral(" could not be read: net::ERR_CONNECTION_REFUSED"));
    // A server's own page for an error is a page.
    server.route(QStringLiteral("/404"), {404, "text/html", "<p>No such item</p>", {}, false});
    EXPECT_EQ(fetch(QStringLiteral("/404")), QStringLiteral("No such item"));
    server.page(QStringLiteral("/next"), "<p>the next page</p>");
    EXPECT_EQ(fetch(QStringLiteral("/next")), QStringLiteral("the next page"));
}

TEST_F(BrowserMode, AddressesThatCannotBeOpenedGiveAnErrorPage) {
    for (const QString& url :
         {QString(), QStringLiteral("notaurl"), QStringLiteral("gopher://127.0.0.1/"),
          QStringLiteral("mailto:someone@127.0.0.1")}) {
        const QString text = fetcher.fetch(url);
        EXPECT_TRUE(text.startsWith(QLatin1String("This address cannot be opened")))
            << url.toStdString() << ": " << text.toStdString();
    }
}

TEST_F(BrowserMode, DecodesLatin1AndReadsLargePages) {
    server.route(QStringLiteral("/latin1"), {200,
                                             "text/html; charset=ISO-8859-1",
                                             "<p>Gr\xfc\xdf"
                                             "e</p>",
                                             {},
                                             false});
    EXPECT_EQ(fetch(QStringLiteral("/latin1")), QStringLiteral("Grüße"));
    QByteArray big = "<html><body><pre>";
    for (int line = 0; line < 110000; ++line) {
        big += "line " + QByteArray::number(line) + " of a large page with some words on it\n";
    }
    big += "</pre></body></html>";
    ASSERT_GT(big.size(), 5 * 1000 * 1000);
    server.page(QStringLiteral("/big"), big);
    const QString text = fetch(QStringLiteral("/big"));
    EXPECT_TRUE(text.startsWith(QLatin1String("line 0 of a large page")))
        << text.left(40).toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("line 109999 of a large page")));
}

TEST_F(BrowserMode, NonHtmlResources) {
    server.route(QStringLiteral("/notes.txt"), {200, "text/plain", "just text", {}, false});
    EXPECT_EQ(fetch(QStringLiteral("/notes.txt")), QStringLiteral("just text"));

    server.route(QStringLiteral("/picture.svg"),
                 {200,
                  "image/svg+xml",
                  "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'/>",
                  {},
                  false});
    EXPECT_TRUE(
        failure(server.url(QStringLiteral("/picture.svg"))).contains(QLatin1String("no body")));

    server.route(QStringLiteral("/file.bin"),
                 {200, "application/octet-stream", QByteArray(1000, '\0'), {}, false});
    EXPECT_TRUE(failure(server.url(QStringLiteral("/file.bin")))
                    .contains(QLatin1String("file to download")))
        << failure(server.url(QStringLiteral("/file.bin"))).toStdString();
}

TEST_F(BrowserMode, NothingOfAPagesOwnEverAppearsOrPlays) {
    server.page(
        QStringLiteral("/noisy"),
        "<html><body><p>still here</p><script>"
        "alert('a'); confirm('b'); prompt('c');"
        "window.open('about:blank'); window.print();"
        "Notification.requestPermission();"
        "navigator.geolocation.getCurrentPosition(function(){});"
        "if (navigator.mediaDevices) navigator.mediaDevices.getUserMedia({audio:true});"
        "var a = new "
        "Audio('data:audio/"
        "wav;base64,UklGRiQAAABXQVZFZm10IBAAAAABAAEAQB8AAEAfAAABAAgAZGF0YQAAAAA='); a.play();"
        "location.href = 'mailto:someone@127.0.0.1';"
        "</script></body></html>");
    const int windowsBefore = int(QApplication::topLevelWidgets().size());
    EXPECT_EQ(fetch(QStringLiteral("/noisy")), QStringLiteral("still here"));
    EXPECT_EQ(int(QApplication::topLevelWidgets().size()), windowsBefore);
    EXPECT_TRUE(browser.page()->isAudioMuted());
    EXPECT_EQ(browser.locationUrl(), server.url(QStringLiteral("/noisy")));
}

TEST_F(BrowserMode, ThePageIsReadAsAVisibleDesktopPageAndSleepsAfterwards) {
    server.page(QStringLiteral("/desktop"),
                "<style>@media (max-width: 599px) { .wide { display: none } }</style>"
                "<p class=wide>Only on a wide screen</p><p id=seen></p><script>"
                "document.getElementById('seen').textContent = innerWidth + 'x' + innerHeight + "
                "' ' + document.visibilityState</script>");
    EXPECT_EQ(fetch(QStringLiteral("/desktop")),
              QStringLiteral("Only on a wide screen\r\n\r\n1280x720 visible"));
    EXPECT_FALSE(browser.page()->isVisible());
    EXPECT_EQ(browser.page()->lifecycleState(), QWebEnginePage::LifecycleState::Frozen);
}

TEST_F(BoundedBrowserMode, APageThatNeverAnswersEndsByTheBoundWithNothingToTest) {
    server.page(QStringLiteral("/before"), "<p>the page before</p>");
    EXPECT_EQ(bounded.fetch(server.url(QStringLiteral("/before"))),
              QStringLiteral("the page before"));
    server.route(QStringLiteral("/hang"), {200, "text/html", "", {}, true});
    int timerEvents = 0;
    QTimer other;
    QObject::connect(&other, &QTimer::timeout, [&] { ++timerEvents; });
    other.start(100);
    EXPECT_EQ(bounded.fetch(server.url(QStringLiteral("/hang"))), QString());
    EXPECT_GT(timerEvents, 10);
}

TEST_F(MemoryCappedBrowserMode, APageThatAllocatesWithoutEndFailsAtTheCapAndTheNextPageReads) {
    server.page(QStringLiteral("/hog"),
                "<p>hungry</p><script>var kept = []; for (;;) kept.push(new "
                "Array(1 << 20).fill(1.5));</script>");
    EXPECT_EQ(timedFailure(QStringLiteral("/hog")).first,
              server.url(QStringLiteral("/hog")) +
                  QStringLiteral(" could not be read: the page needed more than 400 MiB of "
                                 "memory"));
    expectTheNextPageReads();
}

TEST_F(BoundedBrowserMode, APageWhoseScriptNeverYieldsEndsWithinTheBoundAndTheNextPageReads) {
    const struct {
        const char* path;
        QByteArray script;
        const char* selector; // the part read is bounded as the whole body is
    } pages[] = {{"/busy", "for (;;) {}", ""},
                 {"/alerts", "for (;;) alert('again');", ""},
                 {"/busy-part", "for (;;) {}", "p"}};
    for (const auto& page : pages) {
        const QString path = QLatin1String(page.path);
        server.page(path, "<p>stuck</p><script>" + page.script + "</script>");
        const auto [error, milliseconds] = timedFailure(path, QLatin1String(page.selector));
        EXPECT_EQ(error, server.url(path) + QStringLiteral(" could not be read: the page did "
                                                           "not answer within 2 seconds"));
        EXPECT_LT(milliseconds, kBoundSeconds * 1000 + 2000) << page.path;
        expectTheNextPageReads();
    }
}

TEST_F(BoundedBrowserMode, AKilledRendererFailsTheFetchInsteadOfGivingThePreviousText) {
    server.page(QStringLiteral("/before"), "<p>the page before</p>");
    EXPECT_EQ(bounded.fetch(server.url(QStringLiteral("/before"))),
              QStringLiteral("the page before"));
    server.route(QStringLiteral("/hang"), {200, "text/html", "", {}, true});
    QTimer::singleShot(300, [this] { ::kill(pid_t(browser.renderProcessId()), SIGKILL); });
    const auto [error, milliseconds] = timedFailure(QStringLiteral("/hang"));
    EXPECT_EQ(error, server.url(QStringLiteral("/hang")) +
                         QStringLiteral(" could not be read: the page's renderer ended (killed)"));
    EXPECT_LT(milliseconds, kBoundSeconds * 1000);
    expectTheNextPageReads();
}

// Each run of Lumivar opens the stored profile afresh.
TEST(StoredProfile, KeepsASessionCookieForTheNextRun) {
    QTemporaryDir home;
    const EnvironmentOverride data("XDG_DATA_HOME", home.filePath(QStringLiteral("data")));
    const EnvironmentOverride cache("XDG_CACHE_HOME", home.filePath(QStringLiteral("cache")));
    HttpTestServer server;
    // The server writes the content type into its header as it stands.
    server.route(
        QStringLiteral("/login"),
        {200, "text/html\r\nSet-Cookie: session=signed-in; Path=/", "<p>welcome</p>", {}, false});
    server.page(QStringLiteral("/account"),
                "<p id=c></p><script>document.getElementById('c').textContent = "
                "document.cookie || 'signed out'</script>");
    {
        BrowserControl firstRun(QStringLiteral("Orvedale"));
        BrowserFetcher fetcher(firstRun);
        ASSERT_EQ(fetcher.fetch(server.url(QStringLiteral("/login"))), QStringLiteral("welcome"));
        ASSERT_EQ(fetcher.fetch(server.url(QStringLiteral("/account"))),
                  QStringLiteral("session=signed-in"));
    }
    BrowserControl nextRun(QStringLiteral("Orvedale"));
    BrowserFetcher fetcher(nextRun);
    EXPECT_EQ(fetcher.fetch(server.url(QStringLiteral("/account"))),
              QStringLiteral("session=signed-in"));
}
