#include "core/rooms/chat_room_sorter.h"

#include "core/utils/vietnamese_text.h"

#include <algorithm>

namespace tessaly::core {
namespace {

// A favourite without an order sits in the middle of the ordered ones.
constexpr double kUnorderedFavourite = 0.5;

qint64 newestOf(const RoomInfo& room)
{
    const auto time = room.lastActivityTime ? room.lastActivityTime : room.lastMessageTime;
    return time ? time->toMSecsSinceEpoch() : 0;
}

bool hasUnread(const RoomInfo& room)
{
    return room.unreadCount > 0 || room.highlightCount > 0 || room.isUnread;
}

// -1 when a goes first, 1 when b does, 0 when this rule does not decide.
template <class Key>
int byKey(const RoomInfo& a, const RoomInfo& b, Key key)
{
    const auto ka = key(a), kb = key(b);
    return ka < kb ? -1 : (kb < ka ? 1 : 0);
}

int byNewest(const RoomInfo& a, const RoomInfo& b)
{
    return byKey(a, b, [](const RoomInfo& room) { return -newestOf(room); });
}

int byTitle(const RoomInfo& a, const RoomInfo& b)
{
    if (const int folded = byKey(a, b, [](const RoomInfo& room) { return VietnameseText::fold(room.name); }))
        return folded;
    if (const int exact = byKey(a, b, [](const RoomInfo& room) { return room.name; }))
        return exact;
    return byKey(a, b, [](const RoomInfo& room) { return room.roomId; });
}

int byGroup(const RoomInfo& a, const RoomInfo& b, const ChatRoomSortOptions& options)
{
    if (const int invites = byKey(a, b, [](const RoomInfo& room) { return room.membership != QStringLiteral("invite"); }))
        return invites;
    if (a.membership == QStringLiteral("invite"))
        return byNewest(a, b);
    if (const int favourites = byKey(a, b, [](const RoomInfo& room) { return !room.isFavourite; }))
        return favourites;
    if (a.isFavourite) {
        if (options.keepPinnedOrder) {
            if (const int order = byKey(a, b, [](const RoomInfo& room) {
                    return room.favouriteOrder.value_or(kUnorderedFavourite);
                }))
                return order;
        }
        return byNewest(a, b);
    }
    if (options.deprioritizeMuted)
        if (const int muted = byKey(a, b, [](const RoomInfo& room) { return room.isMuted; }))
            return muted;
    if (options.mode == ChatRoomSortMode::unreadFirst)
        if (const int unread = byKey(a, b, [](const RoomInfo& room) { return !hasUnread(room); }))
            return unread;
    return byNewest(a, b);
}

} // namespace

bool ChatRoomSorter::compare(const RoomInfo& a, const RoomInfo& b, const ChatRoomSortOptions& options)
{
    if (const int grouped = byGroup(a, b, options))
        return grouped < 0;
    return byTitle(a, b) < 0;
}

std::vector<RoomInfo> ChatRoomSorter::sort(std::vector<RoomInfo> rooms, const ChatRoomSortOptions& options)
{
    std::stable_sort(rooms.begin(), rooms.end(),
                     [&options](const RoomInfo& a, const RoomInfo& b) { return compare(a, b, options); });
    return rooms;
}

} // namespace tessaly::core
