#include "gui/widgetmessageboxes.h"

#include <QMessageBox>

namespace orvedale {
namespace {

// The last guard against a text of megabytes from a page or a file: laying it out would hold
// the window for seconds and the box would not fit any screen.
QString boxText(const QString& text) {
    constexpr qsizetype kMost = 2000;
    return text.size() <= kMost ? text : text.left(kMost) + QStringLiteral("…");
}

} // namespace

void WidgetMessageBoxes::showMessage(const QString& text, const QString& title) {
    QMessageBox box(QMessageBox::NoIcon, title, boxText(text), QMessageBox::Ok, m_parent);
    box.exec();
}

bool WidgetMessageBoxes::askYesNo(const QString& text, const QString& title) {
    QMessageBox box(QMessageBox::NoIcon, title, boxText(text), QMessageBox::Yes | QMessageBox::No,
                    m_parent);
    return box.exec() == QMessageBox::Yes;
}

} // namespace orvedale
