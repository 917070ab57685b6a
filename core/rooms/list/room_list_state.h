#pragma once

#include "core/rooms/list/chat_room_sorter.h"
#include "core/rooms/list/room_info.h"
#include "core/rooms/list/room_last_event_heal.h"
#include "core/rooms/list/room_last_events.h"
#include "core/matrix/room_push_rule_state.h"
#include "core/rooms/timeline/timeline_message.h"

#include <QHash>
#include <QSet>
#include <QTimer>
#include <functional>
#include <optional>

namespace tessaly::core {

enum class RoomListFilter { all, directMessages, groups };

// What the room list keeps between builds: the built records and what they
// were built from per room, local favourite orders, the last-event heal and
// the pending emission.
class RoomListState {
public:
    static constexpr int kEmitThrottleMs = 350;

    RoomListState(RoomLastEventHeal::Job heal, std::function<void()> emitDue);

    // Filled by the timelines and the undecryptable-message handling.
    QHash<QString, std::vector<TimelineMessage>> cachedMessages;
    QHash<QString, QString> decryptedBodyCache;
    // Written by room creation on this device.
    QSet<QString> createdGroupRoomIds;
    QHash<QString, QDateTime> createdRoomAt;
    // Written by the pin and favourite operations until the server confirms them.
    QHash<QString, double> favouriteOrderOverrides;
    ChatRoomSortOptions sortOptions;

    QHash<QString, RoomInfo> roomInfoCache;
    QHash<QString, QDateTime> lastActivityByRoom;
    // Room id to the direct peer, none when the room has none.
    QHash<QString, std::optional<QString>> directPeerIdCache;
    QHash<QString, RoomPushRuleState> pushRuleStateCache;
    // A notification change the server took, shown until a push-rules sync carries it: the one
    // sync already on its way when the change was made may still bring the rules from before.
    struct SavedPushRule {
        RoomPushRuleState state = RoomPushRuleState::notify;
        bool outlivedASync = false;
    };
    QHash<QString, SavedPushRule> savedPushRules;
    QHash<QString, bool> socialFeedRoomCache;
    // The event each room's preview stands on, from the store, sync and heals.
    QHash<QString, RoomLastEvent> lastEvents;
    // Rooms whose stored events were read for their last event.
    QSet<QString> lastEventsReadFromStore;
    RoomLastEventHeal heal;

    // The first request arms the throttle; later ones do not extend it.
    void requestEmission();
    void cancelEmission();
    bool emissionPending() const { return emitTimer_.isActive(); }

    // The local order while the server's tag differs from it; the server's
    // once it caught up, which drops the local one.
    std::optional<double> effectiveFavouriteOrder(const QString& roomId, bool hasTag, std::optional<double> serverOrder);

    // Keeps the later of the known activity and this bump; true when it moved.
    bool noteBump(const QString& roomId, const std::optional<QDateTime>& bumpedAt);
    void dropRoom(const QString& roomId);
    void dropRoomState(const QString& roomId);
    void clearDirect();
    // Everything of the account but the running heals and the sort options.
    void clear();

private:
    QTimer emitTimer_;
};

} // namespace tessaly::core
