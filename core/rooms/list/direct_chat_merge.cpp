/*
 * Collapses several direct chats with the same peer into one record in a single pass. Records
 * without a peer go straight to the result, while the others compete for a slot per peer, and the
 * slots are appended at the end.
 */
#include "core/rooms/list/direct_chat_merge.h"

namespace tessaly::core {
namespace {

bool hasUnreadActivity(const RoomInfo& room)
{
    return room.unreadCount > 0 || room.highlightCount > 0 || room.isUnread;
}

qint64 sortTime(const RoomInfo& room)
{
    const auto time = room.lastActivityTime ? room.lastActivityTime : room.lastMessageTime;
    return time ? time->toMSecsSinceEpoch() : 0;
}

// The steps rank strictly: a joined room without unread messages beats an invite that has some.
// Equal times return false, which keeps the earlier record.
bool preferred(const RoomInfo& candidate, const RoomInfo& kept)
{
    const bool joined = candidate.membership == QStringLiteral("join");
    if (joined != (kept.membership == QStringLiteral("join")))
        return joined;
    if (hasUnreadActivity(candidate) != hasUnreadActivity(kept))
        return hasUnreadActivity(candidate);
    return sortTime(candidate) > sortTime(kept);
}

} // namespace

std::vector<RoomInfo> mergeDirectChats(std::vector<RoomInfo> rooms,
                                       const std::function<std::optional<QString>(const RoomInfo&)>& peerOf)
{
    std::vector<RoomInfo> merged;
    std::vector<RoomInfo> byPeer;
    // Holds indexes rather than pointers, as byPeer may reallocate while it grows.
    QHash<QString, size_t> peerSlot;
    for (RoomInfo& room : rooms) {
        const auto peer = room.isDirectChat ? peerOf(room) : std::nullopt;
        if (!peer || peer->isEmpty()) {
            merged.push_back(std::move(room));
            continue;
        }
        const auto slot = peerSlot.constFind(*peer);
        if (slot == peerSlot.cend()) {
            peerSlot.insert(*peer, byPeer.size());
            byPeer.push_back(std::move(room));
        } else if (preferred(room, byPeer[*slot])) {
            // The winner takes over the slot, so the peer keeps its first position.
            byPeer[*slot] = std::move(room);
        }
    }
    std::move(byPeer.begin(), byPeer.end(), std::back_inserter(merged));
    return merged;
}

} // namespace tessaly::core
