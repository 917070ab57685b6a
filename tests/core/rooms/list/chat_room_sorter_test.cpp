/*
 * Pins how rooms are ordered in the list, first with whole lists, then with pairs of rooms that
 * isolate one rule at a time, then with a generated set run through the modes and switches. The
 * builders start from a plain joined room and change a few fields, so a pair differs mainly in
 * what its rule reads. Comparison and sorting are checked against each other, since the sorted
 * list must agree with the pairwise result. The title and time that the ordering falls back on
 * have their own test, and the last test covers reading starred messages from JSON.
 */
#include "core/rooms/list/chat_room_sorter.h"
#include "core/rooms/starred_message.h"
#include "tests/core/rooms/room_list_ids.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

// Builds a joined room whose activity is given in milliseconds since the epoch, so small numbers
// are enough to say which room is newer. The name is read as UTF-8 because the titles carry
// Vietnamese accents; the id must stay within Latin-1.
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
    // The invitation has the oldest activity of all, so only its membership can bring it to the
    // top.
    RoomInfo invite = room("!invite", 1);
    invite.membership = QStringLiteral("invite");
    RoomInfo favouriteLate = room("!fav-late", 40);
    favouriteLate.isFavourite = true;
    favouriteLate.favouriteOrder = 0.9;
    // Has no favouriteOrder and counts as 0.5, which places it between the 0.1 and 0.9 favourites.
    RoomInfo favouriteUnordered = room("!fav-unordered", 3);
    favouriteUnordered.isFavourite = true;
    RoomInfo favouriteEarly = room("!fav-early", 4);
    favouriteEarly.isFavourite = true;
    favouriteEarly.favouriteOrder = 0.1;
    // The newest room is the muted one: it leads the unpinned rooms by time and drops to their
    // end, behind activity 10, once muted rooms are deprioritised.
    RoomInfo mutedNew = room("!muted-new", 100);
    mutedNew.isMuted = true;
    RoomInfo unreadOld = room("!unread-old", 10);
    unreadOld.isUnread = true;
    const RoomInfo plainMiddle = room("!plain", 50);
    const std::vector<RoomInfo> rooms{plainMiddle, unreadOld, mutedNew, favouriteEarly, favouriteUnordered,
                                      favouriteLate, invite};

    struct Case {
        const char* name;
        ChatRoomSortOptions options;
        QStringList expected;
    };
    // Invitation first, then the favourites by ascending order value: 0.1, the implied 0.5, 0.9.
    // The options that keep the pinned order share this head, whatever the mode does below it.
    const QStringList head{"!invite", "!fav-early", "!fav-unordered", "!fav-late"};
    // The last row drops the pinned order, so the favourites follow their activity, 40, 4, 3, but
    // still stay together above the unpinned rooms.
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
    // With equal times the folded titles decide: "an" comes before "anh", so !c leads in spite of
    // its id. The two rooms titled "Ánh" tie on the title and are settled by id, !a before !b.
    const std::vector<RoomInfo> rooms{room("!b", 5, "Ánh"), room("!c", 5, "an"), room("!a", 5, "Ánh")};
    EXPECT_EQ(idsOf(ChatRoomSorter::sort(rooms, {})), (QStringList{"!c", "!a", "!b"}));
}

// A room that differs from the plain one by what the edit sets.
template <class Edit>
RoomInfo edited(const char* id, qint64 activity, Edit edit)
{
    RoomInfo info = room(id, activity);
    // The edit runs last, so it can also undo what room() has set, such as the activity time or
    // the membership.
    edit(info);
    return info;
}

RoomInfo invited(const char* id, qint64 activity)
{
    return edited(id, activity, [](RoomInfo& r) { r.membership = QStringLiteral("invite"); });
}

// A nullopt order makes a favourite without a place of its own, which sorts as if it had 0.5.
RoomInfo pinned(const char* id, qint64 activity, std::optional<double> order)
{
    return edited(id, activity, [order](RoomInfo& r) {
        r.isFavourite = true;
        r.favouriteOrder = order;
    });
}

// Leaves the room a group, so in managedGroupsFirst the level picks the tier: 100 gives tier 0, 50
// to 99 tier 1, anything lower tier 2.
RoomInfo group(const char* id, qint64 activity, int powerLevel)
{
    return edited(id, activity, [powerLevel](RoomInfo& r) { r.ownPowerLevel = powerLevel; });
}

// The default switches repeat those of ChatRoomSortOptions, so a case that names only a mode tests
// that mode under the usual settings.
ChatRoomSortOptions inMode(ChatRoomSortMode mode, bool keepPinnedOrder = true, bool deprioritizeMuted = false)
{
    return {mode, keepPinnedOrder, deprioritizeMuted};
}

TEST(ChatRoomSorterTest, EachRuleDecidesBetweenTwoRooms)
{
    using M = ChatRoomSortMode;
    const auto muted = [](RoomInfo& r) { r.isMuted = true; };
    // These return an edit rather than a room, so a count can be written directly inside a case
    // row. The inner lambda captures the count by value because it outlives the call that made it.
    const auto unread = [](int count) { return [count](RoomInfo& r) { r.unreadCount = count; }; };
    const auto highlighted = [](int count) { return [count](RoomInfo& r) { r.highlightCount = count; }; };
    const auto direct = [](int powerLevel) {
        return [powerLevel](RoomInfo& r) {
            r.isDirectChat = true;
            r.ownPowerLevel = powerLevel;
        };
    };
    // room() always sets an activity time, so it has to be removed again to get a room with no
    // time at all.
    RoomInfo untimed = room("!untimed", 0);
    untimed.lastActivityTime.reset();
    // Without an activity time the last message time of 5 is used, which puts this room ahead of
    // one active at 4.
    const RoomInfo byMessageTime = edited("!message-time", 0, [](RoomInfo& r) {
        r.lastActivityTime.reset();
        r.lastMessageTime = QDateTime::fromMSecsSinceEpoch(5);
    });
    // The first room must sort before the second under the given options. In many rows the second
    // one is newer, so a rule that did not fire would let time reverse the result.
    struct Case {
        const char* name;
        RoomInfo first;
        RoomInfo second;
        ChatRoomSortOptions options;
    };
    // The rows follow the order in which rules are consulted: invitation, pinning, muting if
    // switched on, the mode, then time, and after that unread content, titles and ids.
    // Alphabetical mode compares titles without looking at time first, except among invitations,
    // which stay newest first in that mode as well.
    const Case cases[] = {
        {"invitations newest first in any mode", invited("!new", 20), invited("!old", 10), inMode(M::alphabetical)},
        {"an invitation above a pinned room", invited("!invite", 1), pinned("!pinned", 100, 0.1), {}},
        {"pinned above newer unpinned", pinned("!pinned", 1, std::nullopt), room("!plain", 100), {}},
        {"pinned order ascending", pinned("!a", 1, 0.4), pinned("!b", 100, 0.6), {}},
        {"a pinned room without order counts 0.5: after 0.4", pinned("!ordered", 1, 0.4),
         pinned("!unordered", 100, std::nullopt), {}},
        {"a pinned room without order counts 0.5: before 0.6", pinned("!unordered", 1, std::nullopt),
         pinned("!ordered", 100, 0.6), {}},
        {"equal pinned orders: newer first", pinned("!new", 9, 0.5), pinned("!old", 1, std::nullopt), {}},
        {"pinned by time without pinned order", pinned("!new", 9, 0.9), pinned("!old", 1, 0.1),
         inMode(M::latestActivity, false)},
        {"a muted pinned room stays above the unmuted unpinned", edited("!muted-pin", 1, [](RoomInfo& r) {
             // Muting moves a room down only within its own section: pinning is decided first, so
             // this room at time 1 stays above an unpinned one at 100.
             r.isFavourite = true;
             r.isMuted = true;
         }),
         room("!plain", 100), inMode(M::latestActivity, true, true)},
        {"a muted pinned room keeps its pinned order", edited("!muted-pin", 1, [](RoomInfo& r) {
             // With the pinned order kept, 0.1 goes before 0.2 although this room is both muted
             // and older.
             r.isFavourite = true;
             r.favouriteOrder = 0.1;
             r.isMuted = true;
         }),
         pinned("!pin", 100, 0.2), inMode(M::latestActivity, true, true)},
        {"muted goes after when deprioritised", room("!plain", 1), edited("!muted", 100, muted),
         inMode(M::latestActivity, true, true)},
        {"muted by time otherwise", edited("!muted", 100, muted), room("!plain", 1), {}},
        {"muted after even in unread first", room("!plain", 1), edited("!muted", 100, [](RoomInfo& r) {
             // Three highlights do not lift the room, because the muted switch is applied before
             // the mode looks at unread state.
             r.highlightCount = 3;
             r.isMuted = true;
         }),
         inMode(M::unreadFirst, true, true)},
        {"latest: newer first", room("!new", 2), edited("!old", 1, highlighted(5)), {}},
        {"latest: same time, unread content first", edited("!unread", 5, [](RoomInfo& r) { r.isUnread = true; }),
         room("!read", 5), {}},
        {"latest: same time, more notifications first", edited("!more", 5, unread(3)), edited("!fewer", 5, unread(2)),
         {}},
        {"unread first: a highlight above unread", edited("!mention", 1, highlighted(1)), edited("!unread", 9, unread(4)),
         inMode(M::unreadFirst)},
        {"unread first: unread above muted unread", edited("!unread", 1, unread(1)),
         edited("!muted-unread", 9,
                [](RoomInfo& r) {
                    // The muted switch is off here; the mode itself ranks muted unread rooms below
                    // unmuted ones, so 7 notifications at time 9 lose to 1 at time 1.
                    r.unreadCount = 7;
                    r.isMuted = true;
                }),
         inMode(M::unreadFirst)},
        {"unread first: muted unread above nothing unread", edited("!muted-flag", 1, [](RoomInfo& r) {
             // The isUnread flag alone, with no count set, is enough to leave the bucket of read
             // rooms.
             r.isUnread = true;
             r.isMuted = true;
         }),
         room("!read", 9), inMode(M::unreadFirst)},
        {"unread first: same bucket by time", edited("!new", 2, unread(1)), edited("!old", 1, unread(9)),
         inMode(M::unreadFirst)},
        {"unread first: same time, more highlights", edited("!more", 5, highlighted(2)),
         edited("!fewer", 5, [](RoomInfo& r) {
             // Highlights are compared before notifications: 2 against 1 decides, and the 9
             // notifications on this side do not count.
             r.highlightCount = 1;
             r.unreadCount = 9;
         }),
         inMode(M::unreadFirst)},
        {"unread first: same highlights, more notifications", edited("!more", 5, unread(3)),
         edited("!fewer", 5, unread(2)), inMode(M::unreadFirst)},
        {"direct first: a direct room above a newer group", edited("!direct", 1, direct(0)), room("!group", 9),
         inMode(M::directFirst)},
        {"direct first: two direct rooms by time", edited("!new", 2, direct(0)), edited("!old", 1, direct(0)),
         inMode(M::directFirst)},
        {"managed: level 100 is tier 0", group("!owner", 1, 100), group("!deputy", 9, 99), inMode(M::managedGroupsFirst)},
        {"managed: level 50 is tier 1", group("!deputy", 1, 50), group("!member", 9, 49), inMode(M::managedGroupsFirst)},
        {"managed: a direct room is tier 2 whatever its level", group("!member", 9, 49), edited("!direct", 1, direct(100)),
         inMode(M::managedGroupsFirst)},
        {"managed: same tier by time", edited("!direct", 9, direct(100)), group("!member", 1, 0),
         inMode(M::managedGroupsFirst)},
        {"rooms without any time are the oldest", room("!timed", 1), untimed, {}},
        {"the last message time stands in for the activity", byMessageTime, room("!older", 4), {}},
        {"alphabetical: by name, not time", room("!z", 1, "An"), room("!a", 9, "Bình"), inMode(M::alphabetical)},
        {"alphabetical: accents folded", room("!z", 1, "Ánh"), room("!a", 9, "Anh B"), inMode(M::alphabetical)},
        {"alphabetical: folded tie by the unfolded title", room("!z", 1, "Anh"), room("!a", 9, "Ánh"),
         inMode(M::alphabetical)},
        {"alphabetical: full tie by the room id", room("!a", 1, "Anh"), room("!b", 9, "Anh"), inMode(M::alphabetical)},
        {"a bare room id as name sorts by the fallback title", room("!m", 9, "Minh"),
         edited("!id-named", 1, [](RoomInfo& r) { r.name = QStringLiteral("!id-named:hs"); }),
         inMode(M::alphabetical)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both directions are checked, because a comparison that gave the same sign either way
        // would break the sort.
        EXPECT_LT(ChatRoomSorter::compare(c.first, c.second, c.options), 0);
        EXPECT_GT(ChatRoomSorter::compare(c.second, c.first, c.options), 0);
        // The pair goes in the wrong way round, so a sort that did nothing would fail.
        EXPECT_EQ(idsOf(ChatRoomSorter::sort({c.second, c.first}, c.options)),
                  (QStringList{c.first.roomId, c.second.roomId}));
    }
}

TEST(ChatRoomSorterTest, EveryModeAndSwitchGivesATotalOrderAndLeavesTheInputAlone)
{
    std::vector<RoomInfo> rooms;
    // The remainders use different divisors so that the properties overlap in many combinations.
    // Times run only from 0 to 4 and therefore repeat often: rooms 0 and 5 both get 0. The two
    // names differ just in case and accent, which pushes comparisons on to the later tie-breaks.
    for (int i = 0; i < 24; ++i) {
        // The text behind qPrintable lives until the end of this full expression, which is long
        // enough because room() copies it into a QString.
        RoomInfo info = room(qPrintable(QStringLiteral("!r%1").arg(i)), (i * 7) % 5,
                             i % 3 ? "Nhóm" : "nhom");
        info.membership = i % 11 == 0 ? QStringLiteral("invite") : QStringLiteral("join");
        // Favourites are the multiples of 4, and every second one gets 0.5 explicitly. That is the
        // value an unordered favourite counts as, so rooms 4 and 8 tie on the pinned order and
        // need the later rules.
        info.isFavourite = i % 4 == 0;
        if (i % 8 == 0)
            info.favouriteOrder = 0.5;
        info.isMuted = i % 3 == 0;
        info.unreadCount = i % 5;
        info.highlightCount = i % 7 == 0 ? 1 : 0;
        info.isDirectChat = i % 2 == 0;
        // Levels cycle through 0, 50, 100 and 150. Even rooms are direct and have 0 or 100, odd
        // ones are groups with 50 or 150, so all three tiers of managedGroupsFirst occur.
        info.ownPowerLevel = (i % 4) * 50;
        rooms.push_back(info);
    }
    // A copy taken before any sorting, compared after each run to show that sort() leaves its
    // argument unchanged.
    const std::vector<RoomInfo> input = rooms;
    for (const ChatRoomSortMode mode : {ChatRoomSortMode::latestActivity, ChatRoomSortMode::unreadFirst,
                                        ChatRoomSortMode::directFirst, ChatRoomSortMode::managedGroupsFirst,
                                        ChatRoomSortMode::alphabetical}) {
        for (const bool keep : {true, false}) {
            for (const bool muted : {true, false}) {
                const ChatRoomSortOptions options = inMode(mode, keep, muted);
                SCOPED_TRACE(options.toJson().dump());
                for (const RoomInfo& a : rooms) {
                    for (const RoomInfo& b : rooms) {
                        if (a.roomId == b.roomId)
                            continue;
                        // An assertion that ends the test at the first bad pair, since each option
                        // set goes through 24 × 23 = 552 pairs. A tie gives false on both sides
                        // and passes here; the check on sorted neighbours below demands a strict
                        // order.
                        ASSERT_EQ(ChatRoomSorter::compare(a, b, options) < 0,
                                  ChatRoomSorter::compare(b, a, options) > 0)
                            << a.roomId.toStdString() << " " << b.roomId.toStdString();
                    }
                }
                const auto sorted = ChatRoomSorter::sort(rooms, options);
                // Starts at 1 because each room is compared with the one before it. Strictly less
                // means that no two different rooms may count as equal, which is what makes the
                // result independent of the input order.
                for (size_t i = 1; i < sorted.size(); ++i)
                    EXPECT_LT(ChatRoomSorter::compare(sorted[i - 1], sorted[i], options), 0);
                // Input order does not matter.
                std::vector<RoomInfo> reversed(rooms.rbegin(), rooms.rend());
                EXPECT_EQ(idsOf(ChatRoomSorter::sort(reversed, options)), idsOf(sorted));
                EXPECT_EQ(rooms, input);
            }
        }
    }
}

TEST(ChatRoomSorterTest, EffectiveTitleAndTime)
{
    struct Case {
        const char* name;
        RoomInfo room;
        QString title;
    };
    // The fixed id !r:hs lets a row give the room its own id as name, which must not be shown as a
    // title.
    const auto with = [](auto edit) { return edited("!r:hs", 0, edit); };
    const Case cases[] = {
        {"the explicit name wins over the stored name", with([](RoomInfo& r) {
             r.explicitRoomName = QStringLiteral("Phòng A");
             r.name = QStringLiteral("Khác");
         }),
         QStringLiteral("Phòng A")},
        {"a fallback title gives way to the trimmed stored name",
         with([](RoomInfo& r) { r.name = QStringLiteral("  Dự án  "); }), QStringLiteral("Dự án")},
        {"a bare room id of a group: the group fallback", with([](RoomInfo& r) { r.name = QStringLiteral("!r:hs"); }),
         QStringLiteral("Nhóm trò chuyện")},
        {"an empty name of a direct room: the direct fallback", with([](RoomInfo& r) { r.isDirectChat = true; }),
         QStringLiteral("Cuộc trò chuyện")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ChatRoomSorter::effectiveTitle(c.room), c.title);
    }

    // The activity time wins even when the message time is later, 30 over 40; the two are not
    // compared for the newer one.
    RoomInfo timed = room("!t", 30);
    timed.lastMessageTime = QDateTime::fromMSecsSinceEpoch(40);
    EXPECT_EQ(ChatRoomSorter::effectiveTime(timed).toMSecsSinceEpoch(), 30);
    timed.lastActivityTime.reset();
    EXPECT_EQ(ChatRoomSorter::effectiveTime(timed).toMSecsSinceEpoch(), 40);
    // With neither time left the result is the epoch, so such a room sorts as the oldest wherever
    // time decides.
    timed.lastMessageTime.reset();
    EXPECT_EQ(ChatRoomSorter::effectiveTime(timed).toMSecsSinceEpoch(), 0);
}

TEST(StarredMessageTest, MissingMembersTakeTheirDefaults)
{
    // The fractional timestamp 12.9 is cut to 12, not rounded up to 13.
    const auto full = StarredMessage::fromJson({{"event_id", "$e"}, {"room_id", "!r"}, {"room_name", "Lobby"},
                                                {"sender_id", "@a:x"}, {"sender_name", "An"}, {"body", "hi"},
                                                {"msgtype", "image"}, {"origin_ts", 12.9}, {"starred_at", 20}});
    EXPECT_EQ(full, (StarredMessage{"$e", "!r", "Lobby", "@a:x", "An", "hi", "image", 12, 20}));
    // A number as body and a string as time are treated like missing members: empty text and 0.
    // The message type alone has a default with content, "text".
    const auto sparse = StarredMessage::fromJson({{"event_id", "$e"}, {"body", 5}, {"starred_at", "soon"}});
    EXPECT_EQ(sparse, (StarredMessage{"$e", "", "", "", "", "", "text", 0, 0}));
}

} // namespace
} // namespace tessaly::core
