/*
 * Shows a web page in a group box that lies small under the main menu until it is brought to the
 * front. The engine is fetched and its view made on the first load(), and two callbacks given to
 * watch() end the wait and pass on address changes. load() runs nested event loops, so the display
 * can be tucked away before it returns; showLoadedPage() therefore tests m_shown before it hands
 * the page to the view.
 */
#include "gui/mainwindow/displaypanel.h"

#include "gui/controls/twipslayout.h"
#include "web/webengine.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLabel>
#include <QTimer>

#include <algorithm>

namespace orvedale {
namespace {

constexpr QRect kTuckedAway{240, 1440, 2535, 1935}; // twips

// Any other text, the empty caption left by clearLoading() included, starts again at "Loading".
QString nextLoadingCaption(const QString& caption) {
    if (caption == QLatin1String("Loading")) {
        return QStringLiteral("Loading.");
    }
    if (caption == QLatin1String("Loading.")) {
        return QStringLiteral("Loading..");
    }
    if (caption == QLatin1String("Loading..")) {
        return QStringLiteral("Loading...");
    }
    return QStringLiteral("Loading");
}

} // namespace

DisplayPanel::DisplayPanel(std::function<WebEngine*()> engine, Clock& clock, QWidget* parent)
    : QGroupBox(utf8("Web Site Display"), parent), m_engineSource(std::move(engine)),
      m_clock(clock) {
    placeFrame(this, "FrameDisplay", kTuckedAway.x(), kTuckedAway.y(), kTuckedAway.width(),
               kTuckedAway.height());
    m_loadingLabel = place(new QLabel(this), "Label47", 480, 720, 1695, 615);
}

// The engine outlives the window.
DisplayPanel::~DisplayPanel() {
    // Empty callbacks replace the two that capture this panel, so a later event cannot call into a
    // destroyed object.
    if (m_engine) {
        m_engine->watch({}, {});
    }
}

WebEngine* DisplayPanel::engine() {
    if (m_engine || !m_engineSource) {
        return m_engine;
    }
    m_engine = m_engineSource();
    // The source is asked only once: even when it gave no engine, later calls return null without
    // asking again.
    m_engineSource = nullptr;
    if (m_engine) {
        // Holds the page only while it is shown.
        m_webView = place(m_engine->makeView(this), "WebBrowser1", 120, 240, 1455, 1095);
        m_webView->setAccessibleName(utf8("Web site display"));
        m_webView->hide();
        m_engine->watch(
            [this] {
                if (m_waiting) {
                    m_waiting->quit();
                }
            },
            [this] {
                if (m_shown) {
                    Q_EMIT addressFollowed(m_engine->locationUrl());
                }
            });
    }
    return m_engine;
}

void DisplayPanel::bringForward() {
    m_shown = true;
    QCoreApplication::processEvents();
    move(x(), pixels(1590));
    raise();
    move(pixels(120), y());
    QCoreApplication::processEvents();
}

void DisplayPanel::load(const QString& url) {
    WebEngine* browser = engine();
    if (!browser) {
        return;
    }
    // The view stays hidden while the page loads, laid out for a desktop meanwhile.
    browser->navigate(url);
    int lastSecond = 0;
    while (browser->isLoading()) {
        const QTime now = m_clock.now().time();
        if (now.second() != lastSecond) {
            m_loadingLabel->setText(nextLoadingCaption(m_loadingLabel->text()));
        }
        lastSecond = now.second();
        QEventLoop loop;
        m_waiting = &loop;
        // Wakes at the next full second, so at 250 ms past it waits 750 ms, or less when the
        // engine's callback quits the loop. The timer's call is dropped if the loop is gone first.
        QTimer::singleShot(1000 - now.msec(), &loop, &QEventLoop::quit);
        loop.exec();
        m_waiting = nullptr;
    }
}

void DisplayPanel::showLoadedPage() {
    if (m_engine && m_shown) {
        m_engine->showIn(m_webView);
    }
}

void DisplayPanel::clearLoading() {
    m_loadingLabel->setText(QString());
}

void DisplayPanel::tuckAway() {
    m_shown = false;
    setGeometry(pixels(kTuckedAway.x()), pixels(kTuckedAway.y()), pixels(kTuckedAway.width()),
                pixels(kTuckedAway.height()));
    if (m_engine) {
        m_engine->takeBackFromDisplay();
    }
}

void DisplayPanel::fitTo(int outerWidthTwips, int outerHeightTwips) {
    if (!m_shown) {
        return;
    }
    // In twips, an outer size of 16710 by 4700 gives a frame of 16410 by 2910 and a view of 16210
    // by 2510. A window smaller than the margins gives 0, not a negative size.
    const int frameHeight = outerHeightTwips - 1790;
    const int frameWidth = outerWidthTwips - 300;
    resize(pixels(std::max(frameWidth, 0)), pixels(std::max(frameHeight, 0)));
    if (m_webView) {
        m_webView->resize(pixels(std::max(frameWidth - 200, 0)),
                          pixels(std::max(frameHeight - 400, 0)));
    }
}

} // namespace orvedale
