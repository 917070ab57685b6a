#pragma once

#include "core/rooms/list/room_info.h"
#include "core/rooms/list/room_list_state.h"
#include "core/rooms/list/room_preview.h"
#include "platform/matrix/room.h"
#include "platform/matrix/sync_changes.h"

#include <QCoroTask>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace tessaly::platform::matrix {
class MatrixClient;
class Timeline;
}

namespace tessaly::core {

// What the room list reads of the session and the room service.
class RoomListSources {
public:
    virtual ~RoomListSources() = default;

    virtual bool isLoggedIn() = 0;
    virtual std::optional<QString> ownUserId() = 0;
    // The session's client, signed in or not.
    virtual platform::matrix::MatrixClient* sessionClient() = 0;
    // None while not signed in.
    virtual platform::matrix::MatrixClient* client() = 0;
    // Throws MatrixServiceError "Matrix client not initialized" without a client.
    virtual platform::matrix::MatrixClient& requireClient() = 0;
    virtual int sessionGeneration() = 0;
    virtual int serviceGeneration() = 0;
    virtual std::optional<platform::matrix::Room> room(const QString& roomId) = 0;
    virtual platform::matrix::Timeline* openTimeline(const QString& roomId) = 0;
    // The whole list, as the service gives it.
    virtual std::vector<RoomInfo> rooms() = 0;
    virtual void announce(const std::vector<RoomInfo>& rooms) = 0;
};

// The room service's room list: the records of the rooms, built from the
// client's rooms and what the timelines and syncs brought, and their emission.
class RoomList {
public:
    explicit RoomList(std::unique_ptr<RoomListSources> sources);

    // Read and written by the other concerns of the service too.
    RoomListState state;

    // A throttled emission unless immediate.
    void emitRoomList(bool immediate = false);
    // Kept per room until the account's push rules change.
    RoomPushRuleState pushRuleState(const QString& roomId, const std::optional<platform::matrix::Room>& given);
    // A favourite order written here shows until the server's tag carries it.
    std::optional<double> effectiveFavouriteOrder(const platform::matrix::Room& room);
    // What the listeners drop: the direct-chat map changed; push rules
    // changed; a sync or a state event touched the room.
    void clearDirectCaches();
    void onPushRulesChanged();
    void dropRoomCaches(const QString& roomId);
    void dropRoomStateCaches(const QString& roomId);
    void syncRoomLastEventsFromSyncUpdate(const platform::matrix::SyncChanges& changes);
    // After the room's timeline was emitted with the edits applied: its newest
    // preview event and the messages just cached reach the room list, which is
    // asked for when its record of the room no longer agrees.
    void followTimelineInRoomList(const QString& roomId, const platform::matrix::Timeline& timeline,
                                  const LatestEdits& applied);
    // Everything of the account's room list but the running heals.
    void clearRoomListState();
    bool applyFilter(const platform::matrix::Room& room, RoomListFilter filter);
    bool isSocialFeedRoom(const platform::matrix::Room& room);
    std::optional<QString> directPeerIdOf(const QString& roomId);
    // The cached record while it still shows the room, else a new one.
    const RoomInfo& roomInfoFor(const platform::matrix::Room& room);
    // Room keys restored from the backup read the last messages the list
    // showed as undecryptable; the list is published again when one changed.
    void redecryptRoomListPreviews();

private:
    void publishRoomList();
    RoomInfoSources roomInfoSources(const platform::matrix::Room& room);
    void readStoredLastEvent(const platform::matrix::Room& room, const QString& roomId);
    void scheduleHealMissingLastEvent(const platform::matrix::Room& room);
    QCoro::Task<void> healRoomLastEvent(QString roomId);

    std::unique_ptr<RoomListSources> sources_;
};

} // namespace tessaly::core
