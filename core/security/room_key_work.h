#pragma once

#include "platform/matrix/sync_changes.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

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
    // Re-emits the open timelines.
    virtual void refreshAllTimelines() = 0;
    // Re-decrypts the open timelines now and every other room when it is next opened.
    virtual void reloadActiveTimelinesAfterKeyRestore() = 0;
    virtual void invalidateDecryptedBodyCache(const QStringList& eventIds) = 0;
    // The events of the room's open timeline as it shows them, in its order;
    // absent when the room has none open.
    virtual std::optional<std::vector<platform::matrix::StoredEvent>> timelineFor(const QString& roomId) const = 0;
};

// An undecryptable event's text that says its room key was stored with the
// wrong session configuration.
inline bool isSessionConfigMismatch(const QString& body)
{
    return body.toLower().contains(QStringLiteral("invalid mac length"));
}

} // namespace tessaly::core
