/*
 * Checks how one pass over the room list turns into the numbers on the navigation badges, and how
 * a space's total is then looked up in the per-room counts that this pass kept. The badge text and
 * the label sets of the rail and the bottom navigation are checked beside it. All of it works on
 * plain values, so no test needs a fixture or an event loop.
 */
#include "features/home/navigation/navigation_badge_counts.h"
#include "features/home/navigation/navigation_labels.h"

#include <gtest/gtest.h>

namespace tessaly::features::home {
namespace {

using core::RoomInfo;

// Without the flags this is a group room. The mark and the highlight count stay at their defaults;
// a test that needs them sets them itself.
RoomInfo badgeRoom(const char* id, const char* membership, int unread, bool direct = false, bool space = false)
{
    RoomInfo info;
    info.roomId = QString::fromLatin1(id);
    info.membership = QString::fromLatin1(membership);
    info.unreadCount = unread;
    info.isDirectChat = direct;
    info.isSpace = space;
    return info;
}

TEST(NavigationBadgeCountsTest, CountsOnePassOverTheRoomList)
{
    // Unread by its mark alone: the count stays 0, and the badges go by the count.
    RoomInfo markedOnly = badgeRoom("!marked", "join", 0);
    markedOnly.isUnread = true;
    RoomInfo highlighted = badgeRoom("!hl", "join", 0);
    highlighted.highlightCount = 4;
    const struct {
        const char* name;
        std::vector<RoomInfo> rooms;
        int all, direct, groups, invites;
    } cases[] = {
        {"no rooms", {}, 0, 0, 0, 0},
        {"a hundred in a direct room and a group invitation",
         {badgeRoom("!d", "join", 100, true), badgeRoom("!g", "invite", 0)},
         101, 100, 1, 1},
        {"a direct invitation counts for direct", {badgeRoom("!di", "invite", 0, true)}, 1, 1, 0, 1},
        {"an invitation to a space is counted nowhere", {badgeRoom("!s", "invite", 0, false, true)}, 0, 0, 0, 0},
        {"a joined space with notifications is skipped", {badgeRoom("!s", "join", 7, false, true)}, 0, 0, 0, 0},
        {"joined rooms add their notification counts",
         {badgeRoom("!a", "join", 2, true), badgeRoom("!b", "join", 3), badgeRoom("!c", "join", 5)},
         10, 2, 8, 0},
        {"left, banned and quiet rooms add nothing",
         {badgeRoom("!l", "leave", 9), badgeRoom("!x", "ban", 9, true), badgeRoom("!q", "join", 0)},
         0, 0, 0, 0},
        {"marks and highlights play no part", {markedOnly, highlighted}, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // In these cases all is the sum of direct and groups, and an invitation adds 1 to its side
        // although its unread count is 0. In the second case 100 unread messages and one group
        // invitation give 100 + 1 = 101, with the invitation also reported in invites.
        const auto counts = NavigationBadgeCounts::count(c.rooms);
        EXPECT_EQ(counts.all, c.all);
        EXPECT_EQ(counts.direct, c.direct);
        EXPECT_EQ(counts.groups, c.groups);
        EXPECT_EQ(counts.invites, c.invites);
    }
}

TEST(NavigationBadgeCountsTest, ASpaceAddsTheUnreadCountsOfItsJoinedRoomsOnly)
{
    const auto counts = NavigationBadgeCounts::count(
        {badgeRoom("!a", "join", 4), badgeRoom("!b", "join", 6, true), badgeRoom("!inv", "invite", 0), badgeRoom("!quiet", "join", 0)});
    // "!a" and "!b" get an entry. The invitation and the quiet room leave none, so a later lookup
    // finds 0 for them.
    EXPECT_EQ(counts.unreadByRoom.size(), 2);
    // 4 + 6 = 10. Rooms are matched by id: "!b" was a direct chat in the pass and is passed here
    // without that flag, yet it counts.
    EXPECT_EQ(counts.spaceTotal({badgeRoom("!a", "join", 4), badgeRoom("!b", "join", 6)}), 10);
    // An invited child and a room the list does not hold count 0.
    EXPECT_EQ(counts.spaceTotal({badgeRoom("!inv", "invite", 0), badgeRoom("!elsewhere", "join", 3), badgeRoom("!quiet", "join", 0)}),
              0);
    EXPECT_EQ(counts.spaceTotal({}), 0);
}

TEST(NavigationBadgeCountsTest, BadgeTextsStopAt99)
{
    // 99 is the last number written out; from 100 on the text stays "99+", however high the count
    // goes.
    const struct {
        int count;
        const char* text;
    } cases[] = {{1, "1"}, {9, "9"}, {10, "10"}, {99, "99"}, {100, "99+"}, {120, "99+"}};
    for (const auto& c : cases)
        EXPECT_EQ(countBadgeText(c.count), QString::fromUtf8(c.text)) << c.count;
}

TEST(NavigationLabelsTest, TheRailAndTheBottomNavigationSpeakTheLabelSetsLanguage)
{
    const struct {
        const char* language;
        const char* allChats;
        const char* suffix;
        const char* create;
        const char* tab2;
    } cases[] = {
        {"vi", "Tất cả tin nhắn", " mới", "Tạo ngay", "Nhật ký"},
        {"en", "All Messages", " new", "Create Now", "Feed"},
        {"zh", "所有消息", " 条新消息", "立即创建", "动态"},
        {"km", "សារទាំងអស់", " ថ្មី", "បង្កើតឥឡូវនេះ", "ផ្ទាំងព័ត៌មាន"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        // A key missing from the map would read as an empty string, so every comparison below also
        // proves that the label exists in that language.
        const QVariantMap rail = navigationRailLabels(QString::fromLatin1(c.language));
        EXPECT_EQ(rail.value(QStringLiteral("allChats")).toString(), QString::fromUtf8(c.allChats));
        // The leading space belongs to the suffix in all four languages; dropping it from a label
        // set would fail here.
        EXPECT_EQ(rail.value(QStringLiteral("badgeSuffix")).toString(), QString::fromUtf8(c.suffix));
        EXPECT_EQ(rail.value(QStringLiteral("create")).toString(), QString::fromUtf8(c.create));
        EXPECT_EQ(bottomNavigationLabels(QString::fromLatin1(c.language)).value(QStringLiteral("tab2")).toString(),
                  QString::fromUtf8(c.tab2));
    }
}

} // namespace
} // namespace tessaly::features::home
