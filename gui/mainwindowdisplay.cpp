// The web display and the two bands of the window, and its refused close.
#include "gui/mainwindow.h"

#include "gui/displaypanel.h"
#include "gui/mainmenupanel.h"
#include "gui/siteeditor.h"

#include <QCloseEvent>

namespace orvedale {
namespace {

constexpr int kUpperBandHeight = 4700;
constexpr int kBothBandsHeight = 7215;

} // namespace

// Works as a toggle. The address comes from the editor, so it may be one not yet added to the
// list.
void MainWindow::onShowSiteClicked() {
    if (m_display->isShown()) {
        hideDisplay();
    } else {
        m_mainMenu->setDisplayShown(true);
        m_display->bringForward();
        m_display->load(m_editor->options().url);
        resizeDisplay();
        m_display->showLoadedPage();
    }
    m_display->clearLoading();
}

void MainWindow::hideDisplay() {
    m_mainMenu->setDisplayShown(false);
    m_display->tuckAway();
    m_mainMenu->raise();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    resizeDisplay();
}

// Reached from every resize event, so `m_display` must exist before the first one arrives.
void MainWindow::resizeDisplay() {
    m_display->fitTo(outerWidthTwips(), outerHeightTwips());
}

void MainWindow::showLowerBand(bool shown) {
    // Keeps the width and switches the height between 4700 and 7215, replacing a height the user
    // had dragged.
    setOuterSizeTwips(outerWidthTwips(), shown ? kBothBandsHeight : kUpperBandHeight);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Ignoring the event keeps the window open; the title points to the Exit button instead.
    event->ignore();
    setWindowTitle(QStringLiteral("Try hitting the Exit Button"));
    m_mainMenu->alternateExitEmphasis();
}

} // namespace orvedale
