#include "features/chat/room_header/room_member_entries.h"

#include "features/chat/room_header/room_avatar_url.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/matrix_store.h"
#include "platform/matrix/room.h"

#include <QHash>
#include <QSet>

namespace tessaly::features::chat {

std::vector<core::RoomMemberEntry> currentMemberEntries(const core::RoomMembersSnapshot& snapshot,
                                                        const platform::matrix::Room& room,
                                                        platform::matrix::MatrixClient& client)
{
    // One read of the room's state serves a room of thousands.
    QHash<QString, QString> held;
    std::vector<QString> stateOrder;
    for (const platform::matrix::StoredEvent& event : client.database().roomState(room.id())) {
        if (event.type != "m.room.member" || !event.stateKey || !event.content.is_object())
            continue;
        const QString userId = QString::fromStdString(*event.stateKey);
        held.insert(userId, QString::fromStdString(event.content.value("membership", std::string())));
        stateOrder.push_back(userId);
    }
    std::vector<core::RoomMemberEntry> entries = snapshot.members;
    QSet<QString> listed;
    listed.reserve(int(entries.size()));
    for (core::RoomMemberEntry& entry : entries) {
        if (const auto membership = held.constFind(entry.userId); membership != held.constEnd())
            entry.membership = *membership;
        listed.insert(entry.userId);
    }
    for (const QString& userId : stateOrder)
        if (!listed.contains(userId)) {
            entries.push_back({userId, held.value(userId)});
            listed.insert(userId);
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
