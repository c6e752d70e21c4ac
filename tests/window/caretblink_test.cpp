// A caret that nobody types at stops blinking, so that waiting wakes nothing twice a second.
#include "gui/controls/caretblinklimit.h"

#include <QApplication>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTest>

#include <gtest/gtest.h>

using namespace orvedale;

namespace {

// Counts the repaints of a widget: a blinking caret repaints its box twice a second.
class PaintCounter final : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

} // namespace

TEST(CaretBlinkLimit, TheCaretStopsBlinkingWhenNobodyTypesAndBlinksAgainAtAKey) {
    const auto restore = qScopeGuard([flashTime = QApplication::cursorFlashTime()] {
        QApplication::setCursorFlashTime(flashTime);
    });
    // A fast blink keeps the test short.
    const int flashTime = 200;
    QApplication::setCursorFlashTime(flashTime);
    {
        const CaretBlinkLimit limit(std::chrono::milliseconds(100));
        QLineEdit box;
        PaintCounter counter;
        box.installEventFilter(&counter);
        box.show();
        box.activateWindow();
        box.setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::cursorFlashTime() == 0; }));
        QTest::qWait(20);
        counter.paints = 0;
        QTest::qWait(flashTime + 50);
        EXPECT_EQ(counter.paints, 0);

        QTest::keyClick(&box, Qt::Key_A);
        EXPECT_EQ(QApplication::cursorFlashTime(), flashTime);
        QTest::qWait(20);
        counter.paints = 0;
        QTest::qWait(flashTime / 2 + 50);
        EXPECT_GT(counter.paints, 0);
    }
    EXPECT_EQ(QApplication::cursorFlashTime(), flashTime);
}
