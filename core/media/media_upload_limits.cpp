/*
 * Measures an upload against its account's byte budget, and hands out that budget to callers
 * naming an account.
 */
#include "core/media/media_upload_limits.h"

#include "core/media/media_upload_errors.h"

namespace tessaly::core {

MediaUploadAdmission MediaUploadLimits::admit(qint64 sizeBytes, qint64 usedBytes) const
{
    const qint64 max = maxQueueBytes();
    // Tested before the sum: 300 MiB is tooLarge beside nothing stored, 100 MiB beside 200 MiB is
    // storageFull, and a total of exactly 250 MiB passes.
    if (sizeBytes > max)
        return MediaUploadAdmission::tooLarge;
    if (sizeBytes + usedBytes > max)
        return MediaUploadAdmission::storageFull;
    return MediaUploadAdmission::allowed;
}

MediaUploadLimitsStore& MediaUploadLimitsStore::instance()
{
    static MediaUploadLimitsStore store;
    return store;
}

MediaUploadLimits MediaUploadLimitsStore::of(const QString& userId) const
{
    if (userId.trimmed().isEmpty())
        throw ArgumentError(QStringLiteral("userId"), QStringLiteral("Hạn mức luôn phải thuộc về một tài khoản"));
    return {};
}

} // namespace tessaly::core
