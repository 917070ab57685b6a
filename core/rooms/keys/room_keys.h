#pragma once

#include "core/rooms/keys/automatic_key_requests.h"
#include "core/rooms/keys/manual_key_requests.h"
#include "core/rooms/timeline/event_projection.h"
#include "core/rooms/timeline/timeline_message.h"
#include "core/security/room_key_work.h"

#include <QDateTime>
#include <QHash>
#include <QMetaObject>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <memory>
#include <vector>

namespace tessaly::platform::matrix {
class MatrixClient;
class Timeline;
}

namespace tessaly::core {

// What the key work reads of the room service and asks of it.
class RoomKeySources {
public:
    virtual ~RoomKeySources() = default;

    // None while not signed in.
    virtual platform::matrix::MatrixClient* client() = 0;
    // The session's client, signed in or not; work started for a client ends once this differs.
    virtual platform::matrix::MatrixClient* sessionClient() = 0;
    // Throws MatrixServiceError "Matrix client not initialized" without a client.
    virtual platform::matrix::MatrixClient& requireClient() = 0;
    virtual int sessionGeneration() = 0;
    virtual int serviceGeneration() = 0;
    virtual bool knowsRoom(const QString& roomId) = 0;
    // The room is shown now or has an open timeline.
    virtual bool isUrgent(const QString& roomId) = 0;
    virtual platform::matrix::Timeline* openTimeline(const QString& roomId) = 0;
    virtual QStringList openRoomIds() = 0;
    // The token of the room's open; 0 without one.
    virtual quint64 openToken(const QString& roomId) = 0;
    virtual DecryptedEventCaches& decryptedCaches() = 0;
    // The room's cached message list; null without one.
    virtual const std::vector<TimelineMessage>* cachedMessages(const QString& roomId) = 0;
    virtual void emitTimeline(const QString& roomId, bool immediate) = 0;
    // The room list's previews read again with the keys now at hand.
    virtual void redecryptRoomListPreviews() = 0;
};

// The room service's key work: the automatic requests, the listeners of
// arriving keys, the re-decryption after a key restore and the failures
// already reported.
class RoomKeys {
public:
    static constexpr int kRetryProjectionMs = 1'200;
    static constexpr int kKeyArrivalSettleMs = 250;
    static constexpr int kKeyArrivalRefreshMs = 300;

    RoomKeys(std::unique_ptr<RoomKeySources> sources, ManualKeyRequests::Later later);

    static qint64 now() { return QDateTime::currentMSecsSinceEpoch(); }

    ManualKeyRequests manual;
    // Registered with the encryption core, which pauses and resumes the requests around a key restore.
    std::unique_ptr<RoomKeyWork> work;

    // Run at the end of every projection of the room.
    void autoRequestKeysForUndecryptedMessages(const QString& roomId, const platform::matrix::Timeline& timeline);
    // Runs the loader through the automatic key queue, once per room at a
    // time; nothing while a key restore runs. Its error reaches the caller.
    QCoro::Task<void> loadAutomaticRoomKeysFromBackup(QString roomId, std::function<QCoro::Task<void>()> loader);
    // Yields false once the room's open is no longer current.
    QCoro::Task<bool> loadInitialRoomKeys(QString roomId, std::function<bool()> isCurrent);
    QCoro::Task<void> beginAutomaticKeyRestore();
    void finishAutomaticKeyRestore();
    void bindSessionKeyListener(const QString& roomId);
    void reloadActiveTimelinesAfterKeyRestore();
    void reloadTimelineAfterKeyRestore(const QString& roomId);
    void redecryptAfterKeyRestoreIfStale(const QString& roomId);
    bool needsRedecryptAfterKeyRestore(const QString& roomId) const;
    void markRedecryptedAfterKeyRestore(const QString& roomId);
    void forgetDecryptedState(const QString& eventId);
    // The open timeline holds the event and it is still m.bad.encrypted.
    bool isEventStillUndecrypted(const QString& roomId, const QString& eventId) const;
    // Logged once per event, and once per room and session for a key never sent.
    void reportDecryptionFailure(const QString& roomId, const platform::matrix::StoredEvent& event,
                                 const QString& errorText);
    // A send the user waits for holds the automatic key work back; one
    // ending under another service generation changes nothing.
    void beginForegroundSend();
    void endForegroundSend(int serviceGeneration);
    void unbind(const QString& roomId);
    void reset();
    // A re-projection of some room is still to come for a key that arrived
    // or after the user's own request. The retries that run while a message
    // stays unreadable are not counted: they recur for as long as it does.
    bool reprojectionDue() const;

private:
    bool automaticKeyBackupPaused() const;
    void requestSessionKey(const QString& roomId, const platform::matrix::StoredEvent& event);
    void loadRoomKeysInBackground(const QString& roomId);
    void diagnoseUndecryptable(const QString& roomId, bool sessionConfigMismatch);
    void scheduleAutoDecryptionRetry(const QString& roomId);
    QCoro::Task<void> repairSessionConfigsInBackground(QString roomId);
    void redecryptSession(const QString& roomId, const QString& sessionId, const std::function<bool()>& isCurrent);
    void redecryptStuckEvents(const QString& roomId);
    void clearUndecryptedCacheForRoom(const QString& roomId);

    std::unique_ptr<RoomKeySources> sources_;
    // Owns the key listeners and timers, which end with the key work.
    QObject context_;
    AutomaticKeyRequests requests_;
    QHash<QString, QMetaObject::Connection> sessionKeySubscriptions_;
    QHash<QString, std::shared_ptr<QTimer>> refreshTimers_;
    QHash<QString, std::shared_ptr<QTimer>> retryTimers_;
    QSet<QString> reportedFailures_;
    // Room id + "|" + session id of the "has not sent us the session key" failures logged.
    QSet<QString> reportedMissingSessionKeys_;
    int keyRestoreGeneration_ = 0;
    QHash<QString, int> roomRedecryptGeneration_;
    int foregroundSends_ = 0;
    int keysSettling_ = 0;
};

} // namespace tessaly::core
