#pragma once

#include "core/media/media_upload_job.h"

#include <QByteArray>
#include <QCoroTask>
#include <functional>

namespace tessaly::core {

// The facts that go into the message's info.
struct MediaPreflightMetadata {
    QString mimetype;
    qint64 size = 0;
    std::optional<int> w;
    std::optional<int> h;
};

struct MediaPreflightResult {
    QByteArray bytes;
    MediaPreflightMetadata metadata;
};

// Prepares an attachment's bytes for upload: JPEG and HEIC photos are
// re-encoded as JPEG unless the user asked for the original.
class MediaUploadPreflight {
public:
    // Answers the image re-encoded as JPEG, or empty bytes when it declines.
    using ImageCompressor = std::function<QCoro::Task<QByteArray>(QByteArray)>;

    // The desktop has no JPEG re-encoder: it fails, and photos go as picked.
    static QCoro::Task<QByteArray> compressImage(QByteArray bytes);

    explicit MediaUploadPreflight(ImageCompressor compressor = compressImage) : compressor_(std::move(compressor)) {}

    // Never fails: without a usable re-encoding the bytes go as given.
    QCoro::Task<MediaPreflightResult> prepare(MediaUploadJob job, QByteArray bytes) const;

private:
    ImageCompressor compressor_;
};

} // namespace tessaly::core
