// Browser mode reads a page as a person sees it a moment after it has loaded: text that a
// script writes after the load event is read, and a page that never stays the same is read
// as it stands ten seconds after its load.
#include "web/browsercontrol.h"
#include "web/browserfetcher.h"

#include "tests/support/httptestserver.h"
#include "tests/support/testhelpers.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

using namespace orvedale;
using namespace orvedale::testing;

namespace {

// The price a shop's script writes into the page after the load event.
QByteArray shopWriting(const QByteArray& onLoad) {
    return "<h1>Widget</h1><p id=price>Price: loading…</p><p id=clock></p><script>"
           "const price = document.getElementById('price');"
           "addEventListener('load', () => { " +
           onLoad + " });</script>";
}

class LateText : public ::testing::Test {
protected:
    HttpTestServer server;
    BrowserControl browser;
    BrowserFetcher fetcher{browser};

    // The text read and how long the fetch took, in ms.
    std::pair<QString, qint64> timedFetch(const char* path, const char* selector = "") {
        QElapsedTimer timer;
        timer.start();
        QString text = fetcher.fetch(server.url(QLatin1String(path)), QLatin1String(selector)).text;
        return {text, timer.elapsed()};
    }
};

} // namespace

TEST_F(LateText, TextWrittenAfterTheLoadEventIsRead) {
    server.route(s("/price"), {200, "text/plain; charset=utf-8", "Price: £12", {}, false, 800});
    const struct {
        const char* path;
        QByteArray onLoad;
    } pages[] = {
        {"/fetch-late", "fetch('/price').then(r => r.text()).then(t => price.textContent = t);"},
        {"/timer", "setTimeout(() => price.textContent = 'Price: £12', 1500);"},
        {"/frames", "requestAnimationFrame(() => requestAnimationFrame(() => "
                    "price.textContent = 'Price: £12'));"},
    };
    for (const auto& page : pages) {
        server.page(QLatin1String(page.path), shopWriting(page.onLoad));
        EXPECT_EQ(timedFetch(page.path).first, s("Widget\r\n\r\nPrice: £12")) << page.path;
    }
}

// A document with no script, handler, frame or refresh can write nothing later: it is read as
// soon as its text holds still; one with a script that writes nothing still gets the wait.
TEST_F(LateText, OnlyAPageThatCanWriteLaterIsWaitedFor) {
    const struct {
        const char* path;
        QByteArray html;
        bool waited;
    } pages[] = {
        {"/still", "<p>nothing moves here</p><img src=/missing.png alt=''>", false},
        {"/script", "<p>nothing moves here</p><script>let unused = 1;</script>", true},
        {"/handler", "<body onload=\"void 0\"><p>nothing moves here</p></body>", true},
        {"/frame", "<p>nothing moves here</p><iframe srcdoc='<b>x</b>'></iframe>", true},
        {"/refresh", "<meta http-equiv=Refresh content=60><p>nothing moves here</p>", true},
    };
    for (const auto& page : pages) {
        SCOPED_TRACE(page.path);
        server.page(QLatin1String(page.path), page.html);
        const auto [text, milliseconds] = timedFetch(page.path);
        EXPECT_TRUE(text.startsWith(s("nothing moves here"))) << text.toStdString();
        if (page.waited) {
            EXPECT_GE(milliseconds, 2000);
        } else {
            EXPECT_LT(milliseconds, 2000);
        }
    }
}

TEST_F(LateText, APageThatNeverStaysTheSameIsReadAsItStandsTenSecondsAfterItsLoad) {
    server.page(s("/ticker"),
                shopWriting("price.textContent = 'Price: £12'; let n = 0;"
                            "setInterval(() => document.getElementById('clock').textContent = "
                            "'tick ' + ++n, 300);"));
    const auto [text, milliseconds] = timedFetch("/ticker");
    EXPECT_TRUE(text.startsWith(s("Widget\r\n\r\nPrice: £12\r\n\r\ntick "))) << text.toStdString();
    EXPECT_GE(milliseconds, 10000);
    EXPECT_LT(milliseconds, 60000);
}

// The latest read after the load lies beyond the bound: the text must still be read before the
// fetch's own time is up, not fail as a page that does not answer.
TEST_F(LateText, APageThatNeverStaysTheSameIsReadWithinAShortBound) {
    BrowserFetcher bounded{browser, {27, 6}};
    server.page(s("/ticker"),
                shopWriting("price.textContent = 'Price: £12'; let n = 0;"
                            "setInterval(() => document.getElementById('clock').textContent = "
                            "'tick ' + ++n, 100);"));
    for (const char* selector : {"", "#clock"}) {
        const QString text = bounded.fetch(server.url(s("/ticker")), QLatin1String(selector)).text;
        EXPECT_TRUE(text.contains(s("tick "))) << selector << ": " << text.toStdString();
    }
}

TEST_F(LateText, ASelectedPartIsReadOnceItStaysTheSameWhateverElseMoves) {
    server.page(s("/ticker"),
                shopWriting("setTimeout(() => price.textContent = 'Price: £12', 1500); let n = 0;"
                            "setInterval(() => document.getElementById('clock').textContent = "
                            "'tick ' + ++n, 300);"));
    const auto [text, milliseconds] = timedFetch("/ticker", "#price");
    EXPECT_EQ(text, s("Price: £12"));
    EXPECT_LT(milliseconds, 10000);
}
