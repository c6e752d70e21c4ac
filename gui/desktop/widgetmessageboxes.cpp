#include "gui/desktop/widgetmessageboxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <algorithm>

namespace orvedale {
namespace {

// The last guard against a text of megabytes from a page or a file: laying it out would hold
// the window for seconds and the box would not fit any screen.
QString boxText(const QString& text) {
    constexpr qsizetype kMost = 2000;
    return text.size() <= kMost ? text : text.left(kMost) + QStringLiteral("…");
}

// An open alert window stays on top of every other: a box under it would hide its buttons
// while it holds the program. Such a box stays on top too, and belongs to no window, since a
// window manager stacks a dialog with the window it belongs to.
bool windowOnTopIsOpen() {
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.cbegin(), windows.cend(), [](const QWidget* window) {
        return window->isVisible() && window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    });
}

void keepOnTop(QMessageBox& box) {
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    QTimer::singleShot(0, &box, [&box] {
        box.raise();
        box.activateWindow();
    });
}

int run(QMessageBox::StandardButtons buttons, const QString& text, const QString& title,
        QWidget* parent) {
    const bool aboveAll = windowOnTopIsOpen();
    QMessageBox box(QMessageBox::NoIcon, title, boxText(text), buttons,
                    aboveAll ? nullptr : parent);
    if (aboveAll) {
        keepOnTop(box);
    }
    return box.exec();
}

} // namespace

void WidgetMessageBoxes::showMessage(const QString& text, const QString& title) {
    run(QMessageBox::Ok, text, title, m_parent);
}

bool WidgetMessageBoxes::askYesNo(const QString& text, const QString& title) {
    return run(QMessageBox::Yes | QMessageBox::No, text, title, m_parent) == QMessageBox::Yes;
}

} // namespace orvedale
