/*
 * Orders the room list by a chain of rules that return -1, 1 or 0, where 0 passes the pair on to
 * the next rule. byGroup separates invites, favourites and the rest and compares their activity;
 * byTitle settles what is still equal. Both sort and compare go through before(), so they agree on
 * every pair.
 */
#include "core/rooms/chat_room_sorter.h"

#include "core/utils/vietnamese_text.h"

#include <algorithm>

namespace tessaly::core {
namespace {

// A favourite without an order sits in the middle of the ordered ones.
constexpr double kUnorderedFavourite = 0.5;

qint64 newestOf(const RoomInfo& room)
{
    // The activity time wins whenever it is set, even if the message time is later. A room with
    // neither counts as 0 and so falls below those with a recent time.
    const auto time = room.lastActivityTime ? room.lastActivityTime : room.lastMessageTime;
    return time ? time->toMSecsSinceEpoch() : 0;
}

// A record with its newest time read once: reading a local time is dear,
// and a sort asks for it at every comparison.
struct Keyed {
    // Points into the caller's records, which must stay in place while the key is in use.
    const RoomInfo* room;
    qint64 newest;

    explicit Keyed(const RoomInfo& info) : room(&info), newest(newestOf(info)) {}
};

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

int byNewest(const Keyed& a, const Keyed& b)
{
    return a.newest > b.newest ? -1 : (a.newest < b.newest ? 1 : 0);
}

int byTitle(const RoomInfo& a, const RoomInfo& b)
{
    if (const int folded = byKey(a, b, [](const RoomInfo& room) { return VietnameseText::fold(room.name); }))
        return folded;
    if (const int exact = byKey(a, b, [](const RoomInfo& room) { return room.name; }))
        return exact;
    // The room id comes last, so two different rooms with the same name still have a fixed order.
    return byKey(a, b, [](const RoomInfo& room) { return room.roomId; });
}

int byGroup(const Keyed& keyedA, const Keyed& keyedB, const ChatRoomSortOptions& options)
{
    const RoomInfo& a = *keyedA.room;
    const RoomInfo& b = *keyedB.room;
    // False sorts before true, so the negated test puts invites first: an invite gives false, a
    // joined room true, and the result is -1.
    if (const int invites = byKey(a, b, [](const RoomInfo& room) { return room.membership != QStringLiteral("invite"); }))
        return invites;
    // Looking at a is enough: had only one of the two been an invite, the rule above would have
    // decided. The favourite test below relies on the same.
    if (a.membership == QStringLiteral("invite"))
        return byNewest(keyedA, keyedB);
    if (const int favourites = byKey(a, b, [](const RoomInfo& room) { return !room.isFavourite; }))
        return favourites;
    if (a.isFavourite) {
        if (options.keepPinnedOrder) {
            // Favourites with orders 0.2, none and 0.8 compare as 0.2, 0.5 and 0.8. Equal orders
            // fall through to the newest.
            if (const int order = byKey(a, b, [](const RoomInfo& room) {
                    return room.favouriteOrder.value_or(kUnorderedFavourite);
                }))
                return order;
        }
        return byNewest(keyedA, keyedB);
    }
    // Asked before the unread rule, so a muted room with unread messages stays below an unmuted
    // one without.
    if (options.deprioritizeMuted)
        if (const int muted = byKey(a, b, [](const RoomInfo& room) { return room.isMuted; }))
            return muted;
    if (options.mode == ChatRoomSortMode::unreadFirst)
        if (const int unread = byKey(a, b, [](const RoomInfo& room) { return !hasUnread(room); }))
            return unread;
    return byNewest(keyedA, keyedB);
}

} // namespace

namespace {

bool before(const Keyed& a, const Keyed& b, const ChatRoomSortOptions& options)
{
    if (const int grouped = byGroup(a, b, options))
        return grouped < 0;
    return byTitle(*a.room, *b.room) < 0;
}

} // namespace

bool ChatRoomSorter::compare(const RoomInfo& a, const RoomInfo& b, const ChatRoomSortOptions& options)
{
    return before(Keyed(a), Keyed(b), options);
}

std::vector<RoomInfo> ChatRoomSorter::sort(std::vector<RoomInfo> rooms, const ChatRoomSortOptions& options)
{
    // The keys are sorted, not the large records, which then move once.
    std::vector<Keyed> keyed(rooms.begin(), rooms.end());
    std::stable_sort(keyed.begin(), keyed.end(),
                     [&options](const Keyed& a, const Keyed& b) { return before(a, b, options); });
    std::vector<RoomInfo> sorted;
    sorted.reserve(rooms.size());
    // The pointer difference is the record's index in rooms, which is not resized after the keys
    // were made. Each key points to its own record, so none is moved from twice.
    for (const Keyed& key : keyed)
        sorted.push_back(std::move(rooms[static_cast<size_t>(key.room - rooms.data())]));
    return sorted;
}

} // namespace tessaly::core
