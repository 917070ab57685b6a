#pragma once

#include "core/rooms/people/room_members_snapshot_store.h"

#include <QHash>
#include <QString>
#include <QUrl>
#include <vector>

namespace tessaly::platform::matrix {
class MatrixClient;
class Room;
} // namespace tessaly::platform::matrix

namespace tessaly::features::chat {

// The m.room.member events of the room's state the client holds, read at once.
struct HeldMemberStates {
    QHash<QString, platform::matrix::StoredEvent> byUserId;
    // The user ids in the state's order.
    std::vector<QString> order;
};
HeldMemberStates heldMemberStates(const platform::matrix::Room& room, platform::matrix::MatrixClient& client);

// The snapshot's members with the membership the room's state gives now
// (the snapshot's own where the client holds no state of the member), then
// the members of that state the snapshot does not hold yet, bans among them.
std::vector<core::RoomMemberEntry> currentMemberEntries(const core::RoomMembersSnapshot& snapshot,
                                                        const HeldMemberStates& held);
std::vector<core::RoomMemberEntry> currentMemberEntries(const core::RoomMembersSnapshot& snapshot,
                                                        const platform::matrix::Room& room,
                                                        platform::matrix::MatrixClient& client);
// The member's avatar from the room's state, on the homeserver's media only; "" without one.
QString memberAvatarUrl(const platform::matrix::Room& room, const QString& userId, const QUrl& homeserver);
QString memberAvatarUrl(const platform::matrix::StoredEvent& memberState, const QUrl& homeserver);

} // namespace tessaly::features::chat
