// The page file: the site list to a file and pages from a file into it.
#include "gui/mainwindow/mainwindow.h"

#include "core/sites/pagetransfer.h"
#include "core/wholefile.h"

#include <QDir>

namespace orvedale {

void MainWindow::exportPages() {
    const QString path = m_services.desktop.chooseSaveFile(this, QStringLiteral("Export Pages"),
                                                           QStringLiteral("pages.json"));
    // Without a path nothing is written and no message is shown.
    if (path.isEmpty()) {
        return;
    }
    const QByteArray bytes = writePageFile(listedPagesOf(m_watcher.sites().items()));
    if (const std::optional<QString> failure = replaceFileWhole(path, bytes)) {
        showMessage(QStringLiteral("The pages could not be written to %1: %2")
                        .arg(QDir::toNativeSeparators(path), *failure));
    }
}

void MainWindow::importPages() {
    const QString path = m_services.desktop.chooseOpenFile(this, QStringLiteral("Import Pages"));
    if (path.isEmpty()) {
        return;
    }
    const PageFileRead read = readPageFileAt(path);
    // A read error ends the import before a plan is made, so the list stays as it was.
    if (!read.error.isEmpty()) {
        showMessage(read.error);
        return;
    }
    const ImportPlan plan = planImport(m_watcher.sites().items(), read);
    // The plan is put to the user before the test for fresh pages, so the question comes up even
    // when there is nothing to add; the answer then changes nothing.
    if (!m_asks.import(plan) || plan.fresh.isEmpty()) {
        return;
    }
    m_watcher.addPages(siteItemsOf(plan.fresh));
}

} // namespace orvedale
