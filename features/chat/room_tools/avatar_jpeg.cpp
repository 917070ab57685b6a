/*
 * Turns a file the user picks into avatar bytes in two independent steps: pickPicture returns the
 * raw content and name, and avatarJpeg decodes, shrinks and encodes such bytes again. An empty
 * optional means there is nothing to use, while an unreadable file is reported by an exception, so
 * callers handle the two apart.
 */
#include "features/chat/room_tools/avatar_jpeg.h"

#include "core/media/picked_photo_quality.h"
#include "features/chat/attachments/media_preview_item.h"
#include "platform/plugins/file_selector_plugin.h"
#include "platform/ui/image_decode.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <stdexcept>

namespace tessaly::features::chat {
namespace {

constexpr int kAvatarEdge = 800;

} // namespace

std::optional<PickedPicture> pickPicture(plugins::FileSelectorPlugin& files, const QString& title)
{
    const QStringList paths =
        files.openFiles(title,
                        {{.label = QStringLiteral("Hình ảnh"),
                          .extensions = {QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                         QStringLiteral("webp"), QStringLiteral("gif"), QStringLiteral("bmp")}}},
                        false);
    if (paths.isEmpty())
        return std::nullopt;
    QFile file(paths.first());
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(file.errorString().toStdString());
    return PickedPicture{file.readAll(), QFileInfo(file).fileName()};
}

std::optional<QByteArray> avatarJpeg(const QByteArray& bytes)
{
    const QImage image = platform::decodeImageWithin(bytes, kAvatarEdge);
    if (image.isNull())
        return std::nullopt;
    // JPEG has no alpha channel, so the image is brought to an opaque 32-bit format before it is
    // encoded.
    return core::encodeJpegAtPickQuality(image.convertToFormat(QImage::Format_RGB32));
}

} // namespace tessaly::features::chat
