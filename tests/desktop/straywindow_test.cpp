// Under a window manager on X11: the only windows of Orvedale on the screen are those the user
// asked for, while pages are still read at a desktop browser's viewport.
#include "web/browserfetcher.h"
#include "web/engineparts.h"

#include "tests/desktop/windowmanager.h"
#include "tests/support/httptestserver.h"
#include "tests/support/testhelpers.h"
#include "tests/window/windowfixture.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QWebEngineView>

using namespace orvedale;
using namespace orvedale::testing;

namespace {

QString run(const QStringList& arguments) {
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), arguments);
    xdotool.waitForFinished();
    return QString::fromUtf8(xdotool.readAllStandardOutput()).trimmed();
}

// Every window of this process that the X server shows (mapped and viewable): "name WxH".
QStringList mappedWindows() {
    // Time for a window that is on its way to reach the screen.
    QTest::qWait(1000);
    QStringList windows;
    const QString ids = run({s("search"), s("--onlyvisible"), s("--pid"),
                             QString::number(QCoreApplication::applicationPid())});
    for (const QString& id : ids.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString geometry = run({s("getwindowgeometry"), id});
        windows << QStringLiteral("\"%1\" %2")
                       .arg(run({s("getwindowname"), id}),
                            geometry.section(s("Geometry: "), 1).trimmed());
    }
    return windows;
}

class DesktopWindows : public WindowTest {
protected:
    HttpTestServer server;
    EngineParts realEngine;
    BrowserControl& realBrowser = realEngine.browser();

    // The window goes before the engine it shows, as in the program.
    void TearDown() override { window.reset(); }
    BrowserFetcher fetcher{realBrowser};

    void SetUp() override {
        if (const QString reason = noWindowManager(); !reason.isEmpty()) {
            GTEST_SKIP() << reason.toStdString();
        }
        browser = &realEngine;
        writeSiteFile("\r\n");
        server.page(s("/layout"),
                    "<p id=size></p><script>document.getElementById('size').textContent = "
                    "innerWidth + 'x' + innerHeight + ' ' + document.visibilityState</script>");
        startWindow();
    }
    QString mainWindow() const {
        return QStringLiteral("\"%1\" %2x%3")
            .arg(window->windowTitle())
            .arg(window->width())
            .arg(window->height());
    }
    QString read() { return fetcher.fetch(server.url(s("/layout"))); }
};

} // namespace

TEST_F(DesktopWindows, HiddenInTheTrayNothingIsOnTheScreenAfterABrowserRead) {
    window->showAtStart(true, false);
    EXPECT_EQ(read(), s("1280x720 visible"));
    EXPECT_EQ(mappedWindows(), QStringList());
}

TEST_F(DesktopWindows, OnlyTheMainWindowAfterAReadAndAfterTheDisplayWasShownAndHidden) {
    window->showAtStart(false, false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_EQ(read(), s("1280x720 visible"));
    EXPECT_EQ(mappedWindows(), QStringList{mainWindow()});

    control<QLineEdit>("TextUrls")->setText(server.url(s("/layout")));
    auto* showSite = control<QPushButton>("CommandSite");
    showSite->click();
    ASSERT_EQ(showSite->text(), s("Hide The Web Site"));
    const QWebEngineView* view = control<QWebEngineView>("WebBrowser1");
    EXPECT_EQ(read(), QStringLiteral("%1x%2 visible").arg(view->width()).arg(view->height()));
    EXPECT_EQ(mappedWindows(), QStringList{mainWindow()});

    showSite->click();
    EXPECT_EQ(read(), s("1280x720 visible"));
    EXPECT_EQ(mappedWindows(), QStringList{mainWindow()});
}
