#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <functional>

namespace tessaly::core {

// The room service's automatic key work, as a key restore coordinates with
// it: paused while the restore downloads, then the timelines shown again.
class RoomKeyWork {
public:
    virtual ~RoomKeyWork() = default;

    // Stops the automatic key requests and waits (briefly) for running ones.
    virtual QCoro::Task<void> beginAutomaticKeyRestore() = 0;
    virtual void finishAutomaticKeyRestore() = 0;
    // Runs the room-wide backup load once per room at a time.
    virtual QCoro::Task<void> loadAutomaticRoomKeysFromBackup(QString roomId,
                                                              std::function<QCoro::Task<void>()> loader) = 0;
    virtual void refreshTimeline(const QString& roomId) = 0;
    virtual void refreshAllTimelines() = 0;
    virtual void invalidateDecryptedBodyCache(const QStringList& eventIds) = 0;
};

} // namespace tessaly::core
