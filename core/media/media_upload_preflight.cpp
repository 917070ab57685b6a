/*
 * Turns picked bytes into the bytes and metadata to upload. A JPEG or HEIC image goes through the
 * compressor given at construction, and a failed or empty answer falls back to the picked bytes.
 */
#include "core/media/media_upload_preflight.h"

#include <stdexcept>

namespace tessaly::core {
namespace {

bool isJpegOrHeic(const QString& mimeType)
{
    const QString lower = mimeType.toLower();
    return lower == QLatin1StringView("image/jpeg") || lower == QLatin1StringView("image/jpg")
        || lower == QLatin1StringView("image/heic") || lower == QLatin1StringView("image/heif");
}

} // namespace

QCoro::Task<QByteArray> MediaUploadPreflight::compressImage(QByteArray)
{
    // The co_return below makes this a coroutine, so the error travels in the task and surfaces
    // when it is awaited.
    throw std::runtime_error("no JPEG re-encoder on this platform");
    co_return QByteArray();
}

QCoro::Task<MediaPreflightResult> MediaUploadPreflight::prepare(MediaUploadJob job, QByteArray bytes) const
{
    const qint64 size = bytes.size();
    MediaPreflightResult result{std::move(bytes), {job.mimeType(), size, job.width(), job.height()}};
    if (job.uploadMode() == MediaUploadMode::original || job.kind() != MediaUploadKind::image
        || !isJpegOrHeic(job.mimeType()))
        co_return result;
    QByteArray encoded;
    try {
        encoded = co_await compressor_(result.bytes);
    } catch (const std::exception&) {
        // Sent as picked.
    }
    if (encoded.isEmpty())
        co_return result;
    // Read before the move empties encoded. The type becomes image/jpeg even for a HEIC source.
    const qint64 encodedSize = encoded.size();
    co_return MediaPreflightResult{std::move(encoded),
                                   {QStringLiteral("image/jpeg"), encodedSize, job.width(), job.height()}};
}

} // namespace tessaly::core
