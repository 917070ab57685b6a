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
    const int m = std::max(1, std::min(targetSize, std::min(w, h)));
    if (h < w)
        return {std::max(1, int(std::lround(double(w) * m / h))), m};
    return {m, std::max(1, int(std::lround(double(h) * m / w)))};
}

QImage decodeImage(const QByteArray& bytes, int targetSize)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    QSize size = reader.size();
    if (reader.transformation() & QImageIOHandler::TransformationRotate90)
        size.transpose();
    const QSize scaled = decodeSizeFor(size, targetSize);
    if (scaled.isEmpty())
        return {};
    if (scaled != size)
        reader.setScaledSize(reader.transformation() & QImageIOHandler::TransformationRotate90 ? scaled.transposed()
                                                                                             : scaled);
    return reader.read();
}

} // namespace tessaly::platform
