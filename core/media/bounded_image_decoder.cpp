/*
 * Decodes an encoded image from memory, asking the reader for a smaller size before any pixels are
 * read, so that a large picture need not be decoded in full first.
 */
#include "core/media/bounded_image_decoder.h"

#include <QBuffer>
#include <QImageReader>
#include <cmath>
#include <stdexcept>

namespace tessaly::core {

QImage decodeImageBounded(const QByteArray& bytes, int maxEdge)
{
    // The reader works on this buffer without owning it, so the buffer is declared first and
    // outlives it.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The size as stored; the decoder applies any rotation itself afterwards.
    reader.setAutoTransform(false);
    const QSize size = reader.size();
    const int longer = std::max(size.width(), size.height());
    // Smaller images keep their size; nothing is scaled up.
    if (size.isValid() && longer > maxEdge) {
        // With maxEdge 2048, 4096x3000 gives factor 0.5 and 2048x1500. For 10000x1 the short side
        // rounds to 0 and is raised to 1, as a zero side would be no usable size.
        const double factor = double(maxEdge) / longer;
        reader.setScaledSize(QSize(std::max(1, int(std::lround(size.width() * factor))),
                                   std::max(1, int(std::lround(size.height() * factor)))));
    }
    QImage image = reader.read();
    if (image.isNull())
        throw std::runtime_error(reader.errorString().toStdString());
    return image;
}

} // namespace tessaly::core
