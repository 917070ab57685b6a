#pragma once

#include "core/media/media_upload_job.h"
#include "platform/crypto/attachment_cipher.h"

#include <QByteArray>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

namespace tessaly::core {

// One file a direct media send puts into a room, and the content merged
// over the message built for it (a caption replaces "body").
struct DirectMediaFile {
    MediaUploadKind kind = MediaUploadKind::file;
    QByteArray bytes;
    QString fileName;
    QString mimeType;
    std::optional<int> width;
    std::optional<int> height;
    std::optional<qint64> durationMs;
    nlohmann::ordered_json extra = nlohmann::ordered_json::object();

    // An image or a video with its size, captioned when the caption is not empty.
    static DirectMediaFile picture(MediaUploadKind kind, QByteArray bytes, QString fileName, QString mimeType,
                                   std::optional<int> width, std::optional<int> height,
                                   const std::optional<QString>& caption);
    // A generic file is sent as the kind its MIME type names.
    static MediaUploadKind kindOfMime(const QString& mimeType);
    // An unknown audio type: Ogg for a voice message, else M4A.
    static QString audioMime(const QString& mimeType, bool isVoiceMessage);
    // The send's caption as extra content; none for an empty caption.
    static nlohmann::ordered_json captionContent(const std::optional<QString>& caption, const QString* fileName);

    // The room message for the uploaded file; `attachment` in an encrypted room.
    nlohmann::ordered_json content(const platform::crypto::EncryptedAttachment* attachment,
                                   const QString& mediaUri) const;
};

} // namespace tessaly::core
