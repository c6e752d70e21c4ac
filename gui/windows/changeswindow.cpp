#include "gui/windows/changeswindow.h"

#include "common/publisher.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

namespace orvedale {

ChangesWindow::ChangesWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ChangesWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("What Changed - ") + QLatin1String(publisher::kProductName));
    resize(640, 420);

    m_view = new ChangeView(this);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_view, 1);
    layout->addWidget(buttons);
}

void ChangesWindow::showChange(const QString& url, const QString& time, const PageChange& change) {
    m_view->showChange(url, time, change);
}

} // namespace orvedale
