#pragma once

#include "core/media/media_upload_mode.h"

#include <QCoroTask>
#include <QString>

namespace tessaly::core {

// Each user's image optimisation choice for attachments, kept in the app's
// preferences. The settings page writes it; the pre-send preview starts from it.
class MediaUploadModeStore {
public:
    static MediaUploadModeStore& instance();

    // autoOptimize for an empty id, a missing or unknown value, or an unreadable store.
    QCoro::Task<MediaUploadMode> loadForUser(QString userId) const;
    // Stores the mode's bare name; nothing for an empty id, and a store that
    // cannot be written is left as it is without telling the caller.
    QCoro::Task<void> saveForUser(QString userId, MediaUploadMode mode) const;

    static QString storageKeyForUser(const QString& userId);
};

} // namespace tessaly::core
