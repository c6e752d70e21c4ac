#pragma once

#include "core/changes/pagechange.h"

#include <QWidget>

class QLabel;
class QTextBrowser;

namespace orvedale {

// One change as the user reads it: a heading, then removed text struck through in red and added
// text underlined in green, each change led by "removed:" or "added:" so that colour is not the
// only carrier, and unchanged stretches between hunks folded to "…".
class ChangeView : public QWidget {
    Q_OBJECT
public:
    explicit ChangeView(QWidget* parent = nullptr);

    void showChange(const QString& url, const QString& time, const PageChange& change);
    // A heading and a plain text in place of a difference.
    void showNote(const QString& heading, const QString& text);

    QString heading() const;
    QString plainText() const;
    QTextBrowser* textView() const { return m_text; }

private:
    void setHeading(const QString& text);

    QLabel* m_heading = nullptr;
    QTextBrowser* m_text = nullptr;
};

} // namespace orvedale
