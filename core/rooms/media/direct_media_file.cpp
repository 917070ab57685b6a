/*
 * Builds the JSON content of a room message for one media file. The upload transport makes the
 * base from a job filled in on the spot, then the duration and the extra fields are laid over it.
 * The extra fields go in last, so a caption held there wins over the body the transport wrote.
 */
#include "core/rooms/media/direct_media_file.h"

#include "core/media/media_upload_transport.h"

namespace tessaly::core {

using Json = nlohmann::ordered_json;

DirectMediaFile DirectMediaFile::picture(MediaUploadKind kind, QByteArray bytes, QString fileName, QString mimeType,
                                         std::optional<int> width, std::optional<int> height,
                                         const std::optional<QString>& caption)
{
    // Without a file name passed on, the caption sets "body" alone and adds no "filename".
    return DirectMediaFile{.kind = kind,
                           .bytes = std::move(bytes),
                           .fileName = std::move(fileName),
                           .mimeType = std::move(mimeType),
                           .width = width,
                           .height = height,
                           .extra = captionContent(caption, nullptr)};
}

MediaUploadKind DirectMediaFile::kindOfMime(const QString& mimeType)
{
    // MIME types are case-insensitive, so "IMAGE/PNG" has to count as an image too.
    const QString type = mimeType.toLower();
    if (type.startsWith(QLatin1String("image/")))
        return MediaUploadKind::image;
    if (type.startsWith(QLatin1String("video/")))
        return MediaUploadKind::video;
    if (type.startsWith(QLatin1String("audio/")))
        return MediaUploadKind::audio;
    return MediaUploadKind::file;
}

QString DirectMediaFile::audioMime(const QString& mimeType, bool isVoiceMessage)
{
    // A type that says something is kept unchanged, even for a voice message; only an empty or
    // generic one is replaced.
    if (!mimeType.isEmpty() && mimeType != QLatin1String("application/octet-stream"))
        return mimeType;
    return isVoiceMessage ? QStringLiteral("audio/ogg") : QStringLiteral("audio/m4a");
}

Json DirectMediaFile::captionContent(const std::optional<QString>& caption, const QString* fileName)
{
    Json extra = Json::object();
    if (!caption || caption->isEmpty())
        return extra;
    extra["body"] = caption->toStdString();
    if (fileName)
        extra["filename"] = fileName->toStdString();
    return extra;
}

Json DirectMediaFile::content(const platform::crypto::EncryptedAttachment* attachment, const QString& mediaUri) const
{
    // The job only carries the fields into buildContent and is dropped on return. The size comes
    // from the bytes held here, so they must not have been moved out before this call.
    const MediaUploadJob job = MediaUploadJob::queued({.id = QStringLiteral("direct"),
                                                       .roomId = QStringLiteral("direct"),
                                                       .kind = kind,
                                                       .fileName = fileName,
                                                       .mimeType = mimeType,
                                                       .sizeBytes = bytes.size(),
                                                       .width = width,
                                                       .height = height,
                                                       .createdAt = QDateTime::currentDateTimeUtc()});
    // The erase below has to come before the merge of the extra fields, or it would also drop a
    // "filename" set together with a caption.
    Json built = MediaUploadTransport::buildContent(attachment, job, std::nullopt, mediaUri);
    // The library's own file events name the file only in "body".
    built.erase("filename");
    if (durationMs)
        built["info"]["duration"] = *durationMs;
    // Top-level keys are replaced whole, not merged: "body" changes from "a.jpg" to the caption,
    // and an extra "info" would displace the built one together with its duration.
    for (const auto& [key, value] : extra.items())
        built[key] = value;
    return built;
}

} // namespace tessaly::core
