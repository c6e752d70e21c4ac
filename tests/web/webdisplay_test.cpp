// The web display shows the same browser page that monitoring reads.
#include "web/browserfetcher.h"
#include "web/engineparts.h"

#include "tests/support/httptestserver.h"
#include "tests/support/testhelpers.h"
#include "tests/window/windowfixture.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWebEngineView>

using namespace orvedale;
using namespace orvedale::testing;

namespace {

// Runs the window on a real browser engine. The window and the fetcher share realBrowser, so a
// page that one of them loads is the page the other shows or reads.
class WebDisplay : public WindowTest {
protected:
    HttpTestServer server;
    EngineParts realEngine;
    BrowserControl& realBrowser = realEngine.browser();

    // The window goes before the engine it shows, as in the program.
    void TearDown() override { window.reset(); }
    // Hides the fixture's own fetcher, whose text other tests set by hand; here pages are read
    // through the real browser.
    BrowserFetcher fetcher{realBrowser};

    void SetUp() override {
        // Has to be set before startWindow(), so that the window is built on this engine.
        browser = &realEngine;
        writeSiteFile("\r\n");
        startWindow();
        window->show();
        // A block that only a window at least 600 pixels wide shows, and the viewport's size.
        server.page(s("/layout"),
                    "<style>@media (max-width: 599px) { .wide { display: none } }</style>"
                    "<p class=wide>Only on a wide screen</p><p id=size></p><script>"
                    "document.getElementById('size').textContent = innerWidth + 'x' + "
                    "innerHeight</script>");
    }
    void loadInPage(const QString& url) {
        // The spy is connected before navigate(), so the completion cannot slip by. A failed
        // ASSERT leaves only this helper, not the test that called it.
        QSignalSpy finished(&realBrowser, &BrowserControl::documentComplete);
        realBrowser.navigate(url);
        ASSERT_TRUE(finished.wait(10000));
    }
};

} // namespace

TEST_F(WebDisplay, ShowsTheSiteInTheEditorSizedToTheWindow) {
    server.page(s("/a"), "<p>Page A</p>");
    control<QLineEdit>("TextUrls")->setText(server.url(s("/a")));
    control<QPushButton>("CommandSite")->click();

    EXPECT_EQ(control<QPushButton>("CommandSite")->text(), s("Hide The Web Site"));
    EXPECT_EQ(realBrowser.locationUrl(), server.url(s("/a")));
    EXPECT_EQ(control<QLabel>("Label47")->text(), QString());
    auto* display = control<QGroupBox>("FrameDisplay");
    auto* view = control<QWebEngineView>("WebBrowser1");
    // The sizes are in twips, 15 to a pixel, and adding 7 before the division rounds to the
    // nearest pixel. The display is 16410 by 2910 twips, that is 1094 by 194 pixels; the view
    // inside it comes to 1081 by 167.
    EXPECT_EQ(display->size(), QSize((16710 - 300 + 7) / 15, (4700 - 1790 + 7) / 15));
    EXPECT_EQ(view->geometry(), QRect(8, 16, (16410 - 200 + 7) / 15, (2910 - 400 + 7) / 15));
    EXPECT_EQ(window->children().last(), display); // in front
    // The view holds the very page object that monitoring reads, not a second one that loads the
    // same address.
    EXPECT_EQ(view->page(), realBrowser.page());
}

TEST_F(WebDisplay, WhileShownEveryLoadedAddressGoesToTheUrlBoxAndTheStore) {
    server.page(s("/a"), "<a href='/b'>next</a>");
    server.page(s("/b"), "<p>B</p>");
    control<QLineEdit>("TextUrls")->setText(server.url(s("/a")));
    control<QPushButton>("CommandSite")->click();
    loadInPage(server.url(s("/b")));
    EXPECT_EQ(control<QLineEdit>("TextUrls")->text(), server.url(s("/b")));
    EXPECT_EQ(storedSettings().value(s("TextUrls")), server.url(s("/b")));

    control<QPushButton>("CommandSite")->click(); // hide
    // Once hidden, the display no longer copies addresses: /a is loaded last, yet the box still
    // holds /b.
    loadInPage(server.url(s("/a")));
    EXPECT_EQ(control<QLineEdit>("TextUrls")->text(), server.url(s("/b")));
}

TEST_F(WebDisplay, WhileHiddenPagesAreReadAsA1280By720DesktopBrowserShowsThemAtAnyWindowSize) {
    const QString desktop = s("Only on a wide screen\r\n\r\n1280x720");
    EXPECT_EQ(fetcher.fetch(server.url(s("/layout"))), desktop);
    // At 15 twips to a pixel these windows are 200, 400 and 2000 pixels wide, so they lie on both
    // sides of the 600 pixel rule and of 1280. The text read must follow none of them.
    for (const QSize size : {QSize(3000, 2000), QSize(6000, 3000), QSize(30000, 15000)}) {
        window->setOuterSizeTwips(size.width(), size.height());
        EXPECT_EQ(fetcher.fetch(server.url(s("/layout"))), desktop) << size.width();
    }
}

TEST_F(WebDisplay, WhileShownPagesAreReadAsTheDisplayShowsThem) {
    control<QLineEdit>("TextUrls")->setText(server.url(s("/layout")));
    control<QPushButton>("CommandSite")->click();
    auto* view = control<QWebEngineView>("WebBrowser1");
    // Reads the view's size at the time of the call, because the window is resized between the two
    // comparisons.
    const auto seen = [view]() -> QString {
        return QString::number(view->width()) + QLatin1Char('x') + QString::number(view->height());
    };
    EXPECT_EQ(fetcher.fetch(server.url(s("/layout"))), s("Only on a wide screen\r\n\r\n") + seen());

    // 9000 twips are 600 pixels for the whole window, and the view inside it is narrower still.
    // The style rule then hides the first paragraph, which leaves only the size in the text.
    window->setOuterSizeTwips(9000, 6000); // a display narrower than 600 pixels
    ASSERT_LT(view->width(), 600);
    EXPECT_EQ(fetcher.fetch(server.url(s("/layout"))), seen());

    control<QPushButton>("CommandSite")->click(); // hidden again: the desktop's layout
    EXPECT_EQ(fetcher.fetch(server.url(s("/layout"))), s("Only on a wide screen\r\n\r\n1280x720"));
}
