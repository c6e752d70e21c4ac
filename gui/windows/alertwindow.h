#pragma once

#include "core/clock.h"

#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QPushButton;

namespace orvedale {

// Form2: names the changed page and the time, and repeats the sound every two seconds
// while it is open. OK or the close button unloads it.
class AlertWindow : public QWidget {
    Q_OBJECT
public:
    AlertWindow(Clock& clock, std::function<void()> timerCheck);
    ~AlertWindow() override;

    void setAlertText(const QString& text);
    // "What Changed" is there to press only when the alert knows what changed.
    void setChangesAvailable(bool available);
    QString alertText() const;
    void centreOnScreen();
    // Closed by OK or the close box: no more repeats, even before it is deleted.
    bool isUnloaded() const { return m_unloaded; }

Q_SIGNALS:
    void whatChangedRequested();
    void historyRequested();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* alertLabel = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* whatChangedButton = nullptr; // opens the changes of the newest alert
    QPushButton* historyButton = nullptr;     // opens the change history
    std::unique_ptr<IntervalTimer> m_repeatTimer;
    bool m_unloaded = false;
};

} // namespace orvedale
