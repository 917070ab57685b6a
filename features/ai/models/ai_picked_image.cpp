#include "features/ai/models/ai_picked_image.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPainter>

namespace tessaly::features::ai {

std::optional<QByteArray> pickedImageJpeg(const QByteArray& bytes)
{
    QBuffer source;
    source.setData(bytes);
    QImageReader reader(&source);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    // The stored size is before the turn; scaling by it keeps the longer side in bounds either way.
    if (size.isValid() && (size.width() > kPickedImageMaxSide || size.height() > kPickedImageMaxSide))
        reader.setScaledSize(size.scaled(kPickedImageMaxSide, kPickedImageMaxSide, Qt::KeepAspectRatio));
    QImage picture = reader.read();
    if (picture.isNull())
        return std::nullopt;
    // Formats that give no size beforehand are scaled after decoding.
    if (picture.width() > kPickedImageMaxSide || picture.height() > kPickedImageMaxSide)
        picture =
            picture.scaled(kPickedImageMaxSide, kPickedImageMaxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);

    QImage flat(picture.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter(&flat).drawImage(0, 0, picture);
    QByteArray jpeg;
    QBuffer target(&jpeg);
    target.open(QIODevice::WriteOnly);
    if (!flat.save(&target, "JPEG", kPickedImageQuality))
        return std::nullopt;
    return jpeg;
}

} // namespace tessaly::features::ai
