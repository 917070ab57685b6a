/*
 * Orders room records by a chain of small rules, each returning -1, 0 or 1, where the first
 * nonzero answer wins. Each record is wrapped once in a Keyed that holds its time and titles;
 * compareKeyed settles invitations and pinned rooms itself and hands the others to byMode, which
 * picks the chain for the chosen mode. The chains end in byName, whose last resort is the room id,
 * so distinct rooms never compare equal and the result doesn't depend on the input order.
 */
#include "core/rooms/list/chat_room_sorter.h"

#include "core/rooms/room_title_resolver.h"
#include "core/utils/vietnamese_text.h"

#include <algorithm>

namespace tessaly::core {
namespace {

// A pinned room without an order sits in the middle of the ordered ones.
constexpr double kUnorderedFavourite = 0.5;
constexpr int kOwnerLevel = 100;
constexpr int kDeputyLevel = 50;

// A record with the keys that need work read once: a sort asks for them at
// every comparison.
struct Keyed {
    // Points into the caller's storage, so the record must stay where it is for as long as the key
    // is used.
    const RoomInfo* room;
    qint64 time;
    QString title;
    // Must stay declared after title: members are initialised in declaration order, and this one
    // is computed from title.
    QString foldedTitle;

    explicit Keyed(const RoomInfo& info)
        : room(&info),
          time(ChatRoomSorter::effectiveTime(info).toMSecsSinceEpoch()),
          title(ChatRoomSorter::effectiveTitle(info)),
          foldedTitle(VietnameseText::fold(title))
    {
    }
};

// -1 when a goes first, 1 when b does, 0 when this rule does not decide.
template <class T>
int ascending(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Swaps the arguments, so larger values go first; for booleans that puts true ahead of false.
template <class T>
int descending(const T& a, const T& b)
{
    return ascending(b, a);
}

bool isInvite(const RoomInfo& room)
{
    return room.membership == QStringLiteral("invite");
}

bool hasUnread(const RoomInfo& room)
{
    return room.unreadCount > 0 || room.highlightCount > 0 || room.isUnread;
}

// 0 for an owner, 1 for a deputy, 2 for the rest: level 100 gives 0, 50 to 99 gives 1, 49 gives 2.
// A direct chat is 2 whatever the level, so a high level held there doesn't lift it among the
// managed groups.
int managedTier(const RoomInfo& room)
{
    if (room.isDirectChat)
        return 2;
    if (room.ownPowerLevel >= kOwnerLevel)
        return 0;
    return room.ownPowerLevel >= kDeputyLevel ? 1 : 2;
}

// Lower goes first: highlights, then unread, then unread but muted, then read. Highlights are
// tested before the mute flag, so a muted room with a highlight is still in bucket 0.
int unreadBucket(const RoomInfo& room)
{
    if (room.highlightCount > 0)
        return 0;
    if (room.unreadCount > 0 || room.isUnread)
        return room.isMuted ? 2 : 1;
    return 3;
}

int byTime(const Keyed& a, const Keyed& b)
{
    return descending(a.time, b.time);
}

int byName(const Keyed& a, const Keyed& b)
{
    if (const int folded = ascending(a.foldedTitle, b.foldedTitle))
        return folded;
    if (const int exact = ascending(a.title, b.title))
        return exact;
    return ascending(a.room->roomId, b.room->roomId);
}

// The first rule that separates the rooms decides; the name order always does.
template <class... Rules>
int firstOf(const Keyed& a, const Keyed& b, Rules... rules)
{
    // The fold runs the rules from left to right and stops calling them once one has decided, so
    // the order of the arguments is the order of precedence.
    int result = 0;
    ((result = result ? result : rules(a, b)), ...);
    return result ? result : byName(a, b);
}

int byUnreadContent(const Keyed& a, const Keyed& b)
{
    return descending(hasUnread(*a.room), hasUnread(*b.room));
}

int byUnreadBucket(const Keyed& a, const Keyed& b)
{
    return ascending(unreadBucket(*a.room), unreadBucket(*b.room));
}

int byHighlights(const Keyed& a, const Keyed& b)
{
    return descending(a.room->highlightCount, b.room->highlightCount);
}

int byNotifications(const Keyed& a, const Keyed& b)
{
    return descending(a.room->unreadCount, b.room->unreadCount);
}

int byDirect(const Keyed& a, const Keyed& b)
{
    return descending(a.room->isDirectChat, b.room->isDirectChat);
}

int byManagedTier(const Keyed& a, const Keyed& b)
{
    return ascending(managedTier(*a.room), managedTier(*b.room));
}

int byMode(const Keyed& a, const Keyed& b, ChatRoomSortMode mode)
{
    switch (mode) {
    case ChatRoomSortMode::latestActivity:
        return firstOf(a, b, byTime, byUnreadContent, byNotifications);
    case ChatRoomSortMode::unreadFirst:
        // Time comes before the counters, so these only matter between rooms of the same bucket
        // and the same millisecond.
        return firstOf(a, b, byUnreadBucket, byTime, byHighlights, byNotifications);
    case ChatRoomSortMode::directFirst:
        return firstOf(a, b, byDirect, byTime);
    case ChatRoomSortMode::managedGroupsFirst:
        return firstOf(a, b, byManagedTier, byTime);
    case ChatRoomSortMode::alphabetical:
        break;
    }
    return byName(a, b);
}

int compareKeyed(const Keyed& a, const Keyed& b, const ChatRoomSortOptions& options)
{
    const RoomInfo& x = *a.room;
    const RoomInfo& y = *b.room;
    if (const int invites = descending(isInvite(x), isInvite(y)))
        return invites;
    // The comparison above returned if only one was an invitation, so testing x speaks for both
    // rooms here. The same holds for the favourite test below.
    if (isInvite(x))
        return firstOf(a, b, byTime);
    if (const int favourites = descending(x.isFavourite, y.isFavourite))
        return favourites;
    // Pinned rooms ignore the mode and the muted option. With orders 0.2, none and 0.8 the room
    // without one lands between the others; with keepPinnedOrder off, the latest goes first.
    if (x.isFavourite) {
        if (options.keepPinnedOrder) {
            if (const int order = ascending(x.favouriteOrder.value_or(kUnorderedFavourite),
                                            y.favouriteOrder.value_or(kUnorderedFavourite)))
                return order;
        }
        return firstOf(a, b, byTime);
    }
    // Decided before the mode, so with this option a muted room with new messages still sorts
    // below an unmuted one that has been read.
    if (options.deprioritizeMuted)
        if (const int muted = ascending(x.isMuted, y.isMuted))
            return muted;
    return byMode(a, b, options.mode);
}

} // namespace

QDateTime ChatRoomSorter::effectiveTime(const RoomInfo& room)
{
    if (room.lastActivityTime)
        return *room.lastActivityTime;
    if (room.lastMessageTime)
        return *room.lastMessageTime;
    return QDateTime::fromMSecsSinceEpoch(0);
}

QString ChatRoomSorter::effectiveTitle(const RoomInfo& room)
{
    const RoomTitle resolved = RoomTitleResolver::resolve(room);
    if (resolved.source != RoomTitleSource::fallback)
        return resolved.title;
    const QString name = room.name.trimmed();
    return !name.isEmpty() && !name.startsWith(u'!') ? name : resolved.title;
}

// Resolves and folds both titles on each call, which is why sort compares prepared keys instead of
// calling this.
int ChatRoomSorter::compare(const RoomInfo& a, const RoomInfo& b, const ChatRoomSortOptions& options)
{
    return compareKeyed(Keyed(a), Keyed(b), options);
}

std::vector<RoomInfo> ChatRoomSorter::sort(std::vector<RoomInfo> rooms, const ChatRoomSortOptions& options)
{
    // The keys are sorted, not the large records, which then move once.
    std::vector<Keyed> keyed(rooms.begin(), rooms.end());
    // std::sort needs a strict weak ordering; it holds because each rule compares values that
    // depend on one room alone. A new rule must keep to that.
    std::sort(keyed.begin(), keyed.end(),
              [&options](const Keyed& a, const Keyed& b) { return compareKeyed(a, b, options) < 0; });
    std::vector<RoomInfo> sorted;
    sorted.reserve(rooms.size());
    // Subtracting the start of the vector turns the key's pointer back into an index, which gives
    // access to the record for moving. One key exists per record, so none is moved from twice.
    for (const Keyed& key : keyed)
        sorted.push_back(std::move(rooms[static_cast<size_t>(key.room - rooms.data())]));
    return sorted;
}

} // namespace tessaly::core
