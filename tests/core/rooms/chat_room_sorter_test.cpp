/*
 * Pins the order in which ChatRoomSorter::sort returns rooms and the defaults that
 * StarredMessage::fromJson fills in. The mode test sends one list through several option sets and
 * compares only the ids; a second test covers ties.
 */
#include "core/rooms/chat_room_sorter.h"
#include "core/rooms/starred_message.h"
#include "tests/core/rooms/room_list_ids.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

// Makes a joined room; tests then change single fields. Activity is in milliseconds since the
// epoch, and only its relative size matters here.
RoomInfo room(const char* id, qint64 activity, const char* name = "")
{
    RoomInfo info;
    info.roomId = QString::fromLatin1(id);
    info.name = QString::fromUtf8(name);
    info.membership = QStringLiteral("join");
    info.lastActivityTime = QDateTime::fromMSecsSinceEpoch(activity);
    return info;
}

TEST(ChatRoomSorterTest, InvitesThenFavouritesThenTheRestByMode)
{
    RoomInfo invite = room("!invite", 1);
    invite.membership = QStringLiteral("invite");
    RoomInfo favouriteLate = room("!fav-late", 40);
    favouriteLate.isFavourite = true;
    // The pinned order runs against the activity on purpose: this room is the most recent
    // favourite (40) but has the highest order (0.9), so the two ways of sorting favourites give
    // different results.
    favouriteLate.favouriteOrder = 0.9;
    RoomInfo favouriteUnordered = room("!fav-unordered", 3);
    favouriteUnordered.isFavourite = true;
    RoomInfo favouriteEarly = room("!fav-early", 4);
    favouriteEarly.isFavourite = true;
    favouriteEarly.favouriteOrder = 0.1;
    RoomInfo mutedNew = room("!muted-new", 100);
    mutedNew.isMuted = true;
    RoomInfo unreadOld = room("!unread-old", 10);
    unreadOld.isUnread = true;
    const RoomInfo plainMiddle = room("!plain", 50);
    // The invite stands last and a plain room first, so a sort that left the input alone would
    // fail each case.
    const std::vector<RoomInfo> rooms{plainMiddle, unreadOld, mutedNew, favouriteEarly, favouriteUnordered,
                                      favouriteLate, invite};

    struct Case {
        const char* name;
        // The values are the mode, then whether favourites keep their pinned order, then whether
        // muted rooms go last; empty braces take the defaults.
        ChatRoomSortOptions options;
        QStringList expected;
    };
    // Shared by the cases that keep the pinned order, since there the mode moves only the rooms
    // behind the favourites. By activity those are 100, 50, 10; unread first lifts the 10 to the
    // front, and muted last moves the 100 to the end.
    const QStringList head{"!invite", "!fav-early", "!fav-unordered", "!fav-late"};
    const Case cases[] = {
        {"latest activity", {}, head + QStringList{"!muted-new", "!plain", "!unread-old"}},
        {"unread first", {ChatRoomSortMode::unreadFirst, true, false},
         head + QStringList{"!unread-old", "!muted-new", "!plain"}},
        {"muted last", {ChatRoomSortMode::latestActivity, true, true},
         head + QStringList{"!plain", "!unread-old", "!muted-new"}},
        {"favourites by activity without pinned order", {ChatRoomSortMode::latestActivity, false, false},
         QStringList{"!invite", "!fav-late", "!fav-early", "!fav-unordered", "!muted-new", "!plain", "!unread-old"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(idsOf(ChatRoomSorter::sort(rooms, c.options)), c.expected);
    }
}

TEST(ChatRoomSorterTest, EqualActivityFallsBackToTheFoldedTitleThenTheId)
{
    // Folded, the titles are "anh", "an" and "anh". The shorter "an" sorts first, and the two
    // equal titles are then settled by id, !a before !b.
    const std::vector<RoomInfo> rooms{room("!b", 5, "Ánh"), room("!c", 5, "an"), room("!a", 5, "Ánh")};
    EXPECT_EQ(idsOf(ChatRoomSorter::sort(rooms, {})), (QStringList{"!c", "!a", "!b"}));
}

TEST(StarredMessageTest, MissingMembersTakeTheirDefaults)
{
    // The fractional timestamp 12.9 is cut to 12, not rounded.
    const auto full = StarredMessage::fromJson({{"event_id", "$e"}, {"room_id", "!r"}, {"room_name", "Lobby"},
                                                {"sender_id", "@a:x"}, {"sender_name", "An"}, {"body", "hi"},
                                                {"msgtype", "image"}, {"origin_ts", 12.9}, {"starred_at", 20}});
    EXPECT_EQ(full, (StarredMessage{"$e", "!r", "Lobby", "@a:x", "An", "hi", "image", 12, 20}));
    // A member of the wrong type is treated like a missing one: the number in body gives an empty
    // text and "soon" gives 0. A missing msgtype becomes "text".
    const auto sparse = StarredMessage::fromJson({{"event_id", "$e"}, {"body", 5}, {"starred_at", "soon"}});
    EXPECT_EQ(sparse, (StarredMessage{"$e", "", "", "", "", "", "text", 0, 0}));
}

} // namespace
} // namespace tessaly::core
