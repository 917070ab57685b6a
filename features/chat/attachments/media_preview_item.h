#pragma once

#include "core/media/media_upload_mode.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>
#include <optional>

namespace tessaly::features::chat {

// One picked file on its way through the pre-send preview.
struct MediaPreviewItem {
    QByteArray bytes;
    QString fileName;
    QString mimeType;
    bool isImage = false;
    bool isVideo = false;
    qint64 sizeBytes = 0;
    std::optional<int> width;
    std::optional<int> height;
    QString caption;
    // From an image picker: an optimised send takes it at the pickers' quality.
    bool pickedPhoto = false;

    bool operator==(const MediaPreviewItem&) const = default;
};

// The item for the bytes; the type the source reported decides unless it
// contradicts an image extension. A file the platform did not report as an
// image stays a plain file even under an image name.
MediaPreviewItem buildMediaPreviewItem(QByteArray bytes, QString fileName,
                                       std::optional<QString> mimeType = std::nullopt);

// A picked photo as the image pickers hand it on: a JPEG picture is
// re-encoded at core::kPickImageQuality, upright as it is meant to be seen; other
// formats (lossless or animated) and bytes that do not decode stay as read.
MediaPreviewItem atPickQuality(MediaPreviewItem item);

// The items as they go up under the mode: picked photos at the pickers'
// quality unless the user keeps the original file, every other item as read.
QList<MediaPreviewItem> forUploadMode(QList<MediaPreviewItem> items, core::MediaUploadMode mode);

// Images without a pixel size get theirs from the header when it reads.
QList<MediaPreviewItem> measureMediaPreviewItems(QList<MediaPreviewItem> items);

// The name a local file is sent under: its base name, never its folders.
QString attachmentBaseName(const QString& localPath);

// A local file read for sending; the name alone when it could not be read.
struct LocalAttachmentRead {
    std::optional<MediaPreviewItem> item;
    QString fileName;
};
LocalAttachmentRead readLocalAttachment(const QUrl& url);

} // namespace tessaly::features::chat
