/*
 * Puts at most kShownChars characters into a line edit and keeps a longer text beside it. set()
 * fills both, the textChanged handler drops the kept text at the first edit, and text() returns
 * whichever of the two counts. The handler captures this, so a HeldText must live as long as its
 * box can change.
 */
#include "gui/controls/heldtext.h"

#include <QLineEdit>
#include <QLocale>

namespace orvedale {

HeldText::HeldText(QLineEdit* box) : m_box(box), m_toolTip(box->toolTip()) {
    // Changed by hand, the box holds what the user sees: the whole text is let go.
    QObject::connect(box, &QLineEdit::textChanged, box, [this](const QString& text) {
        if (!m_whole.isNull() && text != m_shown) {
            m_whole = QString();
            m_shown.clear();
            m_box->setToolTip(m_toolTip);
        }
    });
}

void HeldText::set(const QString& text) {
    if (text.size() <= kShownChars) {
        m_whole = QString();
        m_shown.clear();
        m_box->setToolTip(m_toolTip);
        m_box->setText(text);
        return;
    }
    m_shown = text.left(kShownChars);
    // A null m_whole keeps the textChanged handler idle during setText(); the whole text is stored
    // only afterwards.
    m_whole = QString();
    m_box->setText(m_shown);
    m_whole = text;
    m_box->setCursorPosition(0);
    m_box->setToolTip(QStringLiteral("Only the first %1 of its %2 characters are shown; the whole "
                                     "text is kept unless you change it here.")
                          .arg(QLocale().toString(kShownChars), QLocale().toString(text.size())));
}

QString HeldText::text() const {
    return m_whole.isNull() ? m_box->text() : m_whole;
}

} // namespace orvedale
