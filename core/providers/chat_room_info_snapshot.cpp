#include "core/providers/chat_room_info_snapshot.h"

#include "platform/matrix/room.h"

namespace tessaly::core {
namespace {

// A value of the client room, none when reading it fails.
template <class Read>
std::optional<QString> readRoom(const std::optional<platform::matrix::Room>& room, Read read)
{
    if (!room)
        return std::nullopt;
    try {
        return QString::fromStdString(read(*room));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace

ChatRoomInfoSnapshot ChatRoomInfoSnapshot::of(const std::optional<RoomInfo>& info,
                                              const std::optional<platform::matrix::Room>& room)
{
    ChatRoomInfoSnapshot snapshot{info};
    if (snapshot.info) {
        snapshot.info->lastEventId.reset();
        snapshot.info->lastEventTime.reset();
    }
    snapshot.roomMembership = readRoom(room, [](const platform::matrix::Room& r) { return r.membership(); });
    snapshot.roomCanonicalAlias = readRoom(room, [](const platform::matrix::Room& r) { return r.canonicalAlias(); });
    snapshot.roomDisplayName = readRoom(room, [](const platform::matrix::Room& r) { return r.displayName(); });
    return snapshot;
}

} // namespace tessaly::core
