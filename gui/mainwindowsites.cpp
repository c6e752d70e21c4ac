// Adding, selecting and removing sites.
#include "gui/mainwindow.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>

namespace orvedale {
namespace {

// The site file keeps one entry per line and its fields apart by TABs.
bool breaksSiteEntry(const QString& text) {
    return text.contains(QLatin1Char('\t')) || text.contains(QLatin1Char('\n')) ||
           text.contains(QLatin1Char('\r'));
}

} // namespace

void MainWindow::onAddSiteClicked() {
    const SiteOptions options = editorOptions();
    const struct {
        const QString& text;
        const char* field;
    } fields[] = {{options.url, "Site URL to Monitor"},
                  {options.scanText, "Enter Text to scan for"},
                  {options.selector, "Watch only (CSS selector)"}};
    for (const auto& field : fields) {
        if (breaksSiteEntry(field.text)) {
            showMessage(QStringLiteral("The site was not added: \"%1\" holds a TAB or a line "
                                       "break, which the site list cannot keep. Remove it and "
                                       "add the site again.")
                            .arg(QLatin1String(field.field)));
            return;
        }
    }
    if (const std::optional<QString> tooLong = selectorTooLong(options.selector)) {
        showMessage(QStringLiteral("The site was not added: ") + *tooLong);
        return;
    }
    m_sites.append({encodeSiteEntry(options), true});
    saveSiteFile();
}

void MainWindow::onSiteListClicked(const QModelIndex& index) {
    if (!index.isValid()) {
        return;
    }
    const WatchedPage& page = m_sites.at(index.row());
    showChecking(page);
    if (!page.loadError().isEmpty()) {
        showMessage(page.loadError());
    }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == siteList->viewport()) {
        // The right button opens the menu and leaves the highlighted entry as it was.
        if (event->type() == QEvent::MouseButtonPress ||
            event->type() == QEvent::MouseButtonDblClick) {
            auto* press = static_cast<QMouseEvent*>(event);
            if (press->button() == Qt::RightButton) {
                showRemoveMenu(press->globalPosition().toPoint());
                return true;
            }
        }
        if (event->type() == QEvent::ContextMenu) {
            auto* request = static_cast<QContextMenuEvent*>(event);
            if (request->reason() != QContextMenuEvent::Mouse) {
                const QRect current = siteList->visualRect(siteList->currentIndex());
                showRemoveMenu(siteList->viewport()->mapToGlobal(
                    current.isValid() ? current.center() : QPoint(0, 0)));
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void MainWindow::showRemoveMenu(const QPoint& globalPosition) {
    removeMenu->popup(globalPosition);
}

void MainWindow::onRemoveItTriggered() {
    const QModelIndexList highlighted = siteList->selectionModel()->selectedRows();
    if (highlighted.isEmpty()) {
        showMessage(
            QStringLiteral("Please highlight and then right click on the item you would like to "
                           "delete"));
        return;
    }
    m_sites.removeAt(highlighted.first().row());
    siteList->selectionModel()->clear();
    entriesChanged();
    saveSiteFile();
}

} // namespace orvedale
