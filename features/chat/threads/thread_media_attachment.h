#pragma once

#include "core/media/media_upload_job.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

namespace tessaly::features::chat {

// A file picked in a thread's composer, before it becomes an upload job.
struct ThreadMediaAttachment {
    QByteArray bytes;
    QString name;
    // As the picker gave it.
    std::optional<QString> mimeType;

    QString resolvedMimeType() const;
    core::MediaUploadKind kind() const;
    bool isImage() const { return kind() == core::MediaUploadKind::image; }
    // A queued job of the thread; a blank caption is none.
    core::MediaUploadJob toJob(const QString& caption, const QDateTime& createdAt, std::optional<int> height,
                         const QString& jobId, const QString& roomId, const QString& threadRootId,
                         std::optional<int> width) const;
    QString toString() const;
};

} // namespace tessaly::features::chat
