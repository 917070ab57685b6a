#pragma once

#include <QByteArray>
#include <QImage>

namespace tessaly::core {

// The first frame of an encoded image, decoded straight at a size whose
// longer side is at most `maxEdge`. Raises std::runtime_error with the
// decoder's reason when the bytes are no image it can read.
QImage decodeImageBounded(const QByteArray& bytes, int maxEdge = 2048);

} // namespace tessaly::core
