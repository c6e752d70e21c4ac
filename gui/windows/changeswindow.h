#pragma once

#include "core/changes/pagechange.h"
#include "gui/windows/changeview.h"

#include <QDialog>

class QTextBrowser;

namespace orvedale {

// What changed at the newest alert. Escape closes it.
class ChangesWindow : public QDialog {
    Q_OBJECT
public:
    explicit ChangesWindow(QWidget* parent = nullptr);

    void showChange(const QString& url, const QString& time, const PageChange& change);

    QString heading() const { return m_view->heading(); }
    QTextBrowser* changesView() const { return m_view->textView(); }

private:
    ChangeView* m_view = nullptr;
};

} // namespace orvedale
