/*
 * Merges the member snapshot with the m.room.member events in the client's database and finds a
 * member's avatar in such an event. heldMemberStates reads the room's state once into a hash for
 * lookups and a list for order. currentMemberEntries walks the snapshot against the hash, then
 * walks the list for members the snapshot lacks. The overload that takes a room and client does
 * that read itself.
 */
#include "features/chat/room_header/room_member_entries.h"

#include "features/chat/room_header/room_avatar_url.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/matrix_store.h"
#include "platform/matrix/room.h"

#include <QSet>

namespace tessaly::features::chat {

HeldMemberStates heldMemberStates(const platform::matrix::Room& room, platform::matrix::MatrixClient& client)
{
    // One read of the room's state serves a room of thousands.
    HeldMemberStates held;
    for (const platform::matrix::StoredEvent& event : client.database().roomState(room.id())) {
        if (event.type != "m.room.member" || !event.stateKey || !event.content.is_object())
            continue;
        // The state key of a member event is the user id it describes, which may differ from the
        // sender.
        const QString userId = QString::fromStdString(*event.stateKey);
        held.byUserId.insert(userId, event);
        held.order.push_back(userId);
    }
    return held;
}

std::vector<core::RoomMemberEntry> currentMemberEntries(const core::RoomMembersSnapshot& snapshot,
                                                        const HeldMemberStates& held)
{
    const auto membershipOf = [](const platform::matrix::StoredEvent& state) {
        return QString::fromStdString(state.content.value("membership", std::string()));
    };
    // Works on a copy, so the snapshot keeps its own memberships. With a snapshot of A join and B
    // join, and state of B leave and C ban, the result is A join, B leave, C ban.
    std::vector<core::RoomMemberEntry> entries = snapshot.members;
    QSet<QString> listed;
    listed.reserve(int(entries.size()));
    for (core::RoomMemberEntry& entry : entries) {
        if (const auto state = held.byUserId.constFind(entry.userId); state != held.byUserId.constEnd())
            entry.membership = membershipOf(*state);
        listed.insert(entry.userId);
    }
    for (const QString& userId : held.order)
        if (!listed.contains(userId)) {
            entries.push_back({userId, membershipOf(*held.byUserId.constFind(userId))});
            // Keeps an id that occurs twice in the order list from being appended twice.
            listed.insert(userId);
        }
    return entries;
}

std::vector<core::RoomMemberEntry> currentMemberEntries(const core::RoomMembersSnapshot& snapshot,
                                                        const platform::matrix::Room& room,
                                                        platform::matrix::MatrixClient& client)
{
    return currentMemberEntries(snapshot, heldMemberStates(room, client));
}

QString memberAvatarUrl(const platform::matrix::Room& room, const QString& userId, const QUrl& homeserver)
{
    const auto state = room.memberState(userId.toStdString());
    return state ? memberAvatarUrl(*state, homeserver) : QString();
}

QString memberAvatarUrl(const platform::matrix::StoredEvent& memberState, const QUrl& homeserver)
{
    const nlohmann::ordered_json& content = memberState.content;
    // A missing key yields the default null value, which is not a string, so this one test covers
    // both an absent avatar and one of the wrong type.
    if (!content.is_object() || !content.value("avatar_url", nlohmann::ordered_json()).is_string())
        return {};
    return homeserverAvatarUrl(QString::fromStdString(content.at("avatar_url").get<std::string>()), homeserver);
}

} // namespace tessaly::features::chat
