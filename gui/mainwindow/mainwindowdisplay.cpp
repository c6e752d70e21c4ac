// The web display and the two bands of the window, and its refused close.
#include "gui/mainwindow/mainwindow.h"

#include "gui/mainwindow/displaypanel.h"
#include "gui/mainwindow/mainmenupanel.h"
#include "gui/mainwindow/siteeditor.h"

#include <QCloseEvent>

namespace orvedale {
namespace {

constexpr int kUpperBandHeight = 4700;
constexpr int kBothBandsHeight = 7215;

} // namespace

// One button works both ways: a shown display is hidden, otherwise it is brought forward, given
// the editor's address and fitted to the window. Loading is cleared on either path.
void MainWindow::onShowSiteClicked() {
    if (m_frames.display->isShown()) {
        hideDisplay();
    } else {
        m_frames.mainMenu->setDisplayShown(true);
        m_frames.display->bringForward();
        m_frames.display->load(m_frames.editor->options().url);
        resizeDisplay();
        m_frames.display->showLoadedPage();
    }
    m_frames.display->clearLoading();
}

void MainWindow::hideDisplay() {
    m_frames.mainMenu->setDisplayShown(false);
    m_frames.display->tuckAway();
    m_frames.mainMenu->raise();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    resizeDisplay();
}

void MainWindow::resizeDisplay() {
    m_frames.display->fitTo(outerWidthTwips(), outerHeightTwips());
}

// Only the height changes, to 7215 with the lower band and 4700 without it; the current width is
// passed back.
void MainWindow::showLowerBand(bool shown) {
    setOuterSizeTwips(outerWidthTwips(), shown ? kBothBandsHeight : kUpperBandHeight);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Qt closes the window unless the event is ignored; the new title then tells the user which
    // button to use.
    event->ignore();
    setWindowTitle(QStringLiteral("Try hitting the Exit Button"));
    m_frames.mainMenu->alternateExitEmphasis();
}

} // namespace orvedale
