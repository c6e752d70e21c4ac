#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>

namespace orvedale {

// As in the desktop's own text fields, a caret stops blinking a while after the last key press
// or click (and starts again with the next), so that a program that waits for hours is not
// woken twice a second by the caret of a box nobody types in.
class CaretBlinkLimit final : public QObject {
public:
    explicit CaretBlinkLimit(std::chrono::milliseconds blinkFor = std::chrono::seconds(10));
    ~CaretBlinkLimit() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int m_flashTime;
    QTimer m_quiet;
};

} // namespace orvedale
