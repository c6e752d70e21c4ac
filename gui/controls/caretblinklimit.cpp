#include "gui/controls/caretblinklimit.h"

#include <QApplication>
#include <QEvent>

namespace orvedale {

CaretBlinkLimit::CaretBlinkLimit(std::chrono::milliseconds blinkFor)
    : m_flashTime(QApplication::cursorFlashTime()) {
    m_quiet.setSingleShot(true);
    m_quiet.setInterval(blinkFor);
    // A flash time of 0 shows the caret steadily.
    connect(&m_quiet, &QTimer::timeout, this, [] { QApplication::setCursorFlashTime(0); });
    m_quiet.start();
    qApp->installEventFilter(this);
}

CaretBlinkLimit::~CaretBlinkLimit() {
    QApplication::setCursorFlashTime(m_flashTime);
}

bool CaretBlinkLimit::eventFilter(QObject*, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::FocusIn:
        if (QApplication::cursorFlashTime() != m_flashTime) {
            QApplication::setCursorFlashTime(m_flashTime);
        }
        m_quiet.start();
        break;
    default:
        break;
    }
    return false;
}

} // namespace orvedale
