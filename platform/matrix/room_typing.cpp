/*
 * Keeps the typing users of each room from the client's syncs and emits changed() only when a
 * room's list really differs.
 */
#include "platform/matrix/room_typing.h"

#include "platform/matrix/matrix_client.h"

namespace tessaly::platform::matrix {

RoomTyping& RoomTyping::of(MatrixClient& client)
{
    // Being a direct child of the client makes the object findable here, so there is one per
    // client, and Qt deletes it along with the client.
    if (auto* existing = client.findChild<RoomTyping*>(QString(), Qt::FindDirectChildrenOnly))
        return *existing;
    return *new RoomTyping(client);
}

RoomTyping::RoomTyping(MatrixClient& client) : QObject(&client)
{
    connect(&client, &MatrixClient::synced, this, &RoomTyping::receive);
    connect(&client, &MatrixClient::loginStateChanged, this, [this](bool loggedIn) {
        if (!loggedIn)
            clear();
    });
}

// The reference points into the map: copy the list if it must survive the next sync or a logout.
const std::vector<std::string>& RoomTyping::usersTyping(const std::string& roomId) const
{
    static const std::vector<std::string> none;
    const auto it = typing_.find(roomId);
    return it == typing_.end() ? none : it->second;
}

void RoomTyping::receive(const SyncChanges& changes)
{
    for (const RoomChanges& room : changes.rooms) {
        // A room left or not joined has nobody typing for us.
        std::vector<std::string> users;
        if (room.membership == "join") {
            // No typing list in this sync means no news, so the last one stands; an empty list, by
            // contrast, clears it.
            if (!room.typingUserIds)
                continue;
            users = *room.typingUserIds;
        }
        auto& current = typing_[room.roomId];
        if (current == users)
            continue;
        current = std::move(users);
        Q_EMIT changed(room.roomId);
    }
}

void RoomTyping::clear()
{
    // Emptied before the signals go out, so a slot that calls usersTyping() already sees nobody.
    auto rooms = std::move(typing_);
    typing_.clear();
    for (const auto& [roomId, users] : rooms)
        if (!users.empty())
            Q_EMIT changed(roomId);
}

} // namespace tessaly::platform::matrix
