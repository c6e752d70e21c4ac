// The web display, the two bands, closing, Exit, About and the publisher's pages.
#include "gui/mainwindow.h"

#include "common/publisher.h"
#include "gui/twips.h"
#include "web/browsercontrol.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWebEngineView>

#include <algorithm>

namespace orvedale {
namespace {

const QString kShowSite = QStringLiteral("Show The Web Site");
const QString kSavePageTextOptions = QStringLiteral("Save Page Text Options");
constexpr int kUpperBandHeight = 4700;
constexpr int kBothBandsHeight = 7215;

void setGeometryTwips(QWidget* widget, int left, int top, int width, int height) {
    widget->setGeometry(pixels(left), pixels(top), pixels(std::max(width, 0)),
                        pixels(std::max(height, 0)));
}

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

void MainWindow::onShowSiteClicked() {
    if (showSiteButton->text() != kShowSite) {
        hideDisplay();
    } else {
        showSiteButton->setText(QStringLiteral("Hide The Web Site"));
        QCoreApplication::processEvents();
        displayFrame->move(displayFrame->x(), pixels(1590));
        displayFrame->raise();
        displayFrame->move(pixels(120), displayFrame->y());
        QCoreApplication::processEvents();
        if (BrowserControl* browser = m_services.browser) {
            // The view stays hidden while the page loads, laid out for a desktop meanwhile.
            browser->navigate(m_url->text());
            int lastSecond = 0;
            // The display waits without a time limit; the window goes on working meanwhile.
            while (browser->isBusy() || !browser->isComplete()) {
                const QTime now = m_services.clock.now().time();
                if (now.second() != lastSecond) {
                    loadingLabel->setText(nextLoadingCaption(loadingLabel->text()));
                }
                lastSecond = now.second();
                QEventLoop loop;
                connect(browser, &BrowserControl::stateChanged, &loop, &QEventLoop::quit);
                QTimer::singleShot(1000 - now.msec(), &loop, &QEventLoop::quit);
                loop.exec();
            }
        }
        resizeDisplay();
        // Unless "Hide The Web Site" was pressed meanwhile.
        if (m_services.browser && showSiteButton->text() != kShowSite) {
            m_services.browser->showIn(webView);
        }
    }
    loadingLabel->setText(QString());
}

void MainWindow::hideDisplay() {
    showSiteButton->setText(kShowSite);
    setGeometryTwips(displayFrame, 240, 1440, 2535, 1935);
    mainMenuFrame->raise();
    if (m_services.browser) {
        m_services.browser->takeBackFromDisplay();
    }
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    resizeDisplay();
}

void MainWindow::resizeDisplay() {
    if (showSiteButton->text() == kShowSite) {
        return;
    }
    const int frameHeight = outerHeightTwips() - 1790;
    const int frameWidth = outerWidthTwips() - 300;
    displayFrame->resize(pixels(std::max(frameWidth, 0)), pixels(std::max(frameHeight, 0)));
    if (webView) {
        webView->resize(pixels(std::max(frameWidth - 200, 0)),
                        pixels(std::max(frameHeight - 400, 0)));
    }
}

void MainWindow::followDisplayedUrl() {
    if (showSiteButton->text() != kShowSite && m_services.browser) {
        urlBox->setText(m_services.browser->locationUrl());
    }
}

void MainWindow::onPageTextOptionsClicked() {
    if (pageTextOptionsButton->text() == kSavePageTextOptions) {
        setOuterSizeTwips(outerWidthTwips(), kBothBandsHeight);
        pageTextOptionsButton->setText(QStringLiteral("Hide Save Page Text Options"));
    } else {
        pageTextOptionsButton->setText(kSavePageTextOptions);
        setOuterSizeTwips(outerWidthTwips(), kUpperBandHeight);
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
    setWindowTitle(QStringLiteral("Try hitting the Exit Button"));
    QFont exitFont = exitButton->font();
    if (exitFont.bold()) {
        exitFont.setBold(false);
        exitFont.setPointSizeF(8.25);
    } else {
        exitFont.setBold(true);
        exitFont.setPointSizeF(14);
    }
    exitButton->setFont(exitFont);
}

void MainWindow::onExitClicked() {
    if (m_services.messages.askYesNo(
            QStringLiteral("Are you sure you want to Exit?  The software must be running if you "
                           "want to be notified of a page change!"),
            QString())) {
        m_services.desktop.exitNow();
    }
}

void MainWindow::onAboutClicked() {
    showMessage(QStringList{QLatin1String(publisher::kProductName), QString(),
                            QStringLiteral("Written By: ") + QLatin1String(publisher::kAuthor),
                            QStringLiteral("Web Site: ") + QLatin1String(publisher::kHomePage),
                            QStringLiteral("Email: ") + QLatin1String(publisher::kContactEmail) +
                                QLatin1Char(' '),
                            QLatin1String(publisher::kRightsLine)}
                    .join(QStringLiteral("\r\n")));
}

} // namespace orvedale
