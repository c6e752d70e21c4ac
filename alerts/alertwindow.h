#pragma once

#include "app/clock.h"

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
    QString alertText() const;
    void centreOnScreen();

private:
    QLabel* LabelQQQQ = nullptr;
    QPushButton* Command1 = nullptr;
    std::unique_ptr<IntervalTimer> TimerCheck;
};

} // namespace orvedale
