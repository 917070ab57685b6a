/*
 * Turns encoded bytes into a QImage, scaled as it is read. The public decoders differ only in the
 * size rule they pass to decodeScaled, which works on the upright size and converts back to the
 * stored orientation for the reader.
 */
#include "platform/ui/image_decode.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>
#include <cmath>

namespace tessaly::platform {

QSize decodeSizeFor(QSize source, int targetSize)
{
    const int w = source.width();
    const int h = source.height();
    if (w <= 0 || h <= 0)
        return {};
    // For 400x200, a target of 100 gives 200x100, while 500 is capped at 200 and leaves 400x200. A
    // target of zero or less counts as 1.
    const int m = std::max(1, std::min(targetSize, std::min(w, h)));
    if (h < w)
        return {std::max(1, int(std::lround(double(w) * m / h))), m};
    return {m, std::max(1, int(std::lround(double(h) * m / w)))};
}

namespace {

// Decodes at the size `sizeFor` picks from the upright picture's size.
template <class SizeFor>
QImage decodeScaled(const QByteArray& bytes, SizeFor sizeFor)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    QSize size = reader.size();
    // The reader reports the size as stored. This bit is set in every quarter-turn transformation,
    // mirrored ones included.
    if (reader.transformation() & QImageIOHandler::TransformationRotate90)
        size.transpose();
    const QSize scaled = sizeFor(size);
    if (scaled.isEmpty())
        return {};
    // The reader scales before it rotates, so an upright 150x200 is requested as 200x150.
    if (scaled != size)
        reader.setScaledSize(reader.transformation() & QImageIOHandler::TransformationRotate90 ? scaled.transposed()
                                                                                             : scaled);
    return reader.read();
}

} // namespace

QImage decodeImage(const QByteArray& bytes, int targetSize)
{
    return decodeScaled(bytes, [targetSize](QSize size) { return decodeSizeFor(size, targetSize); });
}

QImage decodeImageAtWidth(const QByteArray& bytes, int width)
{
    return decodeScaled(bytes, [width](QSize size) {
        if (size.width() <= 0 || size.height() <= 0)
            return QSize();
        // clamp needs an upper bound of at least 1, which the check above ensures.
        const int w = std::clamp(width, 1, size.width());
        return QSize(w, std::max(1, int(std::lround(double(size.height()) * w / size.width()))));
    });
}

QImage decodeImageWithin(const QByteArray& bytes, int edge)
{
    return decodeScaled(bytes, [edge](QSize size) {
        if (size.width() <= 0 || size.height() <= 0)
            return QSize();
        return size.width() <= edge && size.height() <= edge ? size : size.scaled(edge, edge, Qt::KeepAspectRatio);
    });
}

} // namespace tessaly::platform
