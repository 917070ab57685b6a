#pragma once

#include <QSet>
#include <QString>
#include <optional>

namespace tessaly::platform::matrix {
class Room;
}

namespace tessaly::core {

// Whether a room is a one-to-one chat and who the peer is, decided from what
// the client holds in memory; the m.direct data alone cannot be trusted.
// createdGroupRoomIds: rooms this app created as groups in this session.
// ownUserId: the account's id, needed to read an invitation's is_direct flag.
// A space: its m.room.create content has the type "m.space".
bool isSpaceRoom(const platform::matrix::Room& room);
bool isDirectChatRoom(const platform::matrix::Room& room, const QSet<QString>& createdGroupRoomIds = {},
                      const std::optional<QString>& ownUserId = std::nullopt);
std::optional<QString> getOtherUserIdInRoom(const platform::matrix::Room& room, const std::optional<QString>& ownUserId,
                                            const QSet<QString>& createdGroupRoomIds = {});
bool isUsablePeerUserId(const std::optional<QString>& userId);
// The name, the alias's localpart or the heroes' names; possibly empty.
QString groupRoomDisplayName(const platform::matrix::Room& room, const std::optional<QString>& ownUserId);

} // namespace tessaly::core
