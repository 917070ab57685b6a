#include "features/chat/room_header/room_member_entries.h"

#include "features/chat/room_header/room_avatar_url.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/matrix_store.h"
#include "platform/matrix/room.h"

#include <algorithm>

namespace tessaly::features::chat {

std::vector<core::RoomMemberEntry> currentMemberEntries(const core::RoomMembersSnapshot& snapshot,
                                                        const platform::matrix::Room& room,
                                                        platform::matrix::MatrixClient& client)
{
    std::vector<core::RoomMemberEntry> entries = snapshot.members;
    for (core::RoomMemberEntry& entry : entries)
        if (const auto state = room.memberState(entry.userId.toStdString()); state && state->content.is_object())
            entry.membership = QString::fromStdString(state->content.value("membership", std::string()));
    for (const platform::matrix::StoredEvent& event : client.database().roomState(room.id())) {
        if (event.type != "m.room.member" || !event.stateKey || !event.content.is_object())
            continue;
        const QString userId = QString::fromStdString(*event.stateKey);
        if (std::none_of(entries.begin(), entries.end(), [&](const auto& e) { return e.userId == userId; }))
            entries.push_back({userId, QString::fromStdString(event.content.value("membership", std::string()))});
    }
    return entries;
}

QString memberAvatarUrl(const platform::matrix::Room& room, const QString& userId, const QUrl& homeserver)
{
    const auto state = room.memberState(userId.toStdString());
    if (!state || !state->content.is_object() || !state->content.value("avatar_url", nlohmann::ordered_json()).is_string())
        return {};
    return homeserverAvatarUrl(QString::fromStdString(state->content["avatar_url"].get<std::string>()), homeserver);
}

} // namespace tessaly::features::chat
