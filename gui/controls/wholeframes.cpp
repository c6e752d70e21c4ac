/*
 * Finds the smallest window, no smaller than wanted, that draws its frames whole at a given scale.
 * sizeHoldingFrames() takes width and height separately and grows each to the largest edge a frame
 * needs.
 */
#include "gui/controls/wholeframes.h"

#include <cmath>

namespace orvedale {

// At scale 1.25 a frame ending at 100 is drawn up to 125. A window edge of 101 gives 126 - 1 =
// 125, too little for 125 + 1; 102 gives 127 - 1 = 126, which is enough.
bool frameWholeAt(int frameEnd, int windowEdge, qreal scale) {
    const bool whole = std::floor(scale) == scale;
    const qreal lastDrawn = std::ceil(frameEnd * scale);
    const qreal smallestWindow = std::floor(windowEdge * scale) - (whole ? 0 : 1);
    return lastDrawn + 1 <= smallestWindow;
}

namespace {

int edgeHolding(int wanted, int frameEnd, qreal scale) {
    // A frame that already runs past the wanted edge is meant to be cut and must not widen the
    // window.
    if (frameEnd > wanted) {
        return wanted;
    }
    int edge = wanted;
    while (!frameWholeAt(frameEnd, edge, scale)) {
        ++edge;
    }
    return edge;
}

} // namespace

QSize sizeHoldingFrames(QSize wanted, const QVector<QRect>& frames, qreal scale) {
    QSize size = wanted;
    for (const QRect& frame : frames) {
        // Only a frame the window shows at all: one below or right of it is a band left out.
        if (frame.left() >= wanted.width() || frame.top() >= wanted.height()) {
            continue;
        }
        size.setWidth(
            std::max(size.width(), edgeHolding(wanted.width(), frame.x() + frame.width(), scale)));
        size.setHeight(std::max(size.height(),
                                edgeHolding(wanted.height(), frame.y() + frame.height(), scale)));
    }
    return size;
}

} // namespace orvedale
