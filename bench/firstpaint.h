#pragma once

#include <QEvent>
#include <QObject>

namespace orvedale::bench {

// Notes when a widget has been painted for the first time.
class FirstPaint final : public QObject {
public:
    bool painted = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        painted = painted || event->type() == QEvent::Paint;
        return false;
    }
};

} // namespace orvedale::bench
