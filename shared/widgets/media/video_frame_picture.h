#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <QVideoFrame>

namespace tessaly::widgets {

// The part `source` of a frame (in the frame's pixels) as a picture of `size`
// pixels, read straight from the frame's planes; a null image for a frame
// that cannot be read. Slow enough to belong on a worker thread.
QImage videoFramePicture(const QVideoFrame& frame, const QRect& source, const QSize& size);

} // namespace tessaly::widgets
