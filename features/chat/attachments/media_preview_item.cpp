/*
 * Builds preview items from bytes or local files and prepares them for sending. Items are taken by
 * value and handed back changed, so no state is shared between calls. Re-encoding in forUploadMode
 * clears the pixel size, and measureMediaPreviewItems fills in images without a width, so
 * measuring has to come after it to describe the bytes that go up.
 */
#include "features/chat/attachments/media_preview_item.h"

#include "core/media/media_mime_resolver.h"
#include "core/media/picked_photo_quality.h"
#include "features/chat/attachments/media_pixel_size.h"

#include <QBuffer>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>

namespace tessaly::features::chat {

using core::CanonicalMediaKind;
using core::MediaMimeResolver;

MediaPreviewItem buildMediaPreviewItem(QByteArray bytes, QString fileName, std::optional<QString> mimeType)
{
    // The type by name alone serves the conflict warning below; the item's kind comes from the
    // resolved type.
    const QString byName = MediaMimeResolver::resolve(fileName);
    const QString resolved = MediaMimeResolver::resolve(fileName, mimeType);
    const CanonicalMediaKind kind = MediaMimeResolver::kindFor(resolved);
    MediaPreviewItem item;
    item.isImage = kind == CanonicalMediaKind::image;
    item.isVideo = kind == CanonicalMediaKind::video;
    if (!item.isImage && byName.startsWith(QLatin1String("image/"))) {
        QString line = QStringLiteral("[MediaPreview] ");
        line += fileName;
        line += QStringLiteral(": ");
        line += resolved;
        line += QStringLiteral(" (platform: ");
        line += mimeType.value_or(QStringLiteral("null"));
        line += QStringLiteral(") — sẽ hiển thị như tệp thường.");
        qWarning().noquote() << line;
    }
    // The size is taken before the move, which leaves the parameter's content unspecified.
    item.sizeBytes = bytes.size();
    item.bytes = std::move(bytes);
    item.fileName = std::move(fileName);
    item.mimeType = resolved;
    return item;
}

MediaPreviewItem atPickQuality(MediaPreviewItem item)
{
    if (!item.isImage || item.mimeType != QLatin1String("image/jpeg"))
        return item;
    std::optional<QByteArray> encoded = core::jpegAtPickQuality(item.bytes);
    if (!encoded)
        return item;
    item.bytes = std::move(*encoded);
    item.sizeBytes = item.bytes.size();
    // The measured size belonged to the replaced bytes; with the width empty,
    // measureMediaPreviewItems probes the new ones.
    item.width.reset();
    item.height.reset();
    return item;
}

QList<MediaPreviewItem> forUploadMode(QList<MediaPreviewItem> items, core::MediaUploadMode mode)
{
    if (mode == core::MediaUploadMode::original)
        return items;
    for (MediaPreviewItem& item : items)
        if (item.pickedPhoto)
            item = atPickQuality(std::move(item));
    return items;
}

QList<MediaPreviewItem> measureMediaPreviewItems(QList<MediaPreviewItem> items)
{
    for (MediaPreviewItem& item : items) {
        // The width stands for the pair, as both are set and reset together here.
        if (!item.isImage || item.width)
            continue;
        if (const std::optional<MediaPixelSize> size = probeImage(item.bytes)) {
            item.width = size->width;
            item.height = size->height;
        }
    }
    return items;
}

QString attachmentBaseName(const QString& localPath)
{
    return QFileInfo(localPath).fileName();
}

LocalAttachmentRead readLocalAttachment(const QUrl& url)
{
    // A plain path without a scheme is no local-file URL, so its text is used as the path.
    const QString path = url.isLocalFile() ? url.toLocalFile() : url.toString();
    LocalAttachmentRead read{.item = std::nullopt, .fileName = attachmentBaseName(path)};
    // A path ending in a slash, such as "/tmp/photos/", has no base name.
    if (read.fileName.isEmpty())
        read.fileName = path;
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return read;
    read.item = buildMediaPreviewItem(file.readAll(), read.fileName);
    // readAll returns what it got before a failure, so the error is checked afterwards to keep a
    // partly read file from passing as whole.
    if (file.error() != QFileDevice::NoError)
        read.item.reset();
    return read;
}

} // namespace tessaly::features::chat
