#pragma once

#include "core/messageboxes.h"

#include <QEvent>
#include <QObject>

#include <cstdio>

namespace orvedale::bench {

// Every message is printed and every question answered yes: nobody is at the screen.
class SilentMessages final : public MessageBoxes {
public:
    void showMessage(const QString& text, const QString&) override {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
    }
    bool askYesNo(const QString&, const QString&) override { return true; }
};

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
