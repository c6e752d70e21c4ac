#pragma once

#include <QRect>
#include <QSize>
#include <QVector>

namespace orvedale {

// Whether a frame ending at `frameEnd` (logical pixels, exclusive) is drawn whole, with a device
// pixel to spare, in a window `windowEdge` logical pixels wide at this scale. At a fractional
// scale the window system may round the window a device pixel smaller.
bool frameWholeAt(int frameEnd, int windowEdge, qreal scale);

// `wanted`, a little larger where the scale would put a frame that `wanted` holds on or past the
// window's edge. Frames `wanted` does not hold (a band left out on purpose) stay cut off.
QSize sizeHoldingFrames(QSize wanted, const QVector<QRect>& frames, qreal scale);

} // namespace orvedale
