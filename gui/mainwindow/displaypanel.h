#pragma once

#include "core/clock.h"

#include <QGroupBox>

#include <functional>

class QEventLoop;
class QLabel;

namespace orvedale {

class WebEngine;

// FrameDisplay: the shared page, tucked under the main menu until it is shown in front of it.
class DisplayPanel final : public QGroupBox {
    Q_OBJECT
public:
    // `engine` gives the engine at the first page shown; without one the display shows nothing.
    DisplayPanel(std::function<WebEngine*()> engine, Clock& clock, QWidget* parent);
    ~DisplayPanel() override;

    bool isShown() const { return m_shown; }
    // In front of the main menu; events are handled meanwhile.
    void bringForward();
    // Waits without a time limit for the page, the window going on working meanwhile.
    void load(const QString& url);
    // Unless the display was tucked away meanwhile, its view takes the page.
    void showLoadedPage();
    void clearLoading();
    // Back under the main menu; the page goes back to the browser.
    void tuckAway();
    // While shown, the display fills the window of this outer size.
    void fitTo(int outerWidthTwips, int outerHeightTwips);

Q_SIGNALS:
    // The shown page went to another address.
    void addressFollowed(const QString& url);

private:
    // The engine and the view, made at the first page shown.
    WebEngine* engine();

    std::function<WebEngine*()> m_engineSource;
    WebEngine* m_engine = nullptr;
    Clock& m_clock;
    bool m_shown = false;
    QWidget* m_webView = nullptr; // holds the page while shown
    QEventLoop* m_waiting = nullptr;
    QLabel* m_loadingLabel = nullptr; // "Loading", "Loading." … while the display waits
};

} // namespace orvedale
