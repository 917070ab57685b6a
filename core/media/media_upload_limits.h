#pragma once

#include <QString>

namespace tessaly::core {

enum class MediaUploadAdmission { allowed, tooLarge, storageFull };

// The byte budget of one account's stored uploads.
class MediaUploadLimits {
public:
    static constexpr qint64 defaultMaxQueueBytes = 250LL * 1024 * 1024;

    qint64 maxQueueBytes() const { return defaultMaxQueueBytes; }
    // Whether sizeBytes more fit beside usedBytes already stored.
    MediaUploadAdmission admit(qint64 sizeBytes, qint64 usedBytes) const;
};

// The limits of every account; no account has limits of its own yet.
class MediaUploadLimitsStore {
public:
    static MediaUploadLimitsStore& instance();

    // Raises ArgumentError for an id that is empty after trimming.
    MediaUploadLimits of(const QString& userId) const;
};

} // namespace tessaly::core
