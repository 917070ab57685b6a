/*
 * Re-encodes photos as JPEG in memory: the bytes are decoded to an upright image, which is then
 * written at the wanted quality. A failure at either step gives an empty optional.
 */
#include "core/media/picked_photo_quality.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

namespace tessaly::core {

std::optional<QByteArray> jpegAtPickQuality(const QByteArray& bytes, int quality)
{
    QBuffer source;
    source.setData(bytes);
    source.open(QIODevice::ReadOnly);
    QImageReader reader(&source, "jpeg");
    // Turns the pixels by the orientation tag while reading; a 4000x3000 picture tagged for a
    // quarter turn is read as 3000x4000.
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    return encodeJpegAtPickQuality(image, quality);
}

std::optional<QByteArray> encodeJpegAtPickQuality(const QImage& image, int quality)
{
    QByteArray encoded;
    QBuffer target(&encoded);
    target.open(QIODevice::WriteOnly);
    QImageWriter writer(&target, "jpeg");
    writer.setQuality(quality);
    if (!writer.write(image))
        return std::nullopt;
    return encoded;
}

} // namespace tessaly::core
