#include "gui/controls/wholeframes.h"

#include <gtest/gtest.h>

using namespace orvedale;

TEST(WholeFrames, TheWindowGrowsOnlyAsMuchAsTheScaleNeedsAndOnlyForFramesItShows) {
    // The main window's upper band: the notification frame ends a pixel inside, frames end two
    // above the bottom; the lower band starts below the window.
    const QVector<QRect> frames = {{8, 8, 273, 265}, {816, 8, 281, 265}, {8, 280, 569, 161}};
    const struct {
        qreal scale;
        QSize wanted;
        QSize expected;
    } cases[] = {
        {1, {1098, 275}, {1098, 275}},
        {1.25, {1098, 275}, {1100, 276}},
        {1.5, {1098, 275}, {1099, 275}},
        {1.75, {1098, 275}, {1099, 275}},
        {2, {1098, 275}, {1098, 275}},
        {3, {1098, 275}, {1098, 275}},
        // A window made narrower than its frames on purpose keeps its size.
        {1.5, {585, 275}, {585, 275}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        const QSize size = sizeHoldingFrames(c.wanted, frames, c.scale);
        EXPECT_EQ(size, c.expected);
        EXPECT_TRUE(c.wanted.width() < 1097 || frameWholeAt(1097, size.width(), c.scale));
    }
}
