#pragma once

#include <QCoroTask>
#include <QString>

namespace tessaly::core {

// Queue of media uploads that survives restarts.
class MediaUploadJournal {
public:
    static MediaUploadJournal& instance();

    // Returns how many expired entries were dropped.
    QCoro::Task<int> purgeExpired();
    QCoro::Task<void> clearAccount(QString userId);
};

} // namespace tessaly::core
