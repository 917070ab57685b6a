#pragma once

#include "core/rooms/alerts/room_alerts.h"
#include "core/rooms/creation/create_room_options.h"
#include "core/rooms/keys/room_keys.h"
#include "core/rooms/media/room_media.h"
#include "core/rooms/receipts/receipt_readers.h"
#include "core/rooms/list/room_info.h"
#include "core/rooms/list/room_list.h"
#include "core/rooms/room_timelines.h"
#include "core/rooms/timeline/event_positions.h"
#include "core/rooms/timeline/identity_change_notices.h"
#include "core/rooms/timeline_stream.h"
#include "core/rooms/sending/room_sends.h"
#include "core/rooms/tasks/room_task_lists.h"
#include "core/rooms/threads/thread_caches.h"
#include "core/rooms/threads/thread_receipt_send_gate.h"
#include "platform/matrix/room.h"
#include "platform/matrix/sync_changes.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tessaly::platform::matrix {
class MatrixClient;
class Timeline;
}

namespace tessaly::plugins {
class GeolocationPlugin;
}

namespace tessaly::core {

class MatrixService;

// The one object between the session's Matrix client and every chat surface:
// the room list, the rooms' timelines and what the views read of them.
class MatrixRoomService : public QObject {
    Q_OBJECT
public:
    // Created by the first call, with that call's session; later calls ignore theirs.
    static MatrixRoomService& instance(MatrixService& session);
    // The service only when something already created it.
    static MatrixRoomService* existing();

    // --- the session's client
    // None for an unknown room, without a client and on any failure.
    std::optional<platform::matrix::Room> getRoomById(const QString& roomId) const;
    // Throws MatrixServiceError "Matrix client not initialized" without one.
    platform::matrix::MatrixClient& client() const;
    // None while not signed in.
    platform::matrix::MatrixClient* clientOrNull() const;
    // Bumped by resetForNewAccount only; work that outlives a wait compares it.
    int serviceGeneration() const { return serviceGeneration_; }

    // The room's members once its full list was fetched; concurrent callers
    // share one fetch, a failed one is retried by the next call.
    QCoro::Task<std::vector<platform::matrix::RoomMember>> getRoomMembers(QString roomId);

    // The room shown now: exempt from trimming, first in queued work.
    void setActiveRoomId(const QString& roomId);
    void clearActiveRoomId(const QString& roomId);
    std::optional<QString> activeRoomId() const { return activeRoomId_; }

    // Each concern's operations are declared in a file of its folder, read here inside the one class: the
    // callers and the definitions (MatrixRoomService::...) stay as they are, and the state the concerns
    // share stays private to the class: base classes per concern would have to reach it through casts.
    // Signals stay here, where moc reads them.
#include "core/rooms/list/room_list_operations.inc"
#include "core/rooms/timeline/timeline_operations.inc"
#include "core/rooms/sending/sending_operations.inc"
#include "core/rooms/receipts/receipt_operations.inc"
#include "core/rooms/threads/thread_operations.inc"
#include "core/rooms/tasks/task_and_star_operations.inc"
#include "core/rooms/creation/creation_operations.inc"
#include "core/rooms/messages/message_operations.inc"
#include "core/rooms/media/media_operations.inc"
#include "core/rooms/keys/key_operations.inc"

public:
    // --- the personal vault (matrix_room_service_vault.cpp)
    // The vault is the encrypted room we created and are the only member of;
    // its name plays no part. False when logged out or for an unknown room.
    bool isPersonalVault(const QString& roomId) const;

    // --- identity changes (matrix_room_service_identity_changes.cpp)
    // The user saw that the identity of someone we had verified changed:
    // their devices get our room keys again, and the notice loses its action.
    // Never for ourselves: our own new identity is ours only once verified.
    void acknowledgeIdentityChange(const QString& userId);

    // Drops everything of the previous account. Without rebinding, the
    // listeners wait for the session's next signed-in state.
    void resetForNewAccount(bool rebindListeners = true);

Q_SIGNALS:
    void roomListChanged(const std::vector<tessaly::core::RoomInfo>& rooms);
    void starredMessagesChanged(const std::vector<tessaly::core::StarredMessage>& messages);
    void pinnedEventIdsChanged(const QString& roomId, const QStringList& eventIds);
    // --- read markers and receipts: the room's receipt evidence changed; empty for every room.
    void receiptUpdates(const QString& roomId);
    // The server took the send of that transaction id.
    void sendConfirmed(const QString& roomId, const QString& transactionId);

private:
    explicit MatrixRoomService(MatrixService& session);

    // --- listeners (matrix_room_service_listeners.cpp)
    void onSessionState();
    void setupListenersIfNeeded();
    void setupListeners();
    void unbindListeners();
    void onSync(const platform::matrix::SyncChanges& changes);
    void onRoomState(const std::string& roomId, const platform::matrix::StoredEvent& event);
    void cancelPendingRoomStateUpdates();
    void flushRoomStateUpdates();
    void checkAndRefreshOpenTimelinesFiltered(const std::optional<QSet<QString>>& affectedRoomIds = std::nullopt);

    // The concerns' state, in the order it is built; each concern's file declares what works on it.
    RoomList roomList_{makeListSources()};
    mutable RoomTaskLists taskLists_;
    RoomReceipts receipts_;
    ReceiptReaders readers_{receipts_, makeReaderSources()};

    MatrixService& session_;
    int serviceGeneration_ = 0;
    QMetaObject::Connection syncConnection_;
    QMetaObject::Connection syncStatusConnection_;
    QMetaObject::Connection roomStateConnection_;
    QMetaObject::Connection identityConnection_;
    bool listenersSetUp_ = false;
    // The client the listeners follow had no sync stored when they were set up, and none came since.
    bool firstSyncPending_ = false;
    std::optional<QString> activeRoomId_;
    QSet<QString> pendingRoomStateRooms_;
    QSet<QString> pendingPinnedEventRooms_;
    QTimer roomStateFlushTimer_;
    QTimer firstReminderScanTimer_;
    struct MemberLoad;
    QHash<QString, std::shared_ptr<MemberLoad>> memberLoads_;

    RoomTimelines timelines_{[this](int generation) { return generation == sessionGenerationNow(); }};
    IdentityChangeNotices identityChanges_;
    QHash<QString, EventPositionCache> eventPositions_;
    RoomSends sends_;

    // --- message and social alerts (matrix_room_service_alerts.cpp, alerts/room_alerts.cpp)
    class AlertSources;
    class AlertPort;
    std::unique_ptr<RoomAlertSources> makeAlertSources();
    // Turns false once the account or its client changes after this call.
    std::function<bool()> currentSessionCheck();
    RoomAlerts alerts_{makeAlertSources()};

    std::unique_ptr<RoomKeys> keys_ = makeRoomKeys();
    ThreadCaches threads_;
    RoomMedia media_{makeMediaSources()};
    ThreadReceiptSendGate threadReceiptGate_;
};

} // namespace tessaly::core
