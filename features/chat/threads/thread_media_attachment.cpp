/*
 * Works out what a picked file is and turns it into a queued upload job. The MIME type is resolved
 * from the name and the picker's type on each call, and kind() builds on that result, so a job's
 * type and kind agree.
 */
#include "features/chat/threads/thread_media_attachment.h"

#include "core/media/media_mime_resolver.h"

namespace tessaly::features::chat {

using core::CanonicalMediaKind;
using core::MediaMimeResolver;
using core::MediaUploadJob;
using core::MediaUploadKind;

QString ThreadMediaAttachment::resolvedMimeType() const
{
    return MediaMimeResolver::resolve(name, mimeType);
}

MediaUploadKind ThreadMediaAttachment::kind() const
{
    // There is no default case, so a compiler with switch warnings on points here when a kind is
    // added.
    switch (MediaMimeResolver::kindFor(resolvedMimeType())) {
    case CanonicalMediaKind::image:
        return MediaUploadKind::image;
    case CanonicalMediaKind::video:
        return MediaUploadKind::video;
    case CanonicalMediaKind::audio:
        return MediaUploadKind::audio;
    case CanonicalMediaKind::file:
        break;
    }
    return MediaUploadKind::file;
}

// The job records only the size of the file; whoever queues it has to hand over the bytes
// alongside.
MediaUploadJob ThreadMediaAttachment::toJob(const QString& caption, const QDateTime& createdAt,
                                            std::optional<int> height, const QString& jobId, const QString& roomId,
                                            const QString& threadRootId, std::optional<int> width) const
{
    const QString trimmed = caption.trimmed();
    MediaUploadJob::Fields fields;
    fields.id = jobId;
    fields.roomId = roomId;
    fields.kind = kind();
    fields.fileName = name;
    fields.mimeType = resolvedMimeType();
    fields.sizeBytes = bytes.size();
    fields.width = width;
    fields.height = height;
    fields.createdAt = createdAt;
    // "  hi " is sent as "hi", while a caption of blanks leaves the field unset instead of empty.
    if (!trimmed.isEmpty())
        fields.caption = trimmed;
    fields.threadRootId = threadRootId;
    return MediaUploadJob::queued(std::move(fields));
}

// Gives the kind and size only, leaving out the file name and content.
QString ThreadMediaAttachment::toString() const
{
    return QStringLiteral("ThreadMediaAttachment(kind: ") + nameOf(kind()) + QStringLiteral(", bytes: ")
        + QString::number(bytes.size()) + u')';
}

} // namespace tessaly::features::chat
