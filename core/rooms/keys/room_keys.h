#pragma once

#include "core/rooms/keys/automatic_key_requests.h"
#include "core/rooms/keys/manual_key_requests.h"
#include "core/security/room_key_work.h"

#include <QDateTime>
#include <QHash>
#include <QMetaObject>
#include <QSet>
#include <QString>
#include <QTimer>
#include <memory>

namespace tessaly::core {

// What the room service keeps of the rooms' keys: the automatic requests,
// the listeners of arriving keys, the re-decryption after a key restore and
// the failures already reported.
struct RoomKeys {
    static constexpr int kRetryProjectionMs = 1'200;
    static constexpr int kKeyArrivalSettleMs = 250;
    static constexpr int kKeyArrivalRefreshMs = 300;

    RoomKeys(std::function<int()> sessionGeneration, std::function<bool()> isPaused, ManualKeyRequests::Later later)
        : requests(now, std::move(sessionGeneration), std::move(isPaused)), manual(now, std::move(later))
    {
    }

    static qint64 now() { return QDateTime::currentMSecsSinceEpoch(); }

    AutomaticKeyRequests requests;
    ManualKeyRequests manual;
    // Registered with the encryption core, which pauses and resumes the requests around a key restore.
    std::unique_ptr<RoomKeyWork> work;
    QHash<QString, QMetaObject::Connection> sessionKeySubscriptions;
    QHash<QString, std::shared_ptr<QTimer>> refreshTimers;
    QHash<QString, std::shared_ptr<QTimer>> retryTimers;
    QSet<QString> reportedFailures;
    // Room id + "|" + session id of the "has not sent us the session key" failures logged.
    QSet<QString> reportedMissingSessionKeys;
    int keyRestoreGeneration = 0;
    QHash<QString, int> roomRedecryptGeneration;
    int foregroundSends = 0;
};

} // namespace tessaly::core
