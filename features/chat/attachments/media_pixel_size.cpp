/*
 * Measures a picture from its encoded bytes through QImageReader, asking for the size without
 * requesting a decode of the pixels. The bytes are wrapped in an in-memory buffer, and every
 * failure ends in nullopt, so a returned size has both sides above zero.
 */
#include "features/chat/attachments/media_pixel_size.h"

#include "core/utils/debug_console.h"

#include <QBuffer>
#include <QImageReader>

namespace tessaly::features::chat {
namespace {

QString errorKind(QImageReader::ImageReaderError error)
{
    switch (error) {
    case QImageReader::FileNotFoundError:
        return QStringLiteral("FileNotFoundError");
    case QImageReader::DeviceError:
        return QStringLiteral("DeviceError");
    case QImageReader::UnsupportedFormatError:
        return QStringLiteral("UnsupportedFormatError");
    case QImageReader::InvalidDataError:
        return QStringLiteral("InvalidDataError");
    case QImageReader::UnknownError:
        break;
    }
    return QStringLiteral("UnknownError");
}

} // namespace

QString MediaPixelSize::toString() const
{
    return QStringLiteral("MediaPixelSize(") + QString::number(width) + u'x' + QString::number(height) + u')';
}

std::optional<MediaPixelSize> probeImage(const QByteArray& bytes)
{
    if (bytes.isEmpty() || bytes.size() > kMediaProbeByteLimit)
        return std::nullopt;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    // Auto-transform acts on read(), not on size(), so this is the stored size and the turn is
    // applied by hand below. The Rotate90 bit is also part of the 270-degree and mirrored quarter
    // turns: a photo stored as 4000x3000 with such a flag comes out as 3000x4000.
    QSize size = reader.size();
    if (!size.isValid()) {
        core::debugConsole(QStringLiteral("⚠️ [MediaSelectionMeasurer] Không đo được kích thước ảnh: ")
                           + errorKind(reader.error()));
        return std::nullopt;
    }
    // The size as the picture is meant to be seen.
    if (reader.transformation() & QImageIOHandler::TransformationRotate90)
        size.transpose();
    if (size.width() <= 0 || size.height() <= 0)
        return std::nullopt;
    return MediaPixelSize{size.width(), size.height()};
}

} // namespace tessaly::features::chat
